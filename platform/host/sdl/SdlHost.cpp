// The SDL host: what it implements and what it does not is listed in SdlHost.h.
#include "platform/host/sdl/SdlHost.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gfx/PlatformErrors.h"
#include "platform/posix/LocaleConfPath.h"
#include "platform/fonts/FontEngineLoader.h"
#include "platform/posix/FileChangeWatcher.h"
#include "platform/posix/SessionSignals.h"
#include "platform/host/sdl/DesktopScreen.h"
#include "platform/host/sdl/NoBusLaunch.h"
#include "platform/host/sdl/SdlKeyMap.h"
#include "platform/host/sdl/SdlLibrary.h"
#include "platform/host/sdl/SdlSelections.h"
#include "platform/host/sdl/SdlX11Window.h"
#include "platform/host/sdl/WaylandSurfaces.h"
#include "platform/host/sdl/X11KeyInput.h"
#include "platform/host/x11/ComposeCache.h"
#include "platform/host/x11/FrameExtentsCache.h"
#include "platform/host/x11/FrameProbe.h"

namespace platform {

namespace {

// SDL is one per process; so is the host that owns it.
bool gHostAlive = false;

// The most events one pump takes from SDL, and keys from our own connection:
// enough that a burst drains in a few turns of the loop, few enough that
// each turn also answers the close box, the signals and the painting.
constexpr int kMaxEventsPerPump = 256;

struct HostWindow {
    SDL_Window* sdl = nullptr;
    WindowRole role = WindowRole::Owned;
    WindowHandle owner = kNoWindow;  // the window it stays above
    Point outerPosition;             // where its frame was last put
    bool shown = false;              // shown by us; the window manager may still be mapping it
    // The server's copy of the pixels is lost (just mapped, exposed, resized),
    // so the next present sends all of them rather than what changed.
    bool wholeFrameDue = true;
};

std::uint8_t ModifiersOf(std::uint16_t mod) {
    std::uint8_t m = 0;
    if (mod & KMOD_SHIFT) m |= kModShift;
    if (mod & KMOD_CTRL) m |= kModCtrl;
    if (mod & KMOD_ALT) m |= kModAlt;
    return m;
}

std::uint64_t MouseKeysOf(bool leftHeld) {
    const SDL_Keymod mod = SDL_GetModState();
    std::uint64_t flags = leftHeld ? std::uint64_t(MK_LBUTTON) : 0;
    if (mod & KMOD_SHIFT) flags |= MK_SHIFT;
    if (mod & KMOD_CTRL) flags |= MK_CONTROL;
    return flags;
}

// SDL falls back to its off-screen driver when no display answers, and a
// program nobody can see would run on unnoticed; only a driver asked for by
// name may be one of those.  Returns why there is no display, or "".
std::string WhyNoDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy") return "";
    if (const char* wanted = std::getenv("SDL_VIDEODRIVER"); wanted && *wanted) return "";
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string why = display && *display ? std::string("no X server answers at DISPLAY=") + display
                                          : std::string("DISPLAY is not set");
    if (wayland && *wayland) why += std::string(", no Wayland compositor at WAYLAND_DISPLAY=") + wayland;
    return why;
}

}  // namespace

struct SdlHost::State {
    // Our windows by handle, and the handle of each SDL window by its id.
    std::unordered_map<WindowHandle, HostWindow> windows;
    std::unordered_map<Uint32, WindowHandle> byId;
    // The one task-list entry, and the owner of every transient window.
    WindowHandle mainWindow = kNoWindow;
    // The window our last WM_ACTIVATE 1 went to, so that repeated focus
    // events from the window manager do not activate a window twice.
    WindowHandle active = kNoWindow;
    // The virtual key each held key went down as, so that its key-up names
    // the same key (a keypad key is a digit or a cursor key by its text).
    std::array<std::uint32_t, SDL_NUM_SCANCODES> heldAs{};
    // Last known pointer position on the screen, for key messages.
    Point cursor;
    // Whether a window manager draws frames; decided with the first window.
    std::optional<bool> windowManager;
    // The frames the window manager announced, and estimates until it has.
    x11::FrameExtentsCache frames;
    std::unique_ptr<x11::FrameProbe> frameProbe;  // on X11, from the first window on
    bool sdlStarted = false;
    std::unique_ptr<FontEngine> fonts;
    // What the two watcher threads announce: they set a flag and push this
    // event, which wakes the loop; the flags become messages on this thread.
    Uint32 wakeEvent = 0;
    std::atomic<bool> settingsChanged{false};
    // WakeFromAnyThread: the waiting PumpEvents returns even with no message.
    std::atomic<bool> wakeRequested{false};
    std::unique_ptr<SessionSignals> signals;
    std::unique_ptr<FileChangeWatcher> settingsWatch;
    // On X11 the keys come on a connection of our own (see X11KeyInput.h),
    // with the windows' X ids to address them and the next key read but not
    // yet posted; a wake of the loop then also writes wakeFd, which the wait
    // watches beside the two connections.
    bool keysTried = false;
    std::unique_ptr<x11::KeyInput> keys;
    std::unordered_map<unsigned long, WindowHandle> byXWindow;
    std::optional<x11::KeyEvent> nextKey;
    int wakeFd = -1;
    // The input method on that connection opens once a frame is up: opening
    // may parse the Compose table, which the first frame need not wait for.
    bool framePresented = false;
    std::unique_ptr<SdlSelections> selections;
    // The screen's size, density and work area, read between messages.
    std::unique_ptr<DesktopScreen> screen;
    // On Wayland: the windows' pixels, which SDL has no surface for.
    std::unique_ptr<WaylandSurfaces> wayland;
    // The program's name in messages, and why a window could not be drawn:
    // the program ends with code 1 at the next turn of the loop.
    std::string appName;
    std::string cannotDraw;
    bool cannotDrawPosted = false;
    // Wayland: windows of forms since destroyed, hidden, for new forms.
    struct Spare {
        SDL_Window* sdl;
        bool resizable;
    };
    std::vector<Spare> spares;
    // X11: the server time of the user's last input in a window since hidden
    // or destroyed, which activation requests must not be older than.
    unsigned long lastUserTime = 0;

