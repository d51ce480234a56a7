#pragma once
// A Wayland seat's keyboard as libxkbcommon reads it: the key map the
// compositor sends, the modifiers it announces, and the compose table of
// the user's locale (dead keys and compose sequences, as libX11 has them).
// Keycodes are xkbcommon's (evdev + 8, the X server's own).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace platform::wayland {

// What a key press or release means.
struct KeyMeaning {
    std::uint32_t looked = 0;  // the keysym with the modifiers held (0: none)
    std::uint32_t base = 0;    // the keysym on the layout's first level, unshifted
    std::string name;          // the key's place, XKB's name ("AC01")
    std::string text;          // UTF-8 typed by it, or the compose sequence it completes
    bool composing = false;    // taken by a compose sequence, which it does not end yet
    bool composed = false;     // ends a compose sequence: `text` is the sequence's
    bool repeats = false;      // the key map lets it repeat
    std::uint16_t xState = 0;  // the modifiers as an X key event's state
};

class XkbKeyboard {
public:
    // From the key map's text as the compositor sent it; null when it cannot be read.
    static std::unique_ptr<XkbKeyboard> FromKeymap(std::string_view keymap);
    // From the rules' names ("us", "de" with "nodeadkeys", "compose:ralt"), for tests.
    static std::unique_ptr<XkbKeyboard> FromNames(const char* layout, const char* variant = "",
                                                  const char* options = "");
    ~XkbKeyboard();
    XkbKeyboard(const XkbKeyboard&) = delete;
    XkbKeyboard& operator=(const XkbKeyboard&) = delete;

    // The compose table of the locale (LC_ALL, LC_CTYPE, LANG, else "C"):
    // read when first needed, or now, before the first key waits for it.
    void LoadCompose();
    void SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    // For a key going down, the compose sequence moves on (the rule after a
    // dead key is the X11 host's: see XkbKeyboard.cpp).
    KeyMeaning Press(std::uint32_t keycode);
    KeyMeaning Release(std::uint32_t keycode) const;
    // Whether the held modifiers include these, by XKB's names ("Shift", "Control", "Mod1").
    bool Active(const char* modifier) const;

private:
    XkbKeyboard(xkb_context* context, xkb_keymap* keymap);
    KeyMeaning Meaning(std::uint32_t keycode) const;

    xkb_context* context_;
    xkb_keymap* keymap_;
    xkb_state* state_;
    bool composeLoaded_ = false;
    bool deadPending_ = false;  // a dead key began the sequence under way
    xkb_compose_table* composeTable_ = nullptr;
    xkb_compose_state* compose_ = nullptr;
};

}  // namespace platform::wayland
