#pragma once
// Messages: what the hosts post and the application's loop takes, hooks,
// translates and dispatches.  Codes and virtual-key numbers are the classic ones.

#include <cstdint>

#include "platform/gfx/Geometry.h"

namespace platform {

// Windows are addressed by handle; a handle of a destroyed window resolves to nothing.
using WindowHandle = std::uint32_t;
inline constexpr WindowHandle kNoWindow = 0;

enum MessageCode : std::uint32_t {
    WM_NULL = 0x0000,
    WM_SIZE = 0x0005,      // the client area was resized; lParam: width | height << 16
    WM_ACTIVATE = 0x0006,  // wParam: 1 activated, 0 deactivated
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,  // the close box, Alt+F4, the task list's Close
    WM_QUIT = 0x0012,
    WM_ENDSESSION = 0x0016,     // log-off or system shutdown
    WM_SETTINGCHANGE = 0x001A,  // regional settings changed
    WM_CANCELMODE = 0x001F,
    WM_KEYDOWN = 0x0100,  // wParam: virtual key
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,        // wParam: the character (single byte)
    WM_SYSKEYDOWN = 0x0104,  // a key-down while Alt is held
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,    // a character typed while Alt is held
    WM_MOUSEMOVE = 0x0200,  // lParam: client x | y << 16; wParam: MK_* flags
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_MBUTTONDOWN = 0x0207,  // the middle button; parameters as the left one's
    WM_MBUTTONUP = 0x0208,
    // The platform's own, beyond the classic codes: a selection's text that
    // was asked for is ready (wParam: the request; Host::TakeSelectionText).
    WM_SELECTIONTEXT = 0x0401,
};

inline constexpr bool IsKeyboardMessage(std::uint32_t code) { return code >= WM_KEYDOWN && code <= WM_SYSCHAR; }
inline constexpr bool IsMouseMessage(std::uint32_t code) { return code >= WM_MOUSEMOVE && code <= WM_MBUTTONUP; }

enum MouseKeyFlag : std::uint32_t { MK_LBUTTON = 0x0001, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008, MK_MBUTTON = 0x0010 };

enum VirtualKey : std::uint32_t {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,  // Alt
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_0 = 0x30,        // '0'..'9' are 0x30..0x39
    VK_A = 0x41,        // 'A'..'Z' are 0x41..0x5A
    VK_NUMPAD0 = 0x60,  // ..VK_NUMPAD9 = 0x69
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SEPARATOR = 0x6C,  // the number pad's separator key (a second decimal key on some keyboards)
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,  // ..VK_F24 = 0x87
    VK_OEM_PLUS = 0xBB,
    VK_OEM_COMMA = 0xBC,
    VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF,  // '/' on US layouts
    // Keys a real keyboard has beyond those the program looks at.
    VK_CLEAR = 0x0C,  // keypad 5 with NumLock off
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,   // Caps Lock
    VK_SNAPSHOT = 0x2C,  // Print Screen
    VK_LWIN = 0x5B,
    VK_RWIN = 0x5C,
    VK_APPS = 0x5D,  // the context-menu key
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
    VK_OEM_1 = 0xBA,    // ';' on US layouts
    VK_OEM_3 = 0xC0,    // '`'
    VK_OEM_4 = 0xDB,    // '['
    VK_OEM_5 = 0xDC,    // backslash
    VK_OEM_6 = 0xDD,    // ']'
    VK_OEM_7 = 0xDE,    // apostrophe
    VK_OEM_102 = 0xE2,  // the extra key beside left Shift on ISO keyboards
};

// Modifier keys held when the message was made.
enum ModifierFlag : std::uint8_t { kModShift = 1, kModCtrl = 2, kModAlt = 4 };

struct Message {
    WindowHandle target = kNoWindow;
    std::uint32_t code = WM_NULL;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    std::uint32_t time = 0;  // milliseconds
    Point cursor;            // screen position of the pointer

    // Key-downs only, for the translation step: the character the keyboard
    // layout gives for this key (0 when none), the modifiers held, and
    // whether this is an auto-repeat.
    std::uint8_t character = 0;
    std::uint8_t modifiers = 0;
    bool repeat = false;
    // Key-downs and key-ups, for what watches the keyboard beside the program
    // (an assistive technology): the windowing system's own names of the key,
    // its X keysym and keycode and the modifier mask it came with; 0 where
    // the host has none.
    std::uint32_t keySymbol = 0;
    std::uint16_t keyCode = 0;
    std::uint16_t keyState = 0;
    // Seen by the loop's key filter already, on its way back into the queue.
    bool filtered = false;

    friend bool operator==(const Message&, const Message&) = default;
};

// A message with no more than a code and its first parameter.
inline Message MessageFor(WindowHandle target, std::uint32_t code, std::uint64_t wParam = 0) {
    Message m;
    m.target = target;
    m.code = code;
    m.wParam = wParam;
    return m;
}

inline constexpr std::int64_t MakePointParam(int x, int y) {
    return std::int64_t((std::uint32_t(std::uint16_t(x))) | (std::uint32_t(std::uint16_t(y)) << 16));
}
inline constexpr Point PointFromParam(std::int64_t lParam) {
    return {std::int16_t(lParam & 0xFFFF), std::int16_t((lParam >> 16) & 0xFFFF)};
}

// The classic key-message lParam a host gives: repeat count 1, bit 29 while
// Alt is held, bit 30 when the key was already down, bit 31 on release.
inline constexpr std::int64_t MakeKeyParam(bool down, bool repeat, bool alt) {
    std::int64_t p = 1;
    if (alt) p |= std::int64_t(1) << 29;
    if (repeat || !down) p |= std::int64_t(1) << 30;
    if (!down) p |= std::int64_t(1) << 31;
    return p;
}

}  // namespace platform