    ~State() {
        // The threads push SDL events: they end before SDL does.
        selections.reset();
        settingsWatch.reset();
        signals.reset();
        // Its windows are on SDL's display.
        frameProbe.reset();
        keys.reset();
        if (wakeFd >= 0) close(wakeFd);
        for (auto& [handle, w] : windows) SDL_DestroyWindow(w.sdl);
        windows.clear();
        for (const Spare& w : spares) SDL_DestroyWindow(w.sdl);
        spares.clear();
        // Its buffers may be on screen until the windows are gone; its queue is on SDL's display.
        wayland.reset();
        // The font engine goes before SDL, as it came after it.
        fonts.reset();
        if (sdlStarted) SDL_Quit();
        gHostAlive = false;
    }

    HostWindow* Find(WindowHandle w) {
        auto it = windows.find(w);
        return it == windows.end() ? nullptr : &it->second;
    }
    WindowHandle HandleOf(Uint32 windowId) const {
        auto it = byId.find(windowId);
        return it == byId.end() ? kNoWindow : it->second;
    }

    Message MakeMessage(WindowHandle target, std::uint32_t code, Uint32 time) const {
        Message m;
        m.target = target;
        m.code = code;
        m.time = time;
        m.cursor = cursor;
        return m;
    }

    void Wake() const {
        if (wakeFd >= 0) {
            const std::uint64_t one = 1;
            if (write(wakeFd, &one, sizeof one) < 0) {}  // a counter full of wakes needs no more
        }
        if (wakeEvent == 0) return;
        SDL_Event e{};
        e.type = wakeEvent;
        SDL_PushEvent(&e);
    }
    int TakeAnnouncements(MessageQueue& queue);
    bool LearnFrame(WindowHandle w, const HostWindow& hw);
    void LearnFrames();
    int PostSelectionAnswers(MessageQueue& queue);
    // Wayland: the compositor's units against the program's pixels.
    double PixelsPerUnit(const HostWindow& w) const;
    Size ToUnits(Size pixels) const;
    void PresentOnWayland(WindowHandle handle, HostWindow& w, const PixelBuffer& pixels);
    FrameExtents WaylandTitleBar() const;
    void StayAboveOwner(const HostWindow& w);
    void CannotDraw(WindowHandle handle, const std::string& why);
    void ApplyDecorations();
    void NoteUserTime(const HostWindow& w);
    SDL_Window* TakeSpare(bool resizable, const std::string& title, Size units);
    bool KeepAsSpare(const HostWindow& w);
    void RequestActivation(const HostWindow& w);
    int TranslateEvent(const SDL_Event& e, MessageQueue& queue);
    int TranslateKey(const SDL_KeyboardEvent& k, MessageQueue& queue);
    int PostKey(WindowHandle target, bool down, std::uint32_t vk, std::uint8_t ch, std::uint8_t modifiers, bool repeat,
                bool alt, Uint32 time, MessageQueue& queue, const x11::KeyEvent* own = nullptr) const;
    void TakeOwnKeys(SDL_Window* window, WindowHandle handle);
    int TranslateOwnKey(const x11::KeyEvent& k, MessageQueue& queue);
    int PostOwnKeysUpTo(std::optional<unsigned long> serverTime, int limit, MessageQueue& queue);
    int TranslateServerEvent(const SDL_Event& e, MessageQueue& queue);
    void PumpWithOwnKeys(MessageQueue& queue, bool wait, int posted);
    void WaitForInput() const;
    int TranslateWindowEvent(const SDL_WindowEvent& e, MessageQueue& queue);
    int TranslateMouse(Uint32 windowId, std::uint32_t code, int x, int y, bool leftHeld, Uint32 time,
                       MessageQueue& queue);
};

// Both are addressed to the application, not to a form.
int SdlHost::State::TakeAnnouncements(MessageQueue& queue) {
    int posted = 0;
    if (settingsChanged.exchange(false)) {
        queue.Post(MakeMessage(kNoWindow, WM_SETTINGCHANGE, SDL_GetTicks()));
        ++posted;
    }
    if (signals && signals->TakeRequest()) {
        queue.Post(MakeMessage(kNoWindow, WM_ENDSESSION, SDL_GetTicks()));
        ++posted;
    }
    if (!cannotDraw.empty() && !cannotDrawPosted) {
        Message quit = MakeMessage(kNoWindow, WM_QUIT, SDL_GetTicks());
        quit.wParam = 1;
        queue.Post(quit);
        cannotDrawPosted = true;
        ++posted;
    }
    return posted + PostSelectionAnswers(queue);
}

// Each answer to the form that asked.
int SdlHost::State::PostSelectionAnswers(MessageQueue& queue) {
    if (!selections) return 0;
    int posted = 0;
    for (const SelectionAnswers::Ready& r : selections->TakeReady()) {
        Message m = MakeMessage(r.requester, WM_SELECTIONTEXT, SDL_GetTicks());
        m.wParam = r.request;
        queue.Post(m);
        ++posted;
    }
    return posted;
}

