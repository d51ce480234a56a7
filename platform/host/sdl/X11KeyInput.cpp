#include "platform/host/sdl/X11KeyInput.h"

#include <SDL.h>

#include "platform/Message.h"

#ifdef CALC_HAVE_X11
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#endif

namespace platform::x11 {

#ifdef CALC_HAVE_X11
namespace {

// Punctuation named by what the key gives unshifted on a US layout, which is
// what the classic OEM codes mean.
std::uint32_t PunctuationKey(KeySym sym) {
    switch (sym) {
        case XK_equal: return VK_OEM_PLUS;
        case XK_comma: return VK_OEM_COMMA;
        case XK_minus: return VK_OEM_MINUS;
        case XK_period: return VK_OEM_PERIOD;
        case XK_slash: return VK_OEM_2;
        case XK_semicolon: return VK_OEM_1;
        case XK_grave: return VK_OEM_3;
        case XK_bracketleft: return VK_OEM_4;
        case XK_backslash: return VK_OEM_5;
        case XK_bracketright: return VK_OEM_6;
        case XK_apostrophe: return VK_OEM_7;
        default: return 0;
    }
}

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

// Keypad 0..9 and the point, as digits and as the cursor keys they are with
// NumLock off; known by either of their symbols.
std::uint32_t KeypadDigitKey(KeySym sym, bool gaveText) {
    struct Key {
        KeySym digitSym;
        KeySym navigationSym;
        std::uint32_t digit;
        std::uint32_t navigation;
    };
    static constexpr Key kKeys[] = {
        {XK_KP_0, XK_KP_Insert, VK_NUMPAD0 + 0, VK_INSERT}, {XK_KP_1, XK_KP_End, VK_NUMPAD0 + 1, VK_END},
        {XK_KP_2, XK_KP_Down, VK_NUMPAD0 + 2, VK_DOWN},     {XK_KP_3, XK_KP_Next, VK_NUMPAD0 + 3, VK_NEXT},
        {XK_KP_4, XK_KP_Left, VK_NUMPAD0 + 4, VK_LEFT},     {XK_KP_5, XK_KP_Begin, VK_NUMPAD0 + 5, VK_CLEAR},
        {XK_KP_6, XK_KP_Right, VK_NUMPAD0 + 6, VK_RIGHT},   {XK_KP_7, XK_KP_Home, VK_NUMPAD0 + 7, VK_HOME},
        {XK_KP_8, XK_KP_Up, VK_NUMPAD0 + 8, VK_UP},         {XK_KP_9, XK_KP_Prior, VK_NUMPAD0 + 9, VK_PRIOR},
        {XK_KP_Decimal, XK_KP_Delete, VK_DECIMAL, VK_DELETE},
    };
    for (const Key& k : kKeys) {
        if (k.digitSym == sym || k.navigationSym == sym) return gaveText ? k.digit : k.navigation;
    }
    return 0;
}

std::uint32_t SpecialKey(KeySym sym) {
    switch (sym) {
        case XK_BackSpace: return VK_BACK;
        case XK_Tab:
        case XK_ISO_Left_Tab: return VK_TAB;
        case XK_Return:
        case XK_KP_Enter: return VK_RETURN;
        case XK_Escape: return VK_ESCAPE;
        case XK_space: return VK_SPACE;
        case XK_Delete: return VK_DELETE;
        case XK_Insert: return VK_INSERT;
        case XK_Home: return VK_HOME;
        case XK_End: return VK_END;
        case XK_Prior: return VK_PRIOR;
        case XK_Next: return VK_NEXT;
        case XK_Left: return VK_LEFT;
        case XK_Up: return VK_UP;
        case XK_Right: return VK_RIGHT;
        case XK_Down: return VK_DOWN;
        case XK_Shift_L:
        case XK_Shift_R: return VK_SHIFT;
        case XK_Control_L:
        case XK_Control_R: return VK_CONTROL;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R:
        case XK_ISO_Level3_Shift: return VK_MENU;
        case XK_Super_L: return VK_LWIN;
        case XK_Super_R: return VK_RWIN;
        case XK_Menu: return VK_APPS;
        case XK_KP_Add: return VK_ADD;
        case XK_KP_Subtract: return VK_SUBTRACT;
        case XK_KP_Multiply: return VK_MULTIPLY;
        case XK_KP_Divide: return VK_DIVIDE;
        case XK_Caps_Lock: return VK_CAPITAL;
        case XK_Num_Lock: return VK_NUMLOCK;
        case XK_Scroll_Lock: return VK_SCROLL;
        case XK_Pause: return VK_PAUSE;
        case XK_Print: return VK_SNAPSHOT;
        case XK_Clear: return VK_CLEAR;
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

std::uint32_t VirtualKeyOfX(unsigned long unshifted, unsigned long looked, bool gaveText, unsigned keycode) {
    const KeySym sym = unshifted;
    if (sym >= XK_a && sym <= XK_z) return VK_A + std::uint32_t(sym - XK_a);
    if (sym >= XK_A && sym <= XK_Z) return VK_A + std::uint32_t(sym - XK_A);
    if (sym >= XK_0 && sym <= XK_9) return VK_0 + std::uint32_t(sym - XK_0);
    if (sym >= XK_F1 && sym <= XK_F24) return VK_F1 + std::uint32_t(sym - XK_F1);
    // The keypad by what the lookup gave: its level depends on NumLock.
    if (const std::uint32_t k = KeypadDigitKey(looked, gaveText)) return k;
    if (const std::uint32_t k = KeypadDigitKey(sym, gaveText)) return k;
    if (const std::uint32_t k = PunctuationKey(sym)) return k;
    if (const std::uint32_t k = SpecialKey(sym)) return k;
    return KeyByPosition(keycode);
}

std::unique_ptr<KeyInput> KeyInput::Open(SDL_Window* window) {
    const WindowInfo sdl = InfoOf(window);
    if (!sdl.display) return nullptr;
    Display* own = XOpenDisplay(DisplayString(sdl.display));
    if (!own) return nullptr;
    // Held keys repeat as key presses alone, so every release is a real one.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(own, True, &supported);
    return std::unique_ptr<KeyInput>(new KeyInput(own, sdl.display));
}

KeyInput::KeyInput(_XDisplay* own, _XDisplay* sdl) : own_(own), sdl_(sdl) {}

KeyInput::~KeyInput() { XCloseDisplay(own_); }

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
    XFlush(own_);
    XFlush(sdl_);
}

bool KeyInput::Next(KeyEvent& key) {
    for (;;) {
        // Read only once what was read is used up: the server, not this
        // process, keeps a backlog, and each call costs the same.
        if (XEventsQueued(own_, QueuedAlready) == 0 && XEventsQueued(own_, QueuedAfterReading) == 0) return false;
        XEvent e;
        XNextEvent(own_, &e);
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
        const auto held = heldAs_.find(k.keycode);
        if (!down) {
            // A key pressed before the window had the keyboard is none of its business.
            if (held == heldAs_.end()) continue;
            key.virtualKey = held->second;
            key.modifiers = ModifiersOf(k.state, key.virtualKey, false);
            heldAs_.erase(held);
            return true;
        }
        char text[8] = {};
        KeySym looked = NoSymbol;
        const int length = XLookupString(&k, text, sizeof text, &looked, nullptr);
        const auto first = static_cast<unsigned char>(text[0]);
        // The control characters the translation step makes itself, from the key.
        if (length >= 1 && first >= 0x20 && first != 0x7F) key.character = first;
        const KeySym unshifted = XLookupKeysym(&k, 0);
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

#else

std::uint32_t VirtualKeyOfX(unsigned long, unsigned long, bool, unsigned) { return 0; }
std::unique_ptr<KeyInput> KeyInput::Open(SDL_Window*) { return nullptr; }
KeyInput::KeyInput(_XDisplay* own, _XDisplay* sdl) : own_(own), sdl_(sdl) {}
KeyInput::~KeyInput() = default;
unsigned long KeyInput::XWindowOf(SDL_Window*) { return 0; }
void KeyInput::Watch(SDL_Window*) {}
bool KeyInput::Next(KeyEvent&) { return false; }
void KeyInput::ForgetHeldKeys() {}
int KeyInput::Descriptor() const { return -1; }
int KeyInput::SdlDescriptor() const { return -1; }
bool KeyInput::ReadyToRead() const { return false; }
void KeyInput::NoteUserTime(unsigned long, unsigned long) {}
std::optional<unsigned long> KeyInput::ClickTimeOf(const SDL_Event&) { return std::nullopt; }

#endif

}  // namespace platform::x11
