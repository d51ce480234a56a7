// The X11 host: what it implements and what it does not is listed in X11Host.h.
#include "platform/host/x11/X11Host.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/Environment.h"
#include "platform/gfx/PlatformErrors.h"
#include "platform/host/shared/HostServices.h"
#include "platform/host/x11/AutoRepeat.h"
#include "platform/host/x11/ComposeCache.h"
#include "platform/host/x11/DesktopRefresh.h"
#include "platform/host/x11/FrameExtentsCache.h"
#include "platform/host/x11/FrameProbe.h"
#include "platform/host/x11/X11Image.h"
#include "platform/host/x11/X11InputMethod.h"
#include "platform/host/x11/X11KeyMap.h"
#include "platform/host/x11/X11Selections.h"
#include "platform/host/x11/X11WindowHints.h"

namespace platform {

namespace {

// The atoms the host uses, asked for in one round trip at start; Xlib keeps
// them, so the window-manager helpers' own lookups cost nothing after it.
enum AtomIndex {
    kWmProtocols,
    kWmDeleteWindow,
    kNetWmPing,
    kNetWmPid,
    kNetWmWindowType,
    kNetWmWindowTypeNormal,
    kNetWmUserTime,
    kNetFrameExtents,
    kWmState,
    kAtomCount
};
constexpr const char* kAtomNames[kAtomCount] = {
    "WM_PROTOCOLS",        "WM_DELETE_WINDOW",           "_NET_WM_PING",      "_NET_WM_PID",
    "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_USER_TIME", "_NET_FRAME_EXTENTS",
    "WM_STATE",
};
// Interned with them, for the helpers.
constexpr const char* kHelperAtoms[] = {
    "_NET_WM_NAME",
    "_NET_WM_ICON_NAME",
    "UTF8_STRING",
    "_NET_WM_ICON",
    "_NET_WM_STATE",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_MOTIF_WM_HINTS",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_ACTIVE_WINDOW",
    // The desktop's settings and work area, read before the first window.
    "_XSETTINGS_SETTINGS",
    "MANAGER",
    "_NET_WORKAREA",
    "_NET_CURRENT_DESKTOP",
    // The clipboard's.
    "CLIPBOARD",
    "TARGETS",
    "TEXT",
    "TIMESTAMP",
};

// What every window of ours hears of; an input context may add to it.
constexpr long kWindowEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                               ExposureMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask |
                               EnterWindowMask;

struct HostWindow {
    Window xid = 0;
    WindowRole role = WindowRole::Owned;
    bool resizable = false;
    Size client;
    Point position;        // where its frame was last placed by us
    bool shown = false;    // shown by us
    bool mapped = false;   // the server says so
    bool listed = false;   // on the task list while minimised
    bool exposed = false;  // the server holds its pixels
    bool focusOnMap = false;
    // The pixels the form paints in, shared with the server, and whether
    // they hold what the form last presented.
    std::shared_ptr<x11::X11Image> image;
    bool imageHoldsFrame = false;
    Rect exposedArea;  // gathered until the last Expose of a burst
};

// The memory a form paints in: the window's image, kept while the form
// holds it, though the window may have a new one by then.
struct ImageMemory final : PixelMemory {
    explicit ImageMemory(std::shared_ptr<x11::X11Image> i) : image(std::move(i)) {}
    std::uint32_t* Data() override { return image->Data(); }
    std::shared_ptr<x11::X11Image> image;
};

std::uint8_t ModifiersOf(unsigned int state) {
    std::uint8_t m = 0;
    if (state & ShiftMask) m |= kModShift;
    if (state & ControlMask) m |= kModCtrl;
    if (state & Mod1Mask) m |= kModAlt;
    return m;
}

// The modifier a key is itself (Shift, Ctrl, Alt), by its unshifted symbol.
std::uint8_t ModifierKey(KeySym base) {
    switch (base) {
        case XK_Shift_L:
        case XK_Shift_R: return kModShift;
        case XK_Control_L:
        case XK_Control_R: return kModCtrl;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R: return kModAlt;
        default: return 0;
    }
}

std::uint64_t MouseKeysOf(unsigned int state, bool leftHeld) {
    std::uint64_t flags = leftHeld ? std::uint64_t(MK_LBUTTON) : 0;
    if (state & ShiftMask) flags |= MK_SHIFT;
    if (state & ControlMask) flags |= MK_CONTROL;
    return flags;
}

}  // namespace

struct X11Host::State {
    Display* display = nullptr;
    int screen = 0;
    Window root = 0;
    GC gc = nullptr;
    std::string appName;
    std::array<Atom, kAtomCount> atoms{};
    x11::X11Image::Support images;
    bool windowManager = false;
    std::unordered_map<WindowHandle, HostWindow> windows;
    std::unordered_map<Window, WindowHandle> byXid;
    WindowHandle mainWindow = kNoWindow;
    WindowHandle active = kNoWindow;
    x11::FrameExtentsCache frames;
    std::unique_ptr<x11::FrameProbe> frameProbe;
    // The density and the work area as the desktop publishes them, read
    // again when it announces a change.
    std::unique_ptr<x11::DesktopRefresh> desktop;
    ScreenInfo screenInfo;
    std::unique_ptr<x11::X11InputMethod> input;
    // Keys and pointer.
    bool inputStarted = false;
    bool repeatDetected = false;              // the server tells an auto-repeat from a new press
    bool nextIsRepeat = false;                // without that: the press after a release of the same moment
    std::array<std::uint32_t, 256> heldAs{};  // the virtual key each held key went down as
    XkbDescPtr keyNames = nullptr;            // the keys' places, read when first needed
    Point cursor;
    Time lastInputTime = CurrentTime;
    bool firstFramePut = false;
    std::unique_ptr<FontEngine> fonts;
    // The wake, the signals and the settings watch.
    std::unique_ptr<HostServices> services;
    std::unique_ptr<x11::X11Selections> selections;