// Every SDL event becomes at most a couple of messages; returns how many.
int SdlHost::State::TranslateEvent(const SDL_Event& e, MessageQueue& queue) {
    if (wakeEvent != 0 && e.type == wakeEvent) return TakeAnnouncements(queue);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return TranslateKey(e.key, queue);
        case SDL_TEXTINPUT: {
            // Text with no key-down right before it (an input method, a compose
            // sequence) is a character on its own.
            const WindowHandle target = HandleOf(e.text.windowID);
            const std::uint8_t ch = Latin1Of(e.text.text);
            if (target == kNoWindow || ch == 0) return 0;
            const bool alt = (SDL_GetModState() & KMOD_ALT) != 0;
            Message m = MakeMessage(target, alt ? WM_SYSCHAR : WM_CHAR, e.text.timestamp);
            m.wParam = ch;
            queue.Post(m);
            return 1;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return 0;
            return TranslateMouse(e.motion.windowID, WM_MOUSEMOVE, e.motion.x, e.motion.y,
                                  (e.motion.state & SDL_BUTTON_LMASK) != 0, e.motion.timestamp, queue);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The left button, and the middle one that pastes the primary selection.
            const bool left = e.button.button == SDL_BUTTON_LEFT;
            if (e.button.which == SDL_TOUCH_MOUSEID || (!left && e.button.button != SDL_BUTTON_MIDDLE)) return 0;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const std::uint32_t code =
                left ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP) : (down ? WM_MBUTTONDOWN : WM_MBUTTONUP);
            const bool leftHeld = (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
            return TranslateMouse(e.button.windowID, code, e.button.x, e.button.y, left ? down : leftHeld,
                                  e.button.timestamp, queue);
        }
        case SDL_WINDOWEVENT: return TranslateWindowEvent(e.window, queue);
        case SDL_SYSWMEVENT: return TranslateServerEvent(e, queue);
        case SDL_LOCALECHANGED:
            // The regional settings changed (systems that announce it; Linux does not).
            queue.Post(MakeMessage(kNoWindow, WM_SETTINGCHANGE, e.common.timestamp));
            return 1;
        case SDL_QUIT: {
            // With quit-on-last-window off and SDL's signal handlers off (the
            // signals are ours), SDL posts this only when the session ends the
            // process.  It is addressed to the application, not to a form.
            queue.Post(MakeMessage(kNoWindow, WM_ENDSESSION, e.quit.timestamp));
            return 1;
        }
        default: return 0;
    }
}

int SdlHost::State::TranslateKey(const SDL_KeyboardEvent& k, MessageQueue& queue) {
    const WindowHandle target = HandleOf(k.windowID);
    const bool down = k.type == SDL_KEYDOWN;
    // The character the layout gives comes as a text input right behind the
    // key-down, in the same pump; take it along so the two stay one key.
    std::uint8_t ch = 0;
    bool gaveText = false;
    if (down) {
        SDL_Event next;
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT) {
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
            ch = Latin1Of(next.text.text);
            gaveText = true;
        }
    }
    const SDL_Scancode sc = k.keysym.scancode;
    const bool known = sc > SDL_SCANCODE_UNKNOWN && sc < SDL_NUM_SCANCODES;
    std::uint32_t vk = VirtualKeyOf(k.keysym, gaveText);
    if (known) {
        if (down) {
            heldAs[sc] = vk;
        } else if (heldAs[sc] != 0) {
            vk = heldAs[sc];
            heldAs[sc] = 0;
        }
    }
    if (target == kNoWindow) return 0;
    return PostKey(target, down, vk, ch, ModifiersOf(k.keysym.mod), k.repeat != 0, (k.keysym.mod & KMOD_ALT) != 0,
                   k.timestamp, queue);
}

int SdlHost::State::PostKey(WindowHandle target, bool down, std::uint32_t vk, std::uint8_t ch, std::uint8_t modifiers,
                            bool repeat, bool alt, Uint32 time, MessageQueue& queue, const x11::KeyEvent* own) const {
    const bool system = alt || vk == VK_MENU;
    if (vk == 0) {
        // A key with no virtual key can still type a character.
        if (!down || ch == 0) return 0;
        Message m = MakeMessage(target, system ? WM_SYSCHAR : WM_CHAR, time);
        m.wParam = ch;
        queue.Post(m);
        return 1;
    }
    const std::uint32_t code = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Message m = MakeMessage(target, code, time);
    m.wParam = vk;
    m.lParam = MakeKeyParam(down, repeat, alt);
    m.character = ch;
    m.modifiers = modifiers;
    m.repeat = repeat;
    // The X server's names of the key where it came on our own connection;
    // SDL's events carry none.
    if (own) {
        m.keySymbol = own->keySymbol;
        m.keyCode = own->keyCode;
        m.keyState = own->keyState;
    }
    queue.Post(m);
    return 1;
}

// --- keys on a connection of our own (X11) ----------------------------------------

void SdlHost::State::TakeOwnKeys(SDL_Window* window, WindowHandle handle) {
    if (!keysTried) {
        keysTried = true;
        keys = x11::KeyInput::Open(window, appName);
        if (keys) {
            wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
            // The server's time of each click, to put it among the keys in order.
            SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        }
    }
    if (!keys) return;
    keys->Watch(window);
    byXWindow[x11::KeyInput::XWindowOf(window)] = handle;
}

