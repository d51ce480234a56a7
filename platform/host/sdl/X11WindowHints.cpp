/*
 * Talks to the window manager about SDL's windows over SDL's own display connection. Each function
 * that is given a window first gets its X handle through XWindowOf and, where there is none,
 * returns a neutral result. Lasting hints are written as properties on the window, answers are
 * read back from properties through ReadLongs, and requests to the manager go as client messages
 * to the root window. Nothing is remembered between calls; the one lasting effect inside the
 * program is the error handler.
 */
#include "platform/host/sdl/X11WindowHints.h"

#include <SDL.h>

#include <cstdio>

#ifdef CALC_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <string>

namespace platform::x11 {

#ifdef CALC_HAVE_X11
namespace {

// A borrowed view: the display and the window belong to SDL and must not be closed or destroyed
// through it.
struct XWindow {
    Display* display;
    Window window;
    Atom Intern(const char* name) const { return XInternAtom(display, name, False); }
};

std::optional<XWindow> XWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version to tell which layout of the structure the caller was built with, so it
    // is filled in before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return XWindow{info.info.x11.display, info.info.x11.window};
}

// Reads a 32-bit property of `count` items; false when it is absent or shorter.
bool ReadLongs(const XWindow& x, Window w, Atom property, Atom type, long* out, unsigned long count) {
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(x.display, w, property, 0, long(count), False, type, &actualType,
                                          &actualFormat, &items, &after, &data);
    // Type, format and length must all fit before anything is copied. On failure `out` is left as
    // it was, so callers set their own starting values.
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
// Bit 0 of both sets means everything except the bits listed, which turns the rest round. It is
// left out here, so the bits name what is allowed.
constexpr long kMwmFuncResize = 1L << 1;
constexpr long kMwmFuncMove = 1L << 2;
constexpr long kMwmFuncMinimize = 1L << 3;
constexpr long kMwmFuncMaximize = 1L << 4;
constexpr long kMwmFuncClose = 1L << 5;
// These do not line up with the function bits: resize is bit 1 there and bit 2 here, so one set
// cannot be reused as the other.
constexpr long kMwmDecorBorder = 1L << 1;
constexpr long kMwmDecorResizeHandle = 1L << 2;
constexpr long kMwmDecorTitle = 1L << 3;
constexpr long kMwmDecorMenu = 1L << 4;
constexpr long kMwmDecorMinimize = 1L << 5;
constexpr long kMwmDecorMaximize = 1L << 6;

// Returning, whatever the value, is what lets the program go on. A handler must not send requests
// on the display; XGetErrorText only looks up a text.
int OnXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error ignored: %s (request %d)\n", text, int(error->request_code));
    return 0;
}

}  // namespace

// Xlib keeps one handler for the whole process, so it also serves connections opened elsewhere in
// the program.
void SurviveVanishedWindows() { XSetErrorHandler(OnXError); }

