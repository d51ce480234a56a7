#include "platform/host/sdl/X11KeyInput.h"

#include <SDL.h>

#include <utility>

#include "platform/hostapi/Message.h"
#include "platform/host/x11/X11KeyMap.h"

#ifdef CALC_HAVE_X11
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/host/x11/X11InputMethod.h"
#endif

namespace platform::x11 {

#ifdef CALC_HAVE_X11
namespace {

// A key whose layout symbol has no code of its own (an accented letter, a
// non-Latin script), by where it sits: X key numbers are the kernel's key
// codes plus 8, and those number the rows of a US keyboard in order.
std::uint32_t KeyByPosition(unsigned keycode) {
    constexpr unsigned kEvdevOffset = 8;
    if (keycode < kEvdevOffset) return 0;
    const unsigned code = keycode - kEvdevOffset;
    struct Row {
        unsigned first;
        const char* keys;  // digits and letters from there on
    };
    static constexpr Row kRows[] = {{2, "1234567890"}, {16, "QWERTYUIOP"}, {30, "ASDFGHJKL"}, {44, "ZXCVBNM"}};
    for (const Row& row : kRows) {
        for (unsigned i = 0; row.keys[i] != '\0'; ++i) {
            if (code != row.first + i) continue;
            const char k = row.keys[i];
            return k >= 'A' ? VK_A + std::uint32_t(k - 'A') : VK_0 + std::uint32_t(k - '0');
        }
    }
    switch (code) {
        case 12: return VK_OEM_MINUS;
        case 13: return VK_OEM_PLUS;
        case 26: return VK_OEM_4;
        case 27: return VK_OEM_6;
        case 39: return VK_OEM_1;
        case 40: return VK_OEM_7;
        case 41: return VK_OEM_3;
        case 43: return VK_OEM_5;
        case 51: return VK_OEM_COMMA;
        case 52: return VK_OEM_PERIOD;
        case 53: return VK_OEM_2;
        case 86: return VK_OEM_102;
        default: return 0;
    }
}

// The modifiers held as the key takes effect: the server's state is the one
// before the event, so a modifier's own key is counted in on its press and
// out on its release, as SDL counts them.
std::uint8_t ModifiersOf(unsigned state, std::uint32_t vk, bool down) {
    std::uint8_t m = 0;
    if (state & ShiftMask) m |= kModShift;
    if (state & ControlMask) m |= kModCtrl;
    if (state & Mod1Mask) m |= kModAlt;
    const std::uint8_t own = vk == VK_SHIFT ? kModShift : vk == VK_CONTROL ? kModCtrl : vk == VK_MENU ? kModAlt : 0;
    return down ? std::uint8_t(m | own) : std::uint8_t(m & ~own);
}

struct WindowInfo {
    Display* display = nullptr;
    Window window = 0;
};

WindowInfo InfoOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

constexpr long kKeyMasks = KeyPressMask | KeyReleaseMask;

}  // namespace

// The key map both X11 readers share, with the key's place by its evdev number.
std::uint32_t VirtualKeyOfX(unsigned long unshifted, unsigned long looked, bool /*gaveText*/, unsigned keycode) {
    return VirtualKeyOf(unshifted, looked, KeyByPosition(keycode));
}

std::unique_ptr<KeyInput> KeyInput::Open(SDL_Window* window, std::string_view appName) {
    const WindowInfo sdl = InfoOf(window);
    if (!sdl.display) return nullptr;
    Display* own = XOpenDisplay(DisplayString(sdl.display));
    if (!own) return nullptr;
    // Held keys repeat as key presses alone, so every release is a real one.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(own, True, &supported);
    return std::unique_ptr<KeyInput>(new KeyInput(own, sdl.display, appName));
}

KeyInput::KeyInput(_XDisplay* own, _XDisplay* sdl, std::string_view appName)
    : own_(own), sdl_(sdl), method_(std::make_unique<X11InputMethod>(own, appName)) {}

KeyInput::~KeyInput() {
    // The method's contexts and its connection to a server go before the display.
    method_.reset();
    XCloseDisplay(own_);
}

unsigned long KeyInput::XWindowOf(SDL_Window* window) { return InfoOf(window).window; }

void KeyInput::Watch(SDL_Window* window) {
    const WindowInfo w = InfoOf(window);
    if (!w.window) return;
    // A key goes to every connection that selected it on the window: SDL's
    // selection loses the keys, this one takes them.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(sdl_, w.window, &attributes))
        XSelectInput(sdl_, w.window, attributes.your_event_mask & ~kKeyMasks);
    XSelectInput(own_, w.window, kKeyMasks);
    // The context adds to the selection what its method needs to see.
    method_->AddWindow(w.window, kKeyMasks);
    XFlush(own_);
    XFlush(sdl_);
}

void KeyInput::Forget(SDL_Window* window) {
    const unsigned long w = XWindowOf(window);
    if (w == 0) return;
    method_->RemoveWindow(w);
    if (focused_ == w) focused_ = 0;
}

void KeyInput::SetFocus(SDL_Window* window, bool focused) {
    const unsigned long w = XWindowOf(window);
    if (w == 0) return;
    if (focused)
        focused_ = w;
    else if (focused_ == w)
        focused_ = 0;
    method_->SetFocus(w, focused);
}

void KeyInput::StartInputMethod() {
    if (std::exchange(methodStarted_, true)) return;
    // What SDL's connection has to send (a first frame) goes before the wait.
    XFlush(sdl_);
    method_->Open();
    // The contexts made now have missed the focus that came before.
    if (focused_ != 0) method_->SetFocus(focused_, true);
    XFlush(own_);
}

// The next character of what the method committed, as a key of no key's own.
bool KeyInput::TakeText(KeyEvent& key) {
    if (textAt_ == text_.size()) return false;
    key = textKey_;
    key.character = text_[textAt_++];
    return true;
}

bool KeyInput::Next(KeyEvent& key) {
    if (TakeText(key)) return true;
    for (;;) {
        XEvent e;
        // What the input method's server gave comes before anything read
        // later.  Read only once what was read is used up: the server, not
        // this process, keeps a backlog, and each call costs the same.
        if (!method_->TakeKey(e)) {
            if (XEventsQueued(own_, QueuedAlready) == 0 && XEventsQueued(own_, QueuedAfterReading) == 0) return false;
            XNextEvent(own_, &e);
            // The input method sees every event first (its own protocol's
            // too), and keeps the keys of a sequence it composes.
            if (method_->Filter(e)) continue;
        }
        if (e.type == MappingNotify) {
            XRefreshKeyboardMapping(&e.xmapping);
            continue;
        }
        if (e.type != KeyPress && e.type != KeyRelease) continue;
        XKeyEvent& k = e.xkey;
        const bool down = e.type == KeyPress;
        key = KeyEvent{};
        key.window = k.window;
        key.down = down;
        key.time = k.time;
        key.keyCode = std::uint16_t(k.keycode);
        key.keyState = std::uint16_t(k.state);
        if (k.keycode == 0) {
            // What the method commits comes as a key press of no key: characters on their own.
            if (!down) continue;
            textKey_ = key;
            textKey_.modifiers = ModifiersOf(k.state, 0, true);
            std::string text;
            method_->LookUp(k, text);
            text_ = CharactersOf(text);
            textAt_ = 0;
            if (TakeText(key)) return true;
            continue;
        }
        const auto held = heldAs_.find(k.keycode);
        if (!down) {
            // A key pressed before the window had the keyboard, or one the
            // method kept, is none of its business.
            if (held == heldAs_.end()) continue;
            key.virtualKey = held->second;
            key.modifiers = ModifiersOf(k.state, key.virtualKey, false);
            key.keySymbol = std::uint32_t(XLookupKeysym(&k, 0));
            heldAs_.erase(held);
            return true;
        }
        StartInputMethod();
        std::string text;
        const KeySym looked = method_->LookUp(k, text);
        key.character = CharacterOf(text);
        const KeySym unshifted = XLookupKeysym(&k, 0);
        key.keySymbol = std::uint32_t(looked);
        key.virtualKey = VirtualKeyOfX(unshifted, looked, key.character != 0, k.keycode);
        key.modifiers = ModifiersOf(k.state, key.virtualKey, true);
        key.repeat = held != heldAs_.end();
        NoteUserTime(k.window, k.time);
        if (key.virtualKey != 0) heldAs_[k.keycode] = key.virtualKey;
        return true;
    }
}

void KeyInput::ForgetHeldKeys() { heldAs_.clear(); }

int KeyInput::Descriptor() const { return ConnectionNumber(own_); }

int KeyInput::SdlDescriptor() const { return ConnectionNumber(sdl_); }

bool KeyInput::ReadyToRead() const {
    return XEventsQueued(own_, QueuedAfterFlush) > 0 || XEventsQueued(sdl_, QueuedAfterFlush) > 0;
}

// The time of the user's last input to the window, which window managers
// weigh against a window that asks for the keyboard; SDL sets it for the
// input it sees, and the keys no longer pass through SDL.  Once in a while
// is enough for that, and more often would keep the window manager busy
// with the property under a burst of keys (and slow to answer the close
// box).
void KeyInput::NoteUserTime(unsigned long window, unsigned long time) {
    constexpr unsigned long kUserTimeStepMs = 200;
    unsigned long& noted = userTime_[window];
    if (time == 0 || (noted != 0 && static_cast<long>(time - noted) < long(kUserTimeStepMs))) return;
    noted = time;
    if (userTimeAtom_ == 0) userTimeAtom_ = XInternAtom(own_, "_NET_WM_USER_TIME", False);
    const long value = long(time);
    XChangeProperty(own_, window, userTimeAtom_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    // Sent now: the window manager weighs it against requests that come on
    // SDL's connection.
    XFlush(own_);
}

std::optional<unsigned long> KeyInput::ClickTimeOf(const SDL_Event& e) {
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type != ButtonPress && x.type != ButtonRelease) return std::nullopt;
    return x.xbutton.time;
}

std::optional<unsigned long> KeyInput::CloseTimeOf(const SDL_Event& e) {
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type != ClientMessage || x.xclient.format != 32) return std::nullopt;
    if (deleteWindowAtom_ == 0) deleteWindowAtom_ = XInternAtom(own_, "WM_DELETE_WINDOW", False);
    if (Atom(x.xclient.data.l[0]) != deleteWindowAtom_ || x.xclient.data.l[1] == 0) return std::nullopt;
    return static_cast<unsigned long>(x.xclient.data.l[1]);
}