int SdlHost::State::TranslateOwnKey(const x11::KeyEvent& k, MessageQueue& queue) {
    const auto it = byXWindow.find(k.window);
    if (it == byXWindow.end()) return 0;
    // The user's last input, for the activations it leads to (SDL would have
    // learnt it from the key).
    if (k.down) lastUserTime = std::max(lastUserTime, k.time);
    return PostKey(it->second, k.down, k.virtualKey, k.character, k.modifiers, k.repeat, (k.modifiers & kModAlt) != 0,
                   SDL_GetTicks(), queue, &k);
}

// Posts the keys that came before the server's `serverTime` (all that are
// there when none is given), at most `limit`; returns how many.
int SdlHost::State::PostOwnKeysUpTo(std::optional<unsigned long> serverTime, int limit, MessageQueue& queue) {
    int posted = 0;
    for (int taken = 0; taken < limit; ++taken) {
        if (!nextKey) {
            x11::KeyEvent k;
            if (!keys->Next(k)) break;
            nextKey = k;
        }
        // Server times are milliseconds that wrap around: compare the difference.
        if (serverTime && static_cast<long>(nextKey->time - *serverTime) > 0) break;
        posted += TranslateOwnKey(*nextKey, queue);
        nextKey.reset();
    }
    return posted;
}

int SdlHost::State::TranslateServerEvent(const SDL_Event& e, MessageQueue& queue) {
    // A click on a close box is the user's latest action: the window that
    // is activated as the form closes is asked for with its time (metacity
    // refuses an older one).
    if (keys) {
        if (const auto closed = keys->CloseTimeOf(e)) lastUserTime = std::max(lastUserTime, *closed);
    }
    // A click comes after the keys typed before it, which are on the other connection.
    const std::optional<unsigned long> click = x11::KeyInput::ClickTimeOf(e);
    if (!keys || !click) return 0;
    return PostOwnKeysUpTo(click, std::numeric_limits<int>::max(), queue);
}

void SdlHost::State::PumpWithOwnKeys(MessageQueue& queue, bool wait, int posted) {
    if (framePresented) keys->StartInputMethod();
    for (;;) {
        // A bounded share of each per call, so that a burst of keys leaves
        // room for the close box, the signals and the painting in between.
        SDL_Event e;
        for (int n = 0; n < kMaxEventsPerPump && SDL_PollEvent(&e); ++n) posted += TranslateEvent(e, queue);
        posted += PostOwnKeysUpTo(std::nullopt, kMaxEventsPerPump, queue);
        if (posted > 0 || !wait || wakeRequested.exchange(false)) return;
        WaitForInput();
        posted += TakeAnnouncements(queue);
    }
}

// Sleeps until either connection has something to read, or a watcher thread
// wakes the loop, unless something was read already.
void SdlHost::State::WaitForInput() const {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || nextKey || keys->ReadyToRead()) return;
    pollfd fds[3] = {{keys->SdlDescriptor(), POLLIN, 0}, {keys->Descriptor(), POLLIN, 0}, {wakeFd, POLLIN, 0}};
    while (poll(fds, 3, -1) < 0 && errno == EINTR) {}
    std::uint64_t wakes = 0;
    if (read(wakeFd, &wakes, sizeof wakes) < 0) {}  // nothing to take: woken by a connection
}

int SdlHost::State::TranslateMouse(Uint32 windowId, std::uint32_t code, int x, int y, bool leftHeld, Uint32 time,
                                   MessageQueue& queue) {
    const WindowHandle target = HandleOf(windowId);
    const HostWindow* w = Find(target);
    if (!w) return 0;
    int wx = 0;
    int wy = 0;
    SDL_GetWindowPosition(w->sdl, &wx, &wy);
    cursor = {wx + x, wy + y};
    // In the compositor's units on a scaled Wayland output; the form's are pixels.
    if (const double scale = PixelsPerUnit(*w); scale != 1.0) {
        x = int(std::floor(x * scale));
        y = int(std::floor(y * scale));
    }
    Message m = MakeMessage(target, code, time);
    m.wParam = MouseKeysOf(leftHeld);
    m.lParam = MakePointParam(x, y);
    queue.Post(m);
    return 1;
}

int SdlHost::State::TranslateWindowEvent(const SDL_WindowEvent& e, MessageQueue& queue) {
    const WindowHandle target = HandleOf(e.windowID);
    if (target == kNoWindow) return 0;
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            // SDL leaves the window alone; what a close request does is the form's business.
            queue.Post(MakeMessage(target, WM_CLOSE, e.timestamp));
            return 1;
        case SDL_WINDOWEVENT_FOCUS_GAINED: {
            // The input method's context follows the focus SDL sees.
            if (const HostWindow* w = keys ? Find(target) : nullptr) keys->SetFocus(w->sdl, true);
            if (active == target) return 0;
            int posted = 0;
            if (active != kNoWindow) {
                // The lost-focus event of the old window can come after this one.
                Message old = MakeMessage(active, WM_ACTIVATE, e.timestamp);
                old.wParam = 0;
                queue.Post(old);
                ++posted;
            }
            active = target;
            Message m = MakeMessage(target, WM_ACTIVATE, e.timestamp);
            m.wParam = 1;
            queue.Post(m);
            return posted + 1;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            // Keys held now are let go where we cannot see it.
            if (keys) keys->ForgetHeldKeys();
            if (const HostWindow* w = keys ? Find(target) : nullptr) keys->SetFocus(w->sdl, false);
            if (active != target) return 0;
            active = kNoWindow;
            Message m = MakeMessage(target, WM_ACTIVATE, e.timestamp);
            m.wParam = 0;
            queue.Post(m);
            return 1;
        }
        case SDL_WINDOWEVENT_RESIZED: {
            // The new client size, from the user's dragging or from our own request.
            Message m = MakeMessage(target, WM_SIZE, e.timestamp);
            m.lParam = MakePointParam(e.data1, e.data2);
            queue.Post(m);
            return 1;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            // A minimised calculator has no way back of its own but the task
            // list, where only the main window stands: it is put there while
            // it is minimised.
            if (const HostWindow* w = Find(target); w && w->role != WindowRole::Main && w->shown)
                x11::SetListed(X11WindowOf(w->sdl), e.event == SDL_WINDOWEVENT_MINIMIZED);
            return 0;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (HostWindow* w = Find(target)) w->wholeFrameDue = true;
            queue.Post(MakeMessage(target, WM_PAINT, e.timestamp));
            return 1;
        default: return 0;
    }
}

