#pragma once
// The keyboard of SDL's windows on X11, read on a display connection of the
// host's own instead of through SDL.  SDL 2.26 scans its whole event queue
// for every key released (to tell auto-repeat apart), so a burst of tens of
// thousands of keys (automation, a remote desktop, a stuck key repeater)
// took minutes to drain while the windows answered nothing.  Here every key
// costs the same, the connection is read only when what was read is used
// up, and the window events stay on SDL's connection, where the close box
// and the rest are answered however many keys wait.
//
// Keys are translated with the same rules as the SDL key map: the virtual
// key of what the key gives unshifted, the keypad by NumLock, a key with no
// code of its own by its place on a US keyboard.  The characters come from
// the X input method on this connection (X11InputMethod: dead keys, compose
// sequences, an input-method server such as ibus or fcitx), one input
// context to a watched window, its focus the one SDL reports: every event is
// filtered by the method before it is looked at, and what the method commits
// with no key of its own comes as characters on their own.  A character
// outside Latin-1 is none, as on the rest of the host.  The method opens
// after the first frame (it parses the Compose table), or at the first key
// if that comes sooner.  Auto-repeat comes as repeated key-downs marked as
// such, and one key-up.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Window;
union SDL_Event;
struct _XDisplay;

namespace platform::x11 {

class X11InputMethod;

struct KeyEvent {
    unsigned long window = 0;  // the X window the key went to
    bool down = false;
    bool repeat = false;
    std::uint32_t virtualKey = 0;  // 0: a key that means nothing here, or text alone
    std::uint8_t character = 0;    // 0: none
    std::uint8_t modifiers = 0;    // kModShift, kModCtrl, kModAlt held
    unsigned long time = 0;        // the server's, in milliseconds
    // The server's own names of the key: keysym, keycode, modifier mask.
    std::uint32_t keySymbol = 0;
    std::uint16_t keyCode = 0;
    std::uint16_t keyState = 0;
};

// Which classic virtual key an X key is: `unshifted` is the keysym of the
// key's first level, `looked` what the lookup gave with the modifiers held
// (for the keypad), `keycode` the key's number (its place, for a key whose
// symbol has no code of its own; evdev numbering).
std::uint32_t VirtualKeyOfX(unsigned long unshifted, unsigned long looked, bool gaveText, unsigned keycode);

class KeyInput {
public:
    // For the windows of SDL's display, when `window` is an X11 one: null on
    // Wayland and elsewhere, or when no second connection can be opened.
    // `appName` names the program to the input method.
    static std::unique_ptr<KeyInput> Open(SDL_Window* window, std::string_view appName);
    ~KeyInput();
    KeyInput(const KeyInput&) = delete;
    KeyInput& operator=(const KeyInput&) = delete;

    // Moves the window's keys from SDL's connection to this one.
    void Watch(SDL_Window* window);
    // Before the window is destroyed or kept hidden for later: its input context goes.
    void Forget(SDL_Window* window);
    // The window gained or lost the keyboard focus (as SDL saw it).
    void SetFocus(SDL_Window* window, bool focused);
    // Opens the input method, once; until then keys type what the layout gives.
    void StartInputMethod();
    // The X window of an SDL window (0 when none), to tell keys' targets.
    static unsigned long XWindowOf(SDL_Window* window);

    // The next key that is there to read, without waiting; false when none.
    bool Next(KeyEvent& key);
    // The keyboard went elsewhere: keys held now are released out of sight.
    void ForgetHeldKeys();

    // The server's time of the mouse click an SDL window-manager event
    // carries (SDL_SYSWMEVENT, when enabled), to order it among the keys.
    static std::optional<unsigned long> ClickTimeOf(const SDL_Event& e);
    // The server's time of a window manager's close request (its click on a
    // title bar's close box) that such an event carries.
    std::optional<unsigned long> CloseTimeOf(const SDL_Event& e);

    // What a host waits on before it sleeps: this connection and SDL's.
    // Before it does, ReadyToRead() sends what either has to send and says
    // whether either has events already: a connection reads what has come
    // while it writes, and that no longer wakes a wait on its descriptor.
    int Descriptor() const;
    int SdlDescriptor() const;
    bool ReadyToRead() const;

private:
    KeyInput(_XDisplay* own, _XDisplay* sdl, std::string_view appName);
    void NoteUserTime(unsigned long window, unsigned long time);
    bool TakeText(KeyEvent& key);
    _XDisplay* own_;
    _XDisplay* sdl_;
    std::unique_ptr<X11InputMethod> method_;
    bool methodStarted_ = false;
    unsigned long focused_ = 0;  // the X window with the keyboard focus, 0 when none
    // Text the method committed, handed out one character at a time, with
    // the key event it came in (its window, time and modifiers).
    std::vector<std::uint8_t> text_;
    std::size_t textAt_ = 0;
    KeyEvent textKey_;
    // The virtual key each held key went down as, by X key number.
    std::unordered_map<unsigned, std::uint32_t> heldAs_;
    // The last user time given to each window (_NET_WM_USER_TIME).
    std::unordered_map<unsigned long, unsigned long> userTime_;
    unsigned long userTimeAtom_ = 0;
    unsigned long deleteWindowAtom_ = 0;
};

}  // namespace platform::x11
