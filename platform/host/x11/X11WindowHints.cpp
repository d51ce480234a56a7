#include "platform/host/x11/X11WindowHints.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include "base/Latin1.h"
#include "platform/hostapi/Host.h"

#include <algorithm>
#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <string>
#include <vector>

namespace platform::x11 {

namespace {

// Xlib keeps the atoms it was told in a table of its own: asking again costs
// no round trip.
Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

// Reads a 32-bit property of `count` items; false when it is absent or shorter.
bool ReadLongs(Display* display, Window w, Atom property, Atom type, long* out, unsigned long count) {
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, w, property, 0, long(count), False, type, &actualType, &actualFormat,
                                          &items, &after, &data);
    const bool ok = status == Success && data && actualType == type && actualFormat == 32 && items >= count;
    if (ok) {
        // Format-32 data comes back as longs whatever the size of long.
        const long* values = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count; ++i) out[i] = values[i];
    }
    if (data) XFree(data);
    return ok;
}

// Motif window-manager hints: which fields are set, the function bits and
// the decoration bits.
constexpr long kMwmHintsFunctions = 1L << 0;
constexpr long kMwmHintsDecorations = 1L << 1;
constexpr long kMwmFuncResize = 1L << 1;
constexpr long kMwmFuncMove = 1L << 2;
constexpr long kMwmFuncMinimize = 1L << 3;
constexpr long kMwmFuncMaximize = 1L << 4;
constexpr long kMwmFuncClose = 1L << 5;
constexpr long kMwmDecorBorder = 1L << 1;
constexpr long kMwmDecorResizeHandle = 1L << 2;
constexpr long kMwmDecorTitle = 1L << 3;
constexpr long kMwmDecorMenu = 1L << 4;
constexpr long kMwmDecorMinimize = 1L << 5;
constexpr long kMwmDecorMaximize = 1L << 6;

int OnXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    // The focus given to a window the window manager has not shown yet.
    if (error->error_code == BadMatch && error->request_code == X_SetInputFocus) return 0;
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "%s: X error ignored: %s (request %d)\n", program_invocation_short_name, text,
                 int(error->request_code));
    return 0;
}

}  // namespace

void SurviveVanishedWindows() { XSetErrorHandler(OnXError); }