std::unique_ptr<SdlHost> SdlHost::Create(std::string_view appName, std::string& error, std::string_view desktopEntry) {
    if (gHostAlive) {
        error = "the windowing system is already open in this process";
        return nullptr;
    }
    if (const std::string why = LoadSdl(); !why.empty()) {
        error = "cannot use SDL: " + why;
        return nullptr;
    }
    // Software surfaces: no GL driver is loaded, start-up is much quicker and
    // the pixels on screen are exactly the buffer the form painted.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Hidden windows count as open ones to SDL; the program decides when it ends.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The click that activates a window is also a click on what it hits.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A button pressed and dragged off the window must still see the release.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    // SDL 2.26 takes the X11 class name only from the environment.
    const std::string name(appName);
    setenv("SDL_VIDEO_X11_WMCLASS", name.c_str(), 1);
    // A Wayland shell finds the program's name and icon by its app id, the
    // desktop entry's name.
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", desktopEntry.empty() ? name.c_str() : std::string(desktopEntry).c_str(), 1);
    // SDL would catch SIGINT and SIGTERM only; SessionSignals takes all three the same way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

    const auto noDisplay = [&error](const std::string& why) {
        error = "cannot open the display (" + why + "): set DISPLAY to a running X server, or WAYLAND_DISPLAY";
        return nullptr;
    };
    // With no display named at all, SDL would only probe its drivers and have
    // them print complaints of their own before the one line that says what to do.
    const auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value != nullptr && *value != '\0';
    };
    if (!named("SDL_VIDEODRIVER") && !named("DISPLAY") && !named("WAYLAND_DISPLAY"))
        return noDisplay("DISPLAY is not set");
    // Before any thread starts: it sets environment variables, which no
    // other thread may read meanwhile.
    PrepareStartUp();
    auto state = std::make_unique<State>();
    gHostAlive = true;
    State* raw = state.get();
    // First, so that a signal during the rest of start-up is not lost: the
    // request waits in its flag for the first pump.
    state->wakeEvent = SDL_RegisterEvents(1);
    if (state->wakeEvent == Uint32(-1)) state->wakeEvent = 0;
    state->signals = SessionSignals::Install([raw] { raw->Wake(); });
    state->settingsWatch = FileChangeWatcher::Start(LocaleConfPath(), [raw] {
        raw->settingsChanged.store(true);
        raw->Wake();
    });
    // Reading the font configuration and opening the display are the two
    // slow steps of start-up, and both mostly wait (on files, on the server).
    // They share nothing, so the fonts load beside SDL_Init; the engine is
    // used only on this thread once it is handed over below.
    FontEngineLoader fonts;
    x11::SurviveVanishedWindows();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return noDisplay(SDL_GetError());
    state->sdlStarted = true;
    if (const std::string why = WhyNoDisplay(); !why.empty()) return noDisplay(why);
    state->appName = name;
    state->screen = std::make_unique<DesktopScreen>();
    SDL_StartTextInput();
    state->selections = std::make_unique<SdlSelections>([raw] { raw->Wake(); });
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    state->cursor = {x, y};
    // In bounded time: a program asked to end meanwhile stops waiting at once.
    state->fonts =
        fonts.Take(FontEngineLoader::kDefaultLimit, [raw] { return raw->signals && raw->signals->Requested(); });
    return std::unique_ptr<SdlHost>(new SdlHost(std::move(state)));
}

// What SDL_Init does at every start that it need not: parse the Compose
// table (its XOpenIM) where libX11 keeps no parsed copy, and start a bus
// daemon where there is no session bus.  Both are settled through the
// environment, which SDL and the libraries under it read.
void SdlHost::PrepareStartUp() {
    x11::UseComposeCache();
    KeepFromLaunchingABus();
}

SdlHost::SdlHost(std::unique_ptr<State> state) : state_(std::move(state)) {}

SdlHost::~SdlHost() = default;

ScreenInfo SdlHost::Screen() const { return state_->screen->Current(); }

FontEngine& SdlHost::Fonts() { return *state_->fonts; }

