#pragma once
// What a form is sent, as small typed values: keys, characters, the mouse,
// the window's own events and the paint request.  The hosts post the classic
// Message record, and the hook sees it as posted; the loop reads each
// record's parameters once, here, and dispatches the typed value.

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/hostapi/Message.h"
#include "platform/gfx/Geometry.h"

namespace platform {

// WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN and WM_SYSKEYUP.
struct KeyMessage {
    bool down = true;
    std::uint32_t virtualKey = 0;
    std::uint8_t character = 0;  // key-downs: what the keyboard layout gives (0: none)
    std::uint8_t modifiers = 0;  // ModifierFlag bits, as the host saw them
    bool repeat = false;
    bool system = false;  // a system key: typed with Alt held
    friend bool operator==(const KeyMessage&, const KeyMessage&) = default;
};

// WM_CHAR and WM_SYSCHAR: a single-byte character.
struct CharMessage {
    char character = 0;
    bool system = false;  // typed with Alt held
    friend bool operator==(const CharMessage&, const CharMessage&) = default;
};

enum class MouseAction { Move, Press, Release };
enum class MouseButton { Left, Middle };

// WM_MOUSEMOVE, WM_LBUTTONDOWN and WM_LBUTTONUP (the left button), and
// WM_MBUTTONDOWN and WM_MBUTTONUP (the middle one).
struct MouseMessage {
    MouseAction action = MouseAction::Move;
    Point client;  // in the window's client area
    bool leftHeld = false;
    bool shift = false;
    bool control = false;
    MouseButton button = MouseButton::Left;  // the one pressed or released
    friend bool operator==(const MouseMessage&, const MouseMessage&) = default;
};

enum class WindowEvent {
    Activated,       // WM_ACTIVATE, the window gained the activation
    Deactivated,     // WM_ACTIVATE, it lost it
    CloseRequested,  // WM_CLOSE: the close box, Alt+F4, the task list's Close
    Resized,         // WM_SIZE: the client area has a new size
    CancelMode,      // WM_CANCELMODE: a mouse capture ends
};

struct WindowMessage {
    WindowEvent event = WindowEvent::CloseRequested;
    Size client;  // Resized only
    friend bool operator==(const WindowMessage&, const WindowMessage&) = default;
};

// WM_PAINT: the whole window is to be painted again.
struct PaintMessage {
    friend bool operator==(const PaintMessage&, const PaintMessage&) = default;
};

using FormMessage = std::variant<KeyMessage, CharMessage, MouseMessage, WindowMessage, PaintMessage>;

// The typed value of a message a form handles; none for the application's
// own messages (quit, end of session, settings changed) and unknown codes.
std::optional<FormMessage> FormMessageOf(const Message& m);
std::optional<KeyMessage> KeyMessageOf(const Message& m);
std::optional<CharMessage> CharMessageOf(const Message& m);
std::optional<MouseMessage> MouseMessageOf(const Message& m);

}  // namespace platform