#else

std::uint32_t VirtualKeyOfX(unsigned long, unsigned long, bool, unsigned) { return 0; }
std::unique_ptr<KeyInput> KeyInput::Open(SDL_Window*, std::string_view) { return nullptr; }
KeyInput::KeyInput(_XDisplay* own, _XDisplay* sdl, std::string_view) : own_(own), sdl_(sdl) {}
KeyInput::~KeyInput() = default;
unsigned long KeyInput::XWindowOf(SDL_Window*) { return 0; }
void KeyInput::Watch(SDL_Window*) {}
void KeyInput::Forget(SDL_Window*) {}
void KeyInput::SetFocus(SDL_Window*, bool) {}
void KeyInput::StartInputMethod() {}
bool KeyInput::TakeText(KeyEvent&) { return false; }
bool KeyInput::Next(KeyEvent&) { return false; }
void KeyInput::ForgetHeldKeys() {}
int KeyInput::Descriptor() const { return -1; }
int KeyInput::SdlDescriptor() const { return -1; }
bool KeyInput::ReadyToRead() const { return false; }
void KeyInput::NoteUserTime(unsigned long, unsigned long) {}
std::optional<unsigned long> KeyInput::ClickTimeOf(const SDL_Event&) { return std::nullopt; }
std::optional<unsigned long> KeyInput::CloseTimeOf(const SDL_Event&) { return std::nullopt; }

#endif

}  // namespace platform::x11