void SdlHost::CreateWindow(WindowHandle w, const HostWindowOptions& options) {
    State& s = *state_;
    if (w == kNoWindow || s.Find(w)) throw EHostError("window handle already in use");
    const bool resizable = options.resizable && options.role != WindowRole::Dialog;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.role != WindowRole::Main) flags |= SDL_WINDOW_SKIP_TASKBAR;
    // On Wayland the window is made in the compositor's units, its pixels at the full density.
    if (s.screen->Wayland()) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    const Size units = s.ToUnits(options.clientSize);
    // A hidden window's position is where its frame goes, under the window
    // managers tried; the client area lands inside it.
    SDL_Window* win = s.TakeSpare(resizable, options.title, units);
    if (!win)
        win = SDL_CreateWindow(options.title.c_str(), options.outerPosition.x, options.outerPosition.y, units.width,
                               units.height, flags);
    if (!win) throw EHostError(std::string("cannot create a window: ") + SDL_GetError());

    HostWindow& made = s.windows[w];
    made.sdl = win;
    made.role = options.role;
    made.outerPosition = options.outerPosition;
    s.byId[SDL_GetWindowID(win)] = w;
    if (options.role == WindowRole::Main && s.mainWindow == kNoWindow) s.mainWindow = w;
    if (!s.windowManager) s.windowManager = x11::WindowManagerRunning(X11WindowOf(win).display);
    s.TakeOwnKeys(win, w);

    const WindowHandle owner = options.transientFor != kNoWindow
                                   ? options.transientFor
                                   : (options.role == WindowRole::Main ? kNoWindow : s.mainWindow);
    if (const HostWindow* o = owner != w ? s.Find(owner) : nullptr) {
        SDL_SetWindowModalFor(win, o->sdl);
        s.windows[w].owner = owner;
    }
    if (options.role == WindowRole::Dialog) x11::MarkDialog(X11WindowOf(win));
    // A fixed-size window cannot be maximized (SDL makes its minimum size its
    // maximum), so the window manager should not offer to.
    x11::SetAllowedActions(X11WindowOf(win), resizable, options.systemMenu, options.minimizeBox,
                           options.maximizeBox && resizable);
    WatchFrame(w, options);
}

void SdlHost::DestroyWindow(WindowHandle w) {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    if (!hw) return;
    s.byId.erase(SDL_GetWindowID(hw->sdl));
    s.byXWindow.erase(x11::KeyInput::XWindowOf(hw->sdl));
    if (s.keys) s.keys->Forget(hw->sdl);
    s.NoteUserTime(*hw);
    if (!s.KeepAsSpare(*hw)) SDL_DestroyWindow(hw->sdl);
    if (s.wayland) s.wayland->Forget(hw->sdl);
    s.windows.erase(w);
    s.frames.Forget(w);
    if (s.active == w) s.active = kNoWindow;
    if (s.mainWindow == w) s.mainWindow = kNoWindow;
}

void SdlHost::SetTitle(WindowHandle w, std::string_view title) {
    if (HostWindow* hw = state_->Find(w)) SDL_SetWindowTitle(hw->sdl, std::string(title).c_str());
}

void SdlHost::SetOuterPosition(WindowHandle w, Point outerTopLeft) {
    HostWindow* hw = state_->Find(w);
    if (!hw) return;
    // A shown window is placed by its client area, a hidden one by its frame.
    hw->outerPosition = outerTopLeft;
    if (!hw->shown && x11::PlaceUnmapped(X11WindowOf(hw->sdl), outerTopLeft)) return;
    Point p = outerTopLeft;
    if (hw->shown) {
        const FrameExtents f = Frame(w);
        p.x += f.left;
        p.y += f.top;
    }
    SDL_SetWindowPosition(hw->sdl, p.x, p.y);
}

void SdlHost::SetClientSize(WindowHandle w, Size client) {
    // For a fixed-size window SDL moves the minimum and the maximum size along.
    if (HostWindow* hw = state_->Find(w)) {
        const Size units = state_->ToUnits(client);
        SDL_SetWindowSize(hw->sdl, units.width, units.height);
        // SDL moved it too, by the frame if it knows it already.
        if (!hw->shown) x11::PlaceUnmapped(X11WindowOf(hw->sdl), hw->outerPosition);
    }
}

void SdlHost::SetIcon(WindowHandle w, const Bitmap& icon) {
    HostWindow* hw = state_->Find(w);
    if (!hw || icon.Empty() || icon.pixels.size() < std::size_t(icon.width) * std::size_t(icon.height)) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    for (int y = 0; y < icon.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < icon.width; ++x)
            row[x] = 0xFF000000u | icon.pixels[std::size_t(y) * std::size_t(icon.width) + std::size_t(x)];
    }
    SDL_SetWindowIcon(hw->sdl, surface);
    SDL_FreeSurface(surface);
}

void SdlHost::SetTaskListName(WindowHandle w, std::string_view name) {
    // Only the main window is on the task list; the others keep no icon name.
    HostWindow* hw = state_->Find(w);
    if (hw && hw->role == WindowRole::Main) x11::SetIconName(X11WindowOf(hw->sdl), name);
}

void SdlHost::Show(WindowHandle w) {
    HostWindow* hw = state_->Find(w);
    if (!hw) return;
    // The window manager forgot the skip state when the window was last withdrawn.
    if (hw->role != WindowRole::Main && !hw->shown) x11::MarkSkipTaskbar(X11WindowOf(hw->sdl));
    SDL_ShowWindow(hw->sdl);
    hw->shown = true;
    hw->wholeFrameDue = true;
    state_->StayAboveOwner(*hw);
}

void SdlHost::Hide(WindowHandle w) {
    HostWindow* hw = state_->Find(w);
    if (!hw) return;
    state_->NoteUserTime(*hw);
    SDL_HideWindow(hw->sdl);
    hw->shown = false;
}