bool WindowManagerRunning(SDL_Window* window) {
    const auto x = XWindowOf(window);
    if (!x) return false;
    // The manager puts the id of a window of its own on the root window; a missing property and a
    // zero id both count as no manager.
    long check = 0;
    return ReadLongs(*x, DefaultRootWindow(x->display), x->Intern("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, &check, 1) &&
           check != 0;
}

void MarkSkipTaskbar(SDL_Window* window) {
    const auto x = XWindowOf(window);
    if (!x) return;
    const Atom states[] = {x->Intern("_NET_WM_STATE_SKIP_TASKBAR"), x->Intern("_NET_WM_STATE_SKIP_PAGER")};
    // This replaces the whole list of states, so any other state the window is to have must be
    // written after it.
    XChangeProperty(x->display, x->window, x->Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 2);
    // Xlib only buffers the change; the flush sends it now instead of whenever SDL next uses the
    // connection.
    XFlush(x->display);
}

void SetIconName(SDL_Window* window, std::string_view name) {
    const auto x = XWindowOf(window);
    if (!x) return;
    const Atom netName = x->Intern("_NET_WM_ICON_NAME");
    if (name.empty()) {
        XDeleteProperty(x->display, x->window, netName);
        XDeleteProperty(x->display, x->window, XA_WM_ICON_NAME);
        XFlush(x->display);
        return;
    }
    // A string_view need not end in a zero byte, which the text list below relies on.
    const std::string text(name);
    XChangeProperty(x->display, x->window, netName, x->Intern("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    // The classic property is Latin-1 where the text allows, compound text otherwise.
    char* list[] = {const_cast<char*>(text.c_str())};
    XTextProperty classic{};
    // A positive result counts characters that could not be converted and still gives a usable
    // property. Only negative results are failures, and then there is no value to free.
    if (Xutf8TextListToTextProperty(x->display, list, 1, XStdICCTextStyle, &classic) >= Success) {
        XSetWMIconName(x->display, x->window, &classic);
        XFree(classic.value);
    }
    XFlush(x->display);
}

void MarkDialog(SDL_Window* window) {
    const auto x = XWindowOf(window);
    if (!x) return;
    const Atom type = x->Intern("_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(x->display, x->window, x->Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    XFlush(x->display);
}

void SetAllowedActions(SDL_Window* window, bool resizable, bool systemMenu, bool minimize, bool maximize) {
    const auto x = XWindowOf(window);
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
    // The first item says that the next two are valid. A fixed-size window with a system menu and
    // minimize but no maximize gets functions 4 + 32 + 8 = 44 and decorations 2 + 8 + 16 + 32 =
    // 58, so the property is 3, 44, 58, 0, 0.
    const long hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations, functions, decorations, 0, 0};
    const Atom motif = x->Intern("_MOTIF_WM_HINTS");
    // The atom is both the name and the type of the property. Format 32 takes an array of longs,
    // whatever their size.
    XChangeProperty(x->display, x->window, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
    XFlush(x->display);
}

bool PlaceUnmapped(SDL_Window* window, Point outerTopLeft) {
    const auto x = XWindowOf(window);
    if (!x) return false;
    XMoveWindow(x->display, x->window, outerTopLeft.x, outerTopLeft.y);
    XFlush(x->display);
    // True says that the move was sent, not that the window manager has placed the window there.
    return true;
}

unsigned long UserTime(SDL_Window* window) {
    const auto x = XWindowOf(window);
    long time = 0;
    if (!x || !ReadLongs(*x, x->window, x->Intern("_NET_WM_USER_TIME"), XA_CARDINAL, &time, 1)) return 0;
    // Server times have 32 bits, but Xlib may widen them with the sign: 0x80000000 can arrive as
    // 0xffffffff80000000, and the mask brings it back.
    return static_cast<unsigned long>(time) & 0xffffffffUL;
}

void RequestActivation(SDL_Window* window, unsigned long userTime) {
    const auto x = XWindowOf(window);
    if (!x) return;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = x->window;
    request.xclient.message_type = x->Intern("_NET_ACTIVE_WINDOW");
    request.xclient.format = 32;
    request.xclient.data.l[0] = 1;  // from an application
    request.xclient.data.l[1] = long(userTime);
    // Sent to the root window with these two masks because the window manager listens there; the
    // window meant is named inside the message.
    XSendEvent(x->display, DefaultRootWindow(x->display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XFlush(x->display);
}

std::optional<FrameExtents> FrameExtentsOf(SDL_Window* window, bool mapped) {
    const auto x = XWindowOf(window);
    if (!x) return std::nullopt;
    const Atom extents = x->Intern("_NET_FRAME_EXTENTS");
    long v[4] = {};  // left, right, top, bottom
    bool found = ReadLongs(*x, x->window, extents, XA_CARDINAL, v, 4);
    // A mapped window without the property gets no request and no wait, just an empty result.
    if (!found && !mapped) {
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = x->window;
        request.xclient.message_type = x->Intern("_NET_REQUEST_FRAME_EXTENTS");
        request.xclient.format = 32;
        XSendEvent(x->display, DefaultRootWindow(x->display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &request);
        // The window manager answers by setting the property; it is local and quick.
        for (int i = 0; i < 50 && !found; ++i) {
            XSync(x->display, False);
            found = ReadLongs(*x, x->window, extents, XA_CARDINAL, v, 4);
            if (!found) SDL_Delay(2);
        }
    }
    if (!found) return std::nullopt;
    // The property is ordered left, right, top, bottom and the result left, top, right, bottom: 4,
    // 6, 30, 8 becomes 4, 30, 6, 8.
    return FrameExtents{int(v[0]), int(v[2]), int(v[1]), int(v[3])};
}

#else

// These give the same results as a window that is not an X11 one, so callers need no case of their
// own for a build without Xlib.
void SurviveVanishedWindows() {}
bool WindowManagerRunning(SDL_Window*) { return false; }
void MarkSkipTaskbar(SDL_Window*) {}
void SetIconName(SDL_Window*, std::string_view) {}
void MarkDialog(SDL_Window*) {}
void SetAllowedActions(SDL_Window*, bool, bool, bool, bool) {}
bool PlaceUnmapped(SDL_Window*, Point) { return false; }
unsigned long UserTime(SDL_Window*) { return 0; }
void RequestActivation(SDL_Window*, unsigned long) {}
std::optional<FrameExtents> FrameExtentsOf(SDL_Window*, bool) { return std::nullopt; }

#endif

}  // namespace platform::x11