bool WindowManagerRunning(_XDisplay* display) {
    if (!display) return false;
    long check = 0;
    return ReadLongs(display, DefaultRootWindow(display), Intern(display, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW,
                     &check, 1) &&
           check != 0;
}

void MarkSkipTaskbar(XWindow x) {
    if (!x) return;
    const Atom states[] = {Intern(x.display, "_NET_WM_STATE_SKIP_TASKBAR"),
                           Intern(x.display, "_NET_WM_STATE_SKIP_PAGER")};
    XChangeProperty(x.display, x.window, Intern(x.display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 2);
    XFlush(x.display);
}

// The UTF-8 property the desktop reads first, and the classic one in
// Latin-1 where the text allows, compound text otherwise.  Xlib's converter
// reads its locale tables (thousands of lines) the first time, at every
// start: a Latin-1 text, the common case, is written as it is.
void SetTextProperties(XWindow x, const char* utf8Property, Atom classicProperty, std::string_view text) {
    const std::string value(text);
    XChangeProperty(x.display, x.window, Intern(x.display, utf8Property), Intern(x.display, "UTF8_STRING"), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(value.data()), int(value.size()));
    if (const auto latin1 = base::Latin1OfUtf8(value)) {
        XChangeProperty(x.display, x.window, classicProperty, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1->data()), int(latin1->size()));
        return;
    }
    char* list[] = {const_cast<char*>(value.c_str())};
    XTextProperty classic{};
    if (Xutf8TextListToTextProperty(x.display, list, 1, XStdICCTextStyle, &classic) >= Success) {
        XSetTextProperty(x.display, x.window, &classic, classicProperty);
        XFree(classic.value);
    }
}

void SetIconName(XWindow x, std::string_view name) {
    if (!x) return;
    if (name.empty()) {
        XDeleteProperty(x.display, x.window, Intern(x.display, "_NET_WM_ICON_NAME"));
        XDeleteProperty(x.display, x.window, XA_WM_ICON_NAME);
    } else {
        SetTextProperties(x, "_NET_WM_ICON_NAME", XA_WM_ICON_NAME, name);
    }
    XFlush(x.display);
}

void SetTitle(XWindow x, std::string_view title) {
    if (x) SetTextProperties(x, "_NET_WM_NAME", XA_WM_NAME, title);
}

void SetIcon(XWindow x, const Bitmap& icon) {
    if (!x || icon.Empty() || icon.pixels.size() < std::size_t(icon.width) * std::size_t(icon.height)) return;
    // Width, height, then ARGB pixels, each a format-32 item (a long to Xlib).
    std::vector<long> data;
    data.reserve(2 + icon.pixels.size());
    data.push_back(icon.width);
    data.push_back(icon.height);
    for (std::size_t i = 0; i < std::size_t(icon.width) * std::size_t(icon.height); ++i)
        data.push_back(long(0xFF000000u | icon.pixels[i]));
    XChangeProperty(x.display, x.window, Intern(x.display, "_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
}

void MarkDialog(XWindow x) {
    if (!x) return;
    const Atom type = Intern(x.display, "_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(x.display, x.window, Intern(x.display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    XFlush(x.display);
}

void SetAllowedActions(XWindow x, bool resizable, bool systemMenu, bool minimize, bool maximize) {
    if (!x) return;
    // Without a system menu a window has no title-bar buttons at all.
    minimize = minimize && systemMenu;
    maximize = maximize && systemMenu;
    long functions = kMwmFuncMove;
    if (systemMenu) functions |= kMwmFuncClose;
    if (resizable) functions |= kMwmFuncResize;
    if (minimize) functions |= kMwmFuncMinimize;
    if (maximize) functions |= kMwmFuncMaximize;
    // The buttons are decorations of their own; show those of the allowed actions.
    long decorations = kMwmDecorBorder | kMwmDecorTitle;
    if (systemMenu) decorations |= kMwmDecorMenu;
    if (resizable) decorations |= kMwmDecorResizeHandle;
    if (minimize) decorations |= kMwmDecorMinimize;
    if (maximize) decorations |= kMwmDecorMaximize;
    const long hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations, functions, decorations, 0, 0};
    const Atom motif = Intern(x.display, "_MOTIF_WM_HINTS");
    XChangeProperty(x.display, x.window, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
    XFlush(x.display);
}

namespace {

// A request about the window to the window manager, which listens on the
// root window (the client messages of the window-manager specification).
void SendToWindowManager(XWindow x, const char* type, long l0 = 0, long l1 = 0, long l2 = 0, long l3 = 0) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = x.window;
    request.xclient.message_type = Intern(x.display, type);
    request.xclient.format = 32;
    request.xclient.data.l[0] = l0;
    request.xclient.data.l[1] = l1;
    request.xclient.data.l[2] = l2;
    request.xclient.data.l[3] = l3;
    XSendEvent(x.display, DefaultRootWindow(x.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XFlush(x.display);
}

}  // namespace

void SetListed(XWindow x, bool listed) {
    // 0 removes the states, 1 adds them; 1 again: the request comes from an application.
    if (x)
        SendToWindowManager(x, "_NET_WM_STATE", listed ? 0 : 1, long(Intern(x.display, "_NET_WM_STATE_SKIP_TASKBAR")),
                            long(Intern(x.display, "_NET_WM_STATE_SKIP_PAGER")), 1);
}

bool Minimised(XWindow x) {
    long state = 0;  // WithdrawnState
    if (!x) return false;
    const Atom wmState = Intern(x.display, "WM_STATE");
    return ReadLongs(x.display, x.window, wmState, wmState, &state, 1) && state == IconicState;
}

void RequestActivation(XWindow x, unsigned long userTime, unsigned long currentActive) {
    // 1: the request comes from an application.
    if (x) SendToWindowManager(x, "_NET_ACTIVE_WINDOW", 1, long(userTime), long(currentActive));
}

void RequestFrameExtents(XWindow x) {
    if (x) SendToWindowManager(x, "_NET_REQUEST_FRAME_EXTENTS");
}

std::optional<FrameExtents> ReadFrameExtents(XWindow x) {
    if (!x) return std::nullopt;
    long v[4] = {};  // left, right, top, bottom
    if (!ReadLongs(x.display, x.window, Intern(x.display, "_NET_FRAME_EXTENTS"), XA_CARDINAL, v, 4))
        return std::nullopt;
    // CARDINALs any client may set: one past the screen is no announcement,
    // and the frame known before stands.
    const int width = DisplayWidth(x.display, DefaultScreen(x.display));
    const int height = DisplayHeight(x.display, DefaultScreen(x.display));
    for (const long side : v)
        if (side < 0 || side > std::max(width, height)) return std::nullopt;
    const FrameExtents frame{int(v[0]), int(v[2]), int(v[1]), int(v[3])};
    if (!FrameFitsScreen(frame, width, height)) return std::nullopt;
    return frame;
}

}  // namespace platform::x11