void SdlHost::Activate(WindowHandle w) {
    HostWindow* hw = state_->Find(w);
    // An unmapped window can take no focus (X answers with an error).
    if (!hw || !hw->shown) return;
    state_->RequestActivation(*hw);
    SDL_RaiseWindow(hw->sdl);
    // Raising asks the window manager, which decides with the time of the
    // user's last input whether the window may take the keyboard.  Taking
    // it ourselves too (with no time at all, as SDL does) would take it even
    // from a window the user activated since: the next key typed there went
    // to this one.  Without a window manager only this moves the keyboard.
    if (!state_->windowManager.value_or(false)) SDL_SetWindowInputFocus(hw->sdl);
}

// The window manager announces a window's frame when it takes the window,
// or earlier when asked; the answer is an X property event like any other.
void SdlHost::WatchFrame(WindowHandle w, const HostWindowOptions& options) {
    State& s = *state_;
    const bool resizable = options.resizable && options.role != WindowRole::Dialog;
    s.frames.Add(w, x11::FrameKind{options.role == WindowRole::Dialog, resizable, options.systemMenu,
                                   options.minimizeBox, options.maximizeBox && resizable});
    HostWindow* hw = s.Find(w);
    if (!hw || !s.windowManager.value_or(false)) return;
    const x11::XWindow x = X11WindowOf(hw->sdl);
    x11::RequestFrameExtents(x);
    if (!s.frameProbe && x) s.frameProbe = std::make_unique<x11::FrameProbe>(x.display);
}

// SDL keeps what the window manager announced (on X11, from its property
// events) as of the loop's last pump; nothing here pumps or waits.
bool SdlHost::State::LearnFrame(WindowHandle w, const HostWindow& hw) {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(hw.sdl, &top, &left, &bottom, &right) != 0 || (top | left | bottom | right) == 0)
        return false;
    // SDL passes on what the window's property says, which any client may set.
    const FrameExtents frame{left, top, right, bottom};
    const ScreenInfo shown = screen->Current();
    if (!FrameFitsScreen(frame, shown.width, shown.height)) return false;
    frames.Learn(w, frame);
    return true;
}

// What SDL has learnt of every window's frame since (frames change with the
// density under some window managers): a window made a moment ago gets the
// frame of one decorated alike before it is ever shown.
void SdlHost::State::LearnFrames() {
    for (const auto& [handle, w] : windows) LearnFrame(handle, w);
}

FrameExtents SdlHost::Frame(WindowHandle w) const {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    if (!hw) return {};
    if (s.screen->Wayland()) return s.WaylandTitleBar();
    s.LearnFrames();
    // Not announced yet (a window made a moment ago): the frame of a window
    // decorated alike.  Without a window manager the frame is nothing.
    if (s.frameProbe) return s.frameProbe->FrameOf(s.frames, w);
    return s.frames.Of(w).value_or(s.frames.Latest().value_or(FrameExtents{}));
}

