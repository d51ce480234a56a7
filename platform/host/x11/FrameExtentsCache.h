#pragma once
// The frames a window manager puts around a program's windows, as it
// announced them (_NET_FRAME_EXTENTS: set when it takes a window or is asked
// for an estimate, changed when the decoration changes).  A form asks for its
// frame right after its window is made, before any answer can have come:
// until a window's own frame is known it gets the one last announced for a
// window decorated alike (FrameProbe.h has the window manager's estimate for
// the others).  Nothing here waits or asks: the hosts feed it from the
// events they read anyway.
//
// Only the frame of a shown window, or the estimate for one not yet shown,
// tells how windows of its kind are framed: a window manager may announce
// an empty frame for a window it let go when it was hidden (openbox does),
// and a calculator sized by that would be a title bar too tall for the
// screen.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/hostapi/Host.h"

namespace platform::x11 {

// What decides the decoration a window manager gives a window: whether it
// is a dialog, and the title-bar actions it allows.
struct FrameKind {
    bool dialog = false;
    bool resizable = false;
    bool systemMenu = true;
    bool minimizeBox = true;
    bool maximizeBox = true;
    friend bool operator==(const FrameKind&, const FrameKind&) = default;
};

class FrameExtentsCache {
public:
    // A window's kind, from its creation on; Learn and Of need it known.
    void Add(WindowHandle w, const FrameKind& kind);
    void Forget(WindowHandle w);
    // What the window manager announced for the window; nothing while the
    // window is withdrawn.
    void Learn(WindowHandle w, const FrameExtents& frame);
    // The window was shown (mapped) or hidden again.
    void SetMapped(WindowHandle w, bool mapped);
    // Hidden after it was shown: what is announced now is not learnt, and
    // once it is shown again its frame is to be read afresh.
    bool Withdrawn(WindowHandle w) const;
    // Whether the window's own frame has been announced.
    bool Known(WindowHandle w) const;
    // The window's frame, else the one last announced for a window of its
    // kind; none when neither is known, or w was never added.
    std::optional<FrameExtents> Of(WindowHandle w) const;
    // The kind a window was added with.
    std::optional<FrameKind> KindOf(WindowHandle w) const;
    // The frame announced last, for any window.
    std::optional<FrameExtents> Latest() const;

private:
    struct Entry {
        FrameKind kind;
        std::optional<FrameExtents> frame;
        bool mapped = false;
        bool shownBefore = false;
    };
    struct Announced {
        FrameKind kind;
        FrameExtents frame;
    };
    std::unordered_map<WindowHandle, Entry> windows_;
    // The last frame announced for each kind seen, the latest last.
    std::vector<Announced> byKind_;
};

}  // namespace platform::x11