    ~State() {
        // The threads write to the pipe: they end before it closes.
        selections.reset();
        services.reset();
        input.reset();
        desktop.reset();
        frameProbe.reset();
        if (display) {
            for (auto& [handle, w] : windows) {
                if (w.image) w.image->Detach();
                XDestroyWindow(display, w.xid);
            }
            if (keyNames) XkbFreeKeyboard(keyNames, 0, True);
            if (gc) XFreeGC(display, gc);
            XCloseDisplay(display);
        }
        windows.clear();
        fonts.reset();
    }

    HostWindow* Find(WindowHandle w) {
        auto it = windows.find(w);
        return it == windows.end() ? nullptr : &it->second;
    }
    WindowHandle HandleOf(Window xid) const {
        auto it = byXid.find(xid);
        return it == byXid.end() ? kNoWindow : it->second;
    }
    x11::XWindow X(const HostWindow& w) const { return {display, w.xid}; }

    Message MakeMessage(WindowHandle target, std::uint32_t code, Time time) const {
        Message m;
        m.target = target;
        m.code = code;
        m.time = std::uint32_t(time);
        m.cursor = cursor;
        return m;
    }
    void ReadScreen();
    void RefreshDesktop();
    void StartInput();
    void SetSizeHints(const HostWindow& w) const;
    void GiveFocus(HostWindow& w);
    void ListWhileMinimised(HostWindow& w);
    int TakeAnnouncements(MessageQueue& queue);
    int TranslateMethodKeys(MessageQueue& queue);
    int Translate(XEvent& e, MessageQueue& queue);
    int TranslateKey(XKeyEvent& k, MessageQueue& queue);
    int TranslateText(WindowHandle target, const XKeyEvent& k, MessageQueue& queue);
    int TranslateButton(const XButtonEvent& b, MessageQueue& queue);
    int TranslateFocus(const XFocusChangeEvent& f, MessageQueue& queue);
    int TranslateClientMessage(const XClientMessageEvent& c, MessageQueue& queue);
    int Exposed(WindowHandle handle, HostWindow& w, const XExposeEvent& e, MessageQueue& queue);
    std::uint32_t PositionKey(unsigned int keycode);
};

void X11Host::State::ReadScreen() {
    const x11::DensityReading density = desktop->Density();
    screenInfo.pixelsPerInch = density.pixelsPerInch;
    screenInfo.densitySource = density.source;
    screenInfo.workArea = desktop->WorkArea().value_or(Rect{});
}

void X11Host::State::RefreshDesktop() {
    if (desktop->ReadIfDue(x11::DesktopRefresh::Clock::now())) ReadScreen();
}

// Keys are needed only once a window shows, and opening the input method
// parses the Compose table when libX11 has no cache of it: done after the
// first frame, or at the first key if that comes sooner; so are the
// window manager's estimates of the frames, which only forms opened later
// need.
void X11Host::State::StartInput() {
    if (inputStarted) return;
    inputStarted = true;
    Bool supported = False;
    repeatDetected = XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
    input->Open();
    // The window manager's estimate of each kind's frame, for forms opened later.
    if (!frameProbe) frameProbe = std::make_unique<x11::FrameProbe>(display);
    Window rootBack = 0;
    Window child = 0;
    int x = 0;
    int y = 0;
    int wx = 0;
    int wy = 0;
    unsigned int mask = 0;
    if (XQueryPointer(display, root, &rootBack, &child, &x, &y, &wx, &wy, &mask)) cursor = {x, y};
}

// Where the frame goes (the window manager places it by the north-west
// gravity), and for a fixed-size window its one size.
void X11Host::State::SetSizeHints(const HostWindow& w) const {
    XSizeHints hints{};
    hints.flags = PPosition | USPosition | PWinGravity;
    hints.x = w.position.x;
    hints.y = w.position.y;
    hints.width = std::max(1, w.client.width);
    hints.height = std::max(1, w.client.height);
    hints.win_gravity = NorthWestGravity;
    if (!w.resizable) {
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = hints.width;
        hints.min_height = hints.max_height = hints.height;
    }
    XSetWMNormalHints(display, w.xid, &hints);
}

// The window manager decides who has the focus, asked as the desktop's
// rules say; without one, the focus goes where the program puts it.  A
// window not mapped yet, which the window manager does not know yet, takes
// it once it is.
void X11Host::State::GiveFocus(HostWindow& w) {
    if (!w.mapped) {
        w.focusOnMap = true;
        return;
    }
    w.focusOnMap = false;
    if (windowManager) {
        const HostWindow* current = active != kNoWindow ? Find(active) : nullptr;
        x11::RequestActivation(X(w), lastInputTime, current ? current->xid : 0);
    }
    XSetInputFocus(display, w.xid, RevertToParent, CurrentTime);
}

// A minimised calculator has no way back of its own but the task list,
// where only the main window stands (icewm's task bar, the window lists of
// Alt+Tab): it is put there while it is minimised.
void X11Host::State::ListWhileMinimised(HostWindow& w) {
    if (w.role == WindowRole::Main || !w.shown || !windowManager) return;
    const bool minimised = x11::Minimised(X(w));
    if (minimised == w.listed) return;
    x11::SetListed(X(w), minimised);
    w.listed = minimised;
}

int X11Host::State::TakeAnnouncements(MessageQueue& queue) {
    int posted = services->TakeAnnouncements(queue, MakeMessage(kNoWindow, WM_NULL, lastInputTime));
    posted += TranslateMethodKeys(queue);
    // Each answer to the form that asked.
    if (selections) {
        for (const SelectionAnswers::Ready& r : selections->TakeReady()) {
            Message m = MakeMessage(r.requester, WM_SELECTIONTEXT, lastInputTime);
            m.wParam = r.request;
            queue.Post(m);
            ++posted;
        }
    }
    return posted;
}

// What the input method's server gave for the keys it kept.
int X11Host::State::TranslateMethodKeys(MessageQueue& queue) {
    int posted = 0;
    XEvent e;
    while (input && input->TakeKey(e)) posted += Translate(e, queue);
    return posted;
}

// Every event becomes at most a couple of messages; returns how many.
int X11Host::State::Translate(XEvent& e, MessageQueue& queue) {
    // The desktop's own news (a property of the root window, the settings
    // manager's coming and going) is read after its burst, or before the
    // next key or click, which may open a window that needs it.
    if (e.type == PropertyNotify || e.type == ClientMessage || e.type == DestroyNotify) desktop->Note(e);
    if (e.type == KeyPress || e.type == ButtonPress) RefreshDesktop();
    switch (e.type) {
        case SelectionRequest:
        case SelectionClear:
            if (selections) selections->Handle(e);
            return 0;
        case KeyPress:
        case KeyRelease: return TranslateKey(e.xkey, queue);
        case ButtonPress:
        case ButtonRelease: return TranslateButton(e.xbutton, queue);
        case MotionNotify: {
            cursor = {e.xmotion.x_root, e.xmotion.y_root};
            // Only the latest position of a burst matters.
            if (XEventsQueued(display, QueuedAlready) > 0) {
                XEvent next;
                XPeekEvent(display, &next);
                if (next.type == MotionNotify && next.xmotion.window == e.xmotion.window) return 0;
            }
            const WindowHandle target = HandleOf(e.xmotion.window);
            if (target == kNoWindow) return 0;
            Message m = MakeMessage(target, WM_MOUSEMOVE, e.xmotion.time);
            m.wParam = MouseKeysOf(e.xmotion.state, (e.xmotion.state & Button1Mask) != 0);
            m.lParam = MakePointParam(e.xmotion.x, e.xmotion.y);
            queue.Post(m);
            return 1;
        }
        case EnterNotify: cursor = {e.xcrossing.x_root, e.xcrossing.y_root}; return 0;
        case FocusIn:
        case FocusOut: return TranslateFocus(e.xfocus, queue);
        case Expose: {
            const WindowHandle target = HandleOf(e.xexpose.window);
            HostWindow* w = Find(target);
            return w ? Exposed(target, *w, e.xexpose, queue) : 0;
        }
        case ConfigureNotify: {
            const WindowHandle target = HandleOf(e.xconfigure.window);
            HostWindow* w = Find(target);
            const Size size{e.xconfigure.width, e.xconfigure.height};
            if (!w || size == w->client) return 0;
            // The user's dragging, or the window manager's say on our request.
            w->client = size;
            Message m = MakeMessage(target, WM_SIZE, lastInputTime);
            m.lParam = MakePointParam(size.width, size.height);
            queue.Post(m);
            return 1;
        }
        case MapNotify: {
            const WindowHandle target = HandleOf(e.xmap.window);
            HostWindow* w = Find(target);
            if (!w) return 0;
            w->mapped = true;
            const bool reshown = frames.Withdrawn(target);
            frames.SetMapped(target, true);
            if (const auto f = reshown ? x11::ReadFrameExtents(X(*w)) : std::nullopt) frames.Learn(target, *f);
            if (w->focusOnMap) GiveFocus(*w);
            return 0;
        }
        case UnmapNotify: {
            const WindowHandle target = HandleOf(e.xunmap.window);
            HostWindow* w = Find(target);
            if (w) w->mapped = w->exposed = false;
            frames.SetMapped(target, false);
            return 0;
        }
        case PropertyNotify: {
            const WindowHandle target = HandleOf(e.xproperty.window);
            HostWindow* w = Find(target);
            if (w && e.xproperty.atom == atoms[kWmState]) ListWhileMinimised(*w);
            if (!w || e.xproperty.atom != atoms[kNetFrameExtents] || e.xproperty.state != PropertyNewValue) return 0;
            if (const auto f = x11::ReadFrameExtents(X(*w))) frames.Learn(target, *f);
            return 0;
        }
        case ClientMessage: return TranslateClientMessage(e.xclient, queue);
        case MappingNotify:
            if (e.xmapping.request != MappingPointer) XRefreshKeyboardMapping(&e.xmapping);
            if (keyNames) {
                XkbFreeKeyboard(keyNames, 0, True);
                keyNames = nullptr;
            }
            return 0;
        default: return 0;
    }
}

// The server no longer holds the window's pixels: they come again from the
// image the form paints in, or, where the form keeps its own, from the form.
int X11Host::State::Exposed(WindowHandle handle, HostWindow& w, const XExposeEvent& e, MessageQueue& queue) {
    w.exposedArea = Union(w.exposedArea, Rect{e.x, e.y, e.width, e.height});
    if (e.count > 0) return 0;
    w.exposed = true;
    const Rect area = std::exchange(w.exposedArea, Rect{});
    if (w.image && w.imageHoldsFrame) {
        w.image->Put(w.xid, gc, area);
        firstFramePut = true;
        return 0;
    }
    queue.Post(MakeMessage(handle, WM_PAINT, lastInputTime));
    return 1;
}

int X11Host::State::TranslateKey(XKeyEvent& k, MessageQueue& queue) {
    StartInput();
    const bool down = k.type == KeyPress;
    lastInputTime = k.time;
    cursor = {k.x_root, k.y_root};
    const WindowHandle target = HandleOf(k.window);
    // What an input method commits comes as a key press of its own, with no key.
    if (k.keycode == 0) return down && target != kNoWindow ? TranslateText(target, k, queue) : 0;
    const unsigned int keycode = k.keycode & 0xFF;

    // Without the server's help only the next event is looked at.
    if (!down && !repeatDetected && XEventsQueued(display, QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(display, &next);
        const bool nextIsKey = next.type == KeyPress || next.type == KeyRelease;
        if (nextIsKey && x11::IsAutoRepeatRelease({false, k.keycode, k.time},
                                                  {next.type == KeyPress, next.xkey.keycode, next.xkey.time})) {
            nextIsRepeat = true;
            return 0;
        }
    }
    std::string text;
    const KeySym looked = down ? input->LookUp(k, text) : XLookupKeysym(&k, 0);
    const KeySym base = XkbKeycodeToKeysym(display, KeyCode(keycode), XkbGroupForCoreState(k.state), 0);
    std::uint32_t vk = x11::VirtualKeyOf(base, looked, 0);
    if (vk == 0 && base != NoSymbol) vk = x11::VirtualKeyOf(base, looked, PositionKey(keycode));
    const bool repeat = down && (heldAs[keycode] != 0 || std::exchange(nextIsRepeat, false));
    if (down) {
        if (vk != 0) heldAs[keycode] = vk;
    } else if (heldAs[keycode] != 0) {
        // A key-up names the key its key-down did (a keypad key is a digit
        // or a cursor key by NumLock when pressed).
        vk = std::exchange(heldAs[keycode], 0u);
    } else {
        // The press went to the input method, or came before a window had
        // the focus: no key-up for a key-down nobody saw.
        return 0;
    }
    if (target == kNoWindow) return 0;

    std::uint8_t modifiers = ModifiersOf(k.state);
    if (const std::uint8_t own = ModifierKey(base)) modifiers = down ? (modifiers | own) : (modifiers & ~own);
    const bool alt = (modifiers & kModAlt) != 0;
    const bool system = alt || vk == VK_MENU;
    const std::uint8_t ch = x11::CharacterOf(text);
    if (vk == 0) {
        // A key with no virtual key can still type a character.
        if (!down || ch == 0) return 0;
        Message m = MakeMessage(target, system ? WM_SYSCHAR : WM_CHAR, k.time);
        m.wParam = ch;
        queue.Post(m);
        return 1;
    }
    const std::uint32_t code = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Message m = MakeMessage(target, code, k.time);
    m.wParam = vk;
    m.lParam = MakeKeyParam(down, repeat, alt);
    m.character = ch;
    m.modifiers = modifiers;
    m.repeat = repeat;
    m.keySymbol = std::uint32_t(looked);
    m.keyCode = std::uint16_t(keycode);
    m.keyState = std::uint16_t(k.state);
    queue.Post(m);
    return 1;
}

// Text with no key of its own (what an input method or a compose sequence
// commits): each character on its own.
int X11Host::State::TranslateText(WindowHandle target, const XKeyEvent& k, MessageQueue& queue) {
    XKeyEvent copy = k;
    std::string text;
    input->LookUp(copy, text);
    const bool alt = (k.state & Mod1Mask) != 0;
    int posted = 0;
    for (const std::uint8_t ch : x11::CharactersOf(text)) {
        Message m = MakeMessage(target, alt ? WM_SYSCHAR : WM_CHAR, k.time);
        m.wParam = ch;
        queue.Post(m);
        ++posted;
    }
    return posted;
}

// The virtual key of a key's place, by the names XKB gives the keys.
std::uint32_t X11Host::State::PositionKey(unsigned int keycode) {
    if (!keyNames) {
        keyNames = XkbGetMap(display, 0, XkbUseCoreKbd);
        if (keyNames && XkbGetNames(display, XkbKeyNamesMask, keyNames) != Success) {
            XkbFreeKeyboard(keyNames, 0, True);
            keyNames = nullptr;
        }
    }
    if (!keyNames || !keyNames->names || !keyNames->names->keys || keycode < keyNames->min_key_code ||
        keycode > keyNames->max_key_code)
        return 0;
    const char* name = keyNames->names->keys[keycode].name;
    return x11::VirtualKeyOfPosition(std::string_view(name, strnlen(name, XkbKeyNameLength)));
}

int X11Host::State::TranslateButton(const XButtonEvent& b, MessageQueue& queue) {
    cursor = {b.x_root, b.y_root};
    lastInputTime = b.time;
    // The left button, and the middle one that pastes the primary selection.
    const WindowHandle target = HandleOf(b.window);
    const bool left = b.button == Button1;
    if ((!left && b.button != Button2) || target == kNoWindow) return 0;
    const bool down = b.type == ButtonPress;
    const std::uint32_t code = left ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP) : (down ? WM_MBUTTONDOWN : WM_MBUTTONUP);
    Message m = MakeMessage(target, code, b.time);
    // The state is the buttons' before this one changed.
    m.wParam = MouseKeysOf(b.state, left ? down : (b.state & Button1Mask) != 0);
    m.lParam = MakePointParam(b.x, b.y);
    queue.Post(m);
    return 1;
}

int X11Host::State::TranslateFocus(const XFocusChangeEvent& f, MessageQueue& queue) {
    // A global key the window manager grabbed for a moment, or the pointer's
    // way through: no change of the active window.
    if (f.mode == NotifyGrab || f.mode == NotifyUngrab || f.detail == NotifyInferior || f.detail == NotifyPointer)
        return 0;
    const WindowHandle target = HandleOf(f.window);
    if (target == kNoWindow) return 0;
    const bool in = f.type == FocusIn;
    if (HostWindow* w = Find(target)) input->SetFocus(w->xid, in);
    if (in) {
        if (active == target) return 0;
        int posted = 0;
        if (active != kNoWindow) {
            Message old = MakeMessage(active, WM_ACTIVATE, lastInputTime);
            old.wParam = 0;
            queue.Post(old);
            ++posted;
        }
        active = target;
        Message m = MakeMessage(target, WM_ACTIVATE, lastInputTime);
        m.wParam = 1;
        queue.Post(m);
        return posted + 1;
    }
    if (active != target) return 0;
    active = kNoWindow;
    Message m = MakeMessage(target, WM_ACTIVATE, lastInputTime);
    m.wParam = 0;
    queue.Post(m);
    return 1;
}

int X11Host::State::TranslateClientMessage(const XClientMessageEvent& c, MessageQueue& queue) {
    if (c.message_type != atoms[kWmProtocols] || c.format != 32) return 0;
    const Atom protocol = Atom(c.data.l[0]);
    if (protocol == atoms[kNetWmPing]) {
        // Still alive: the window manager's question goes back to it.
        XEvent reply{};
        reply.xclient = c;
        reply.xclient.window = root;
        XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
        return 0;
    }
    const WindowHandle target = HandleOf(c.window);
    if (protocol != atoms[kWmDeleteWindow] || target == kNoWindow) return 0;
    // What a close request does is the form's business.  The click on the
    // close box is the user's latest action: a window activated as the form
    // closes (the one active before an error box) is asked for with its time,
    // which a window manager that weighs times (metacity) would otherwise
    // find older than the click, and refuse.
    if (c.data.l[1] != 0) lastInputTime = Time(c.data.l[1]);
    queue.Post(MakeMessage(target, WM_CLOSE, Time(c.data.l[1])));
    return 1;
}

std::unique_ptr<X11Host> X11Host::Create(std::string_view appName, std::string& error) {
    const auto noDisplay = [&error](const std::string& why) {
        error = CannotOpenDisplay(why);
        return nullptr;
    };
    if (!base::IsSet("DISPLAY")) return noDisplay("DISPLAY is not set");
    // Before any thread starts: environment variables are set here, which no
    // other thread may read meanwhile.
    x11::UseComposeCache();
    auto state = std::make_unique<State>();
    state->appName = appName;
    // First: a signal during the rest of start-up waits for the first pump,
    // and the fonts load while the display opens.
    state->services = std::make_unique<HostServices>();
    x11::SurviveVanishedWindows();
    Display* display = XOpenDisplay(nullptr);
    if (!display) return noDisplay("no X server answers at DISPLAY=" + base::EnvironmentValue("DISPLAY"));
    state->display = display;
    state->screen = DefaultScreen(display);
    state->root = RootWindow(display, state->screen);
    // The settings manager's selection is named after the screen.
    std::string settingsSelection = "_XSETTINGS_S" + std::to_string(state->screen);
    std::array<char*, kAtomCount + std::size(kHelperAtoms) + 1> names{};
    for (int i = 0; i < kAtomCount; ++i) names[std::size_t(i)] = const_cast<char*>(kAtomNames[i]);
    for (std::size_t i = 0; i < std::size(kHelperAtoms); ++i)
        names[kAtomCount + i] = const_cast<char*>(kHelperAtoms[i]);
    names.back() = settingsSelection.data();
    std::array<Atom, kAtomCount + std::size(kHelperAtoms) + 1> interned{};
    XInternAtoms(display, names.data(), int(names.size()), False, interned.data());
    std::copy_n(interned.begin(), kAtomCount, state->atoms.begin());
    state->images = x11::X11Image::Probe(display);
    if (!state->images.visual) {
        error = "cannot draw on the X server's screen: " + state->images.why +
                "; the program needs a true-colour screen of 15, 16, 24 or 30 bits";
        return nullptr;
    }
    state->gc = XCreateGC(display, state->root, 0, nullptr);
    // Watched before the first reading, so that a change meanwhile is not lost.
    state->desktop = std::make_unique<x11::DesktopRefresh>(display, state->screen);
    state->ReadScreen();
    state->windowManager = x11::WindowManagerRunning(display);
    state->input = std::make_unique<x11::X11InputMethod>(display, appName, state->services->Waker());
    state->selections = std::make_unique<x11::X11Selections>(display, state->services->Waker());
    state->fonts = state->services->TakeFonts();
    return std::unique_ptr<X11Host>(new X11Host(std::move(state)));
}

X11Host::X11Host(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11Host::~X11Host() = default;

ScreenInfo X11Host::Screen() const {
    const State& s = *state_;
    ScreenInfo info = s.screenInfo;
    info.width = DisplayWidth(s.display, s.screen);
    info.height = DisplayHeight(s.display, s.screen);
    return info;
}

FontEngine& X11Host::Fonts() { return *state_->fonts; }

void X11Host::CreateWindow(WindowHandle w, const HostWindowOptions& options) {
    State& s = *state_;
    if (w == kNoWindow || s.Find(w)) throw EHostError("window handle already in use");
    HostWindow hw;
    hw.role = options.role;
    hw.resizable = options.resizable && options.role != WindowRole::Dialog;
    hw.client = {std::max(1, options.clientSize.width), std::max(1, options.clientSize.height)};
    hw.position = options.outerPosition;
    // No background: the server leaves the window as it is until our first
    // put, instead of filling it first; and its pixels stay in place when
    // it grows.
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = kWindowEvents;
    hw.xid = XCreateWindow(s.display, s.root, hw.position.x, hw.position.y, unsigned(hw.client.width),
                           unsigned(hw.client.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
    if (!hw.xid) throw EHostError("cannot create a window");

    const std::string name(s.appName);
    XClassHint classHint{const_cast<char*>(name.c_str()), const_cast<char*>(name.c_str())};
    XSetClassHint(s.display, hw.xid, &classHint);
    x11::SetTitle(s.X(hw), options.title);
    Atom protocols[] = {s.atoms[kWmDeleteWindow], s.atoms[kNetWmPing]};
    XSetWMProtocols(s.display, hw.xid, protocols, 2);
    const long pid = long(getpid());
    XChangeProperty(s.display, hw.xid, s.atoms[kNetWmPid], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        XTextProperty machine{reinterpret_cast<unsigned char*>(host), XA_STRING, 8, strlen(host)};
        XSetWMClientMachine(s.display, hw.xid, &machine);
    }
    if (options.role == WindowRole::Main && s.mainWindow == kNoWindow) s.mainWindow = w;
    const WindowHandle owner = options.transientFor != kNoWindow
                                   ? options.transientFor
                                   : (options.role == WindowRole::Main ? kNoWindow : s.mainWindow);
    const HostWindow* o = owner != w ? s.Find(owner) : nullptr;
    if (o) XSetTransientForHint(s.display, hw.xid, o->xid);
    XWMHints wmHints{};
    wmHints.flags = InputHint | StateHint | WindowGroupHint;
    wmHints.input = True;
    wmHints.initial_state = NormalState;
    const HostWindow* main = s.Find(s.mainWindow);
    wmHints.window_group = main ? main->xid : hw.xid;
    XSetWMHints(s.display, hw.xid, &wmHints);
    s.SetSizeHints(hw);
    if (options.role == WindowRole::Dialog) {
        x11::MarkDialog(s.X(hw));
    } else {
        const Atom normal = s.atoms[kNetWmWindowTypeNormal];
        XChangeProperty(s.display, hw.xid, s.atoms[kNetWmWindowType], XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&normal), 1);
    }
    // A fixed-size window cannot be maximized, so the window manager should not offer to.
    x11::SetAllowedActions(s.X(hw), hw.resizable, options.systemMenu, options.minimizeBox,
                           options.maximizeBox && hw.resizable);
    s.frames.Add(w, x11::FrameKind{options.role == WindowRole::Dialog, hw.resizable, options.systemMenu,
                                   options.minimizeBox, options.maximizeBox && hw.resizable});
    if (s.windowManager) x11::RequestFrameExtents(s.X(hw));
    s.input->AddWindow(hw.xid, kWindowEvents);
    s.byXid[hw.xid] = w;
    s.windows[w] = std::move(hw);
}

void X11Host::DestroyWindow(WindowHandle w) {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    if (!hw) return;
    s.input->RemoveWindow(hw->xid);
    // The form may hold the memory a while longer; the server lets go now.
    if (hw->image) hw->image->Detach();
    XDestroyWindow(s.display, hw->xid);
    s.byXid.erase(hw->xid);
    s.windows.erase(w);
    s.frames.Forget(w);
    if (s.active == w) s.active = kNoWindow;
    if (s.mainWindow == w) s.mainWindow = kNoWindow;
}

void X11Host::SetTitle(WindowHandle w, std::string_view title) {
    if (HostWindow* hw = state_->Find(w)) x11::SetTitle(state_->X(*hw), title);
}

void X11Host::SetOuterPosition(WindowHandle w, Point outerTopLeft) {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    if (!hw) return;
    // By the north-west gravity the position is the frame's, shown or hidden.
    hw->position = outerTopLeft;
    s.SetSizeHints(*hw);
    XMoveWindow(s.display, hw->xid, outerTopLeft.x, outerTopLeft.y);
}

void X11Host::SetClientSize(WindowHandle w, Size client) {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    if (!hw) return;
    hw->client = {std::max(1, client.width), std::max(1, client.height)};
    // A fixed size moves with it, or the window manager refuses the new one.
    s.SetSizeHints(*hw);
    const auto width = unsigned(hw->client.width);
    const auto height = unsigned(hw->client.height);
    // A window manager may place a window it has not taken yet anew when
    // asked for its size alone (openbox does): the place goes along.
    if (!hw->shown)
        XMoveResizeWindow(s.display, hw->xid, hw->position.x, hw->position.y, width, height);
    else
        XResizeWindow(s.display, hw->xid, width, height);
}

void X11Host::SetIcon(WindowHandle w, const Bitmap& icon) {
    if (HostWindow* hw = state_->Find(w)) x11::SetIcon(state_->X(*hw), icon);
}

void X11Host::SetTaskListName(WindowHandle w, std::string_view name) {
    // Only the main window is on the task list; the others keep no icon name.
    HostWindow* hw = state_->Find(w);
    if (hw && hw->role == WindowRole::Main) x11::SetIconName(state_->X(*hw), name);
}

void X11Host::Show(WindowHandle w) {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    if (!hw || hw->shown) return;
    // The window manager forgot the skip state when the window was last withdrawn.
    if (hw->role != WindowRole::Main) x11::MarkSkipTaskbar(s.X(*hw));
    // When the user last did something, for the window manager's rule on
    // whether a new window may take the focus.
    if (s.lastInputTime != CurrentTime) {
        const long time = long(s.lastInputTime);
        XChangeProperty(s.display, hw->xid, s.atoms[kNetWmUserTime], XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
    }
    XMapRaised(s.display, hw->xid);
    hw->shown = true;
}

void X11Host::Hide(WindowHandle w) {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    if (!hw || !hw->shown) return;
    XWithdrawWindow(s.display, hw->xid, s.screen);
    hw->shown = false;
    hw->listed = false;
    hw->focusOnMap = false;
}

void X11Host::Activate(WindowHandle w) {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    // An unmapped window can take no focus.
    if (!hw || !hw->shown) return;
    XRaiseWindow(s.display, hw->xid);
    s.GiveFocus(*hw);
}

FrameExtents X11Host::Frame(WindowHandle w) const {
    State& s = *state_;
    if (!s.windowManager) return {};
    if (!s.frameProbe) s.frameProbe = std::make_unique<x11::FrameProbe>(s.display);
    return s.frameProbe->FrameOf(s.frames, w);
}

std::unique_ptr<PixelMemory> X11Host::WindowMemory(WindowHandle w, Size size) {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    if (!hw) return nullptr;
    std::shared_ptr<x11::X11Image> image = x11::X11Image::Create(s.images, size);
    if (!image) return nullptr;
    // The form lets go of the old memory as it takes the new; the server now.
    if (hw->image) hw->image->Detach();
    hw->image = image;
    hw->imageHoldsFrame = false;
    return std::make_unique<ImageMemory>(std::move(image));
}

void X11Host::Present(WindowHandle w, const PixelBuffer& pixels, Rect painted) {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    if (!hw) return;
    const bool inImage = hw->image && pixels.Data() == hw->image->Data() &&
                         hw->image->Dimensions() == Size{pixels.Width(), pixels.Height()};
    if (inImage) hw->imageHoldsFrame = true;
    // Until the server shows the window, a put draws nothing: its first
    // Expose sends the pixels (or asks the form for them).
    if (!hw->exposed) return;
    if (inImage)
        hw->image->Put(hw->xid, s.gc, painted);
    else
        x11::PutPixels(s.images, hw->xid, s.gc, pixels.Data(), {pixels.Width(), pixels.Height()}, painted);
    // Sent when the loop next waits, which is at once: it paints when it
    // has nothing else to do.
    s.firstFramePut = true;
}

// Every read of the connection, and every flush (which reads too), is a
// system call: the connection is read once after poll says it has
// something, or once when not waiting, and flushed only before waiting.
void X11Host::PumpEvents(MessageQueue& queue, bool wait) {
    State& s = *state_;
    int posted = s.TakeAnnouncements(queue);
    bool read = !wait;
    for (;;) {
        // Every event read, each in constant time: a burst of keys drains
        // as fast as it came.  Requests that waited for an answer (here or
        // anywhere since the last pump) read the events that came meanwhile.
        while (XEventsQueued(s.display, read ? QueuedAfterReading : QueuedAlready) > 0) {
            read = false;
            XEvent e;
            XNextEvent(s.display, &e);
            // The input method sees every event first, and may keep it.
            if (s.input->Filter(e)) {
                posted += s.TranslateMethodKeys(queue);
                continue;
            }
            posted += s.Translate(e, queue);
        }
        read = false;
        s.RefreshDesktop();
        if (!s.inputStarted && s.firstFramePut) {
            s.StartInput();
            continue;
        }
        // The loop comes back to wait once it has handled these, and paints first.
        if (posted > 0 && wait) return;
        XFlush(s.display);
        if (!wait) return;
        if (XEventsQueued(s.display, QueuedAlready) > 0) continue;
        const int wake = s.services->WakeDescriptor();
        pollfd fds[2] = {{ConnectionNumber(s.display), POLLIN, 0}, {wake, POLLIN, 0}};
        const auto due = s.desktop->DueIn(x11::DesktopRefresh::Clock::now());
        const int timeout = due ? int(std::chrono::ceil<std::chrono::milliseconds>(*due).count()) : -1;
        if (poll(fds, wake >= 0 ? 2 : 1, timeout) < 0 && errno != EINTR) return;
        if (fds[1].revents & POLLIN) s.services->TakeWakes();
        posted += s.TakeAnnouncements(queue);
        read = fds[0].revents != 0;
        if (s.services->TakeWakeRequest()) wait = false;
    }
}

void X11Host::WakeFromAnyThread() { state_->services->WakeFromAnyThread(); }

// --- selections --------------------------------------------------------------------

bool X11Host::HasSelection(Selection) const { return true; }

bool X11Host::OfferText(Selection selection, std::string_view utf8) {
    return state_->selections->Offer(selection, utf8, state_->lastInputTime);
}

bool X11Host::RequestText(Selection selection, WindowHandle requester, std::uint32_t request, std::size_t maxBytes) {
    return state_->selections->Request(selection, requester, request, maxBytes);
}

SelectionText X11Host::TakeSelectionText(std::uint32_t request) { return state_->selections->Take(request); }

}  // namespace platform