void SdlHost::Present(WindowHandle w, const PixelBuffer& pixels, Rect painted) {
    HostWindow* hw = state_->Find(w);
    if (!hw) return;
    if (state_->screen->Wayland()) return state_->PresentOnWayland(w, *hw, pixels);
    // Asked for each time: SDL makes a new surface after a resize and frees the old one.
    SDL_Surface* surface = SDL_GetWindowSurface(hw->sdl);
    if (!surface) return state_->CannotDraw(w, SDL_GetError());
    const Rect shown = Intersect({0, 0, surface->w, surface->h}, pixels.Bounds());
    // A key press changes a few digits: only what the form painted goes to
    // the surface and on to the server.  When the server's copy is lost (just
    // mapped, exposed, resized) all of it goes, and the surface, which may be
    // new, gets every pixel.
    const Rect area = hw->wholeFrameDue ? shown : Intersect(painted, shown);
    if (!area.Empty()) {
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        const std::size_t offset =
            std::size_t(area.top) * std::size_t(pixels.PitchBytes()) + std::size_t(area.left) * 4;
        auto* to = static_cast<std::uint8_t*>(surface->pixels) + std::size_t(area.top) * std::size_t(surface->pitch) +
                   std::size_t(area.left) * surface->format->BytesPerPixel;
        SDL_ConvertPixels(area.width, area.height, SDL_PIXELFORMAT_XRGB8888,
                          reinterpret_cast<const std::uint8_t*>(pixels.Data()) + offset, pixels.PitchBytes(),
                          surface->format->format, to, surface->pitch);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    state_->framePresented = true;
    if (hw->wholeFrameDue) {
        SDL_UpdateWindowSurface(hw->sdl);
        hw->wholeFrameDue = false;
    } else if (!area.Empty()) {
        const SDL_Rect rect{area.left, area.top, area.width, area.height};
        SDL_UpdateWindowSurfaceRects(hw->sdl, &rect, 1);
    }
}

void SdlHost::WakeFromAnyThread() {
    state_->wakeRequested = true;
    state_->Wake();
}

void SdlHost::PumpEvents(MessageQueue& queue, bool wait) {
    State& s = *state_;
    s.screen->Refresh();
    int posted = s.TakeAnnouncements(queue);
    if (s.keys) {
        s.PumpWithOwnKeys(queue, wait, posted);
        return;
    }
    SDL_Event e;
    // SDL_WaitEvent sleeps in the display connection; events that make no
    // message (a window moved) just send it back to sleep.
    while (wait && posted == 0 && !s.wakeRequested.exchange(false)) {
        if (!SDL_WaitEvent(&e)) return;
        posted += s.TranslateEvent(e, queue);
    }
    // What came meanwhile, a bounded share at a time: the rest waits in SDL's queue for the next call.
    for (int n = 0; n < kMaxEventsPerPump && SDL_PollEvent(&e); ++n) s.TranslateEvent(e, queue);
    s.ApplyDecorations();
}

// --- activation under window managers that prevent focus stealing ------------

void SdlHost::State::NoteUserTime(const HostWindow& w) {
    if (windowManager.value_or(false)) lastUserTime = std::max(lastUserTime, x11::UserTime(X11WindowOf(w.sdl)));
}

// SDL asks with the time of the window's own last input, which is older than
// the OK that closed an error box: metacity then leaves the box's owner
// active rather than the window the user worked in.
void SdlHost::State::RequestActivation(const HostWindow& target) {
    if (!windowManager.value_or(false)) return;
    unsigned long time = lastUserTime;
    for (const auto& [handle, w] : windows) time = std::max(time, x11::UserTime(X11WindowOf(w.sdl)));
    if (time != 0) x11::RequestActivation(X11WindowOf(target.sdl), time);
}

// --- Wayland, and windows that cannot be drawn ----------------------------------

double SdlHost::State::PixelsPerUnit(const HostWindow& w) const {
    if (!screen->Wayland()) return 1.0;
    int units = 0;
    int pixels = 0;
    SDL_GetWindowSize(w.sdl, &units, nullptr);
    SDL_GetWindowSizeInPixels(w.sdl, &pixels, nullptr);
    return units > 0 && pixels > 0 ? double(pixels) / units : screen->Scale();
}

Size SdlHost::State::ToUnits(Size pixels) const {
    const double scale = screen->Scale();
    const auto units = [scale](int v) { return std::max(1, int(std::lround(v / scale))); };
    return {units(pixels.width), units(pixels.height)};
}

// libdecor's title bar, which SDL 2.26 does not tell of: its cairo plugin's
// is 24 units high.  None where SDL is told to do without libdecor.
FrameExtents SdlHost::State::WaylandTitleBar() const {
    constexpr int kTitleBarUnits = 24;
    const char* allowed = std::getenv("SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR");
    if (allowed && std::strcmp(allowed, "0") == 0) return {};
    return {0, int(std::ceil(kTitleBarUnits * screen->Scale())), 0, 0};
}

void SdlHost::State::PresentOnWayland(WindowHandle handle, HostWindow& w, const PixelBuffer& pixels) {
    std::string why;
    if (!wayland) wayland = WaylandSurfaces::Create(w.sdl, why);
    if (!wayland || !wayland->Present(w.sdl, pixels, why)) CannotDraw(handle, why);
}

// What SDL's event handling had libdecor draw shows with a commit of ours.
void SdlHost::State::ApplyDecorations() {
    if (!wayland) return;
    for (auto& [handle, w] : windows)
        if (w.shown) wayland->ApplyDecorations(w.sdl);
}

// SDL 2.26 never lets go of libdecor's frame of a window it destroys, and
// the frame goes on reporting to the freed window: the next change of focus
// then ends the program.  So on Wayland a form's window, once the form is
// gone, waits hidden for the next form of its kind.
bool SdlHost::State::KeepAsSpare(const HostWindow& w) {
    if (!screen->Wayland()) return false;
    if (w.shown) SDL_HideWindow(w.sdl);
    spares.push_back({w.sdl, (SDL_GetWindowFlags(w.sdl) & SDL_WINDOW_RESIZABLE) != 0});
    return true;
}

SDL_Window* SdlHost::State::TakeSpare(bool resizable, const std::string& title, Size units) {
    const auto it =
        std::find_if(spares.begin(), spares.end(), [&](const Spare& w) { return w.resizable == resizable; });
    if (it == spares.end()) return nullptr;
    SDL_Window* win = it->sdl;
    spares.erase(it);
    SDL_SetWindowTitle(win, title.c_str());
    SDL_SetWindowSize(win, units.width, units.height);
    return win;
}

// An xdg toplevel's parent exists only while both are mapped, so the
// relation made at creation (which is all X11 needs) is made again at each
// show.  On X11 it sets the same transient-for again.
void SdlHost::State::StayAboveOwner(const HostWindow& w) {
    if (!screen->Wayland()) return;
    if (const HostWindow* o = Find(w.owner); o && o->shown) SDL_SetWindowModalFor(w.sdl, o->sdl);
}

// Running on with windows nobody can see helps no one: say so once, and end
// the program with code 1.
void SdlHost::State::CannotDraw(WindowHandle handle, const std::string& why) {
    if (!cannotDraw.empty()) return;
    const HostWindow* w = Find(handle);
    const char* title = w ? SDL_GetWindowTitle(w->sdl) : "";
    cannotDraw = why.empty() ? std::string("no reason given") : why;
    std::fprintf(stderr, "%s: cannot draw the window \"%s\": %s\n", appName.c_str(), title, cannotDraw.c_str());
    Wake();
}

// --- selections --------------------------------------------------------------------

bool SdlHost::HasSelection(Selection selection) const { return state_->selections->Has(selection); }

bool SdlHost::OfferText(Selection selection, std::string_view utf8) {
    return state_->selections->Offer(selection, utf8);
}

bool SdlHost::RequestText(Selection selection, WindowHandle requester, std::uint32_t request, std::size_t maxBytes) {
    return state_->selections->Request(selection, requester, request, maxBytes);
}

SelectionText SdlHost::TakeSelectionText(std::uint32_t request) { return state_->selections->Take(request); }

}  // namespace platform
