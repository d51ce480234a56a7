/*
 * Creates four unmapped windows, asks for each one's frame, and reads the answers later on demand.
 * FrameOf goes from the program's own cache to these probes, and last to the latest frame
 * announced. The probes live as long as the object, and the display must outlive it.
 */
#include "platform/host/x11/FrameProbe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform::x11 {

FrameProbe::FrameProbe(_XDisplay* display) : display_(display) {
    if (!display_ || !WindowManagerRunning(display_)) return;
    for (std::size_t i = 0; i < probes_.size(); ++i) {
        // The numbering must match Index: 0 fixed, 1 sizeable, 2 fixed dialog, 3 sizeable dialog.
        const bool dialog = i >= 2;
        const bool resizable = (i % 2) == 1;
        // A fixed size is what tells a sizeable window from a fixed one.
        const Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 100, 100, 0, 0, 0);
        if (!w) continue;
        XSizeHints hints{};
        if (!resizable) {
            hints.flags = PMinSize | PMaxSize;
            hints.min_width = hints.max_width = hints.min_height = hints.max_height = 100;
        }
        XSetWMNormalHints(display_, w, &hints);
        const XWindow x{display_, w};
        if (dialog) MarkDialog(x);
        SetAllowedActions(x, resizable, true, !dialog, !dialog && resizable);
        RequestFrameExtents(x);
        probes_[i].window = w;
    }
    // Nothing here reads a reply, so the requests are pushed out now.
    XFlush(display_);
}

FrameProbe::~FrameProbe() {
    for (const Probe& p : probes_) {
        if (p.window) XDestroyWindow(display_, p.window);
    }
    if (display_) XFlush(display_);
}

FrameExtents FrameProbe::FrameOf(const FrameExtentsCache& cache, WindowHandle w) {
    if (const auto f = cache.Of(w)) return *f;
    if (const auto kind = cache.KindOf(w)) {
        if (const auto f = Of(*kind)) return *f;
    }
    return cache.Latest().value_or(FrameExtents{});
}

std::optional<FrameExtents> FrameProbe::Of(const FrameKind& kind) {
    Probe& p = probes_[Index(kind)];
    // Only a found frame is kept: while there is none, each call asks the server again. A probe
    // without a window costs no request.
    if (!p.frame && p.window) p.frame = ReadFrameExtents(XWindow{display_, p.window});
    return p.frame;
}

}  // namespace platform::x11
