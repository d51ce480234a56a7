/*
 * Turns a posted Message record into the typed value a form receives. FormMessageOf tries the key,
 * character and mouse readers in turn, then handles the window's own codes itself. The readers
 * accept separate sets of codes, so at most one of them answers, and an empty result means the
 * code is not one for a form.
 */
#include "platform/forms/FormMessage.h"

namespace platform {

std::optional<KeyMessage> KeyMessageOf(const Message& m) {
    const bool down = m.code == WM_KEYDOWN || m.code == WM_SYSKEYDOWN;
    const bool system = m.code == WM_SYSKEYDOWN || m.code == WM_SYSKEYUP;
    // The two flags cover three of the four key codes; WM_KEYUP sets neither and has to be tested
    // by itself.
    if (!down && !system && m.code != WM_KEYUP) return std::nullopt;
    return KeyMessage{down, std::uint32_t(m.wParam), m.character, m.modifiers, m.repeat, system};
}

std::optional<CharMessage> CharMessageOf(const Message& m) {
    if (m.code != WM_CHAR && m.code != WM_SYSCHAR) return std::nullopt;
    // Only the low byte is kept: a wParam of 0x141 gives 0x41.
    return CharMessage{char(m.wParam & 0xFF), m.code == WM_SYSCHAR};
}

std::optional<MouseMessage> MouseMessageOf(const Message& m) {
    // Has no initial value: each case that reaches the return must set it, and the default leaves
    // the function.
    MouseAction action;
    MouseButton button = MouseButton::Left;
    switch (m.code) {
        case WM_MOUSEMOVE: action = MouseAction::Move; break;
        case WM_LBUTTONDOWN: action = MouseAction::Press; break;
        case WM_LBUTTONUP: action = MouseAction::Release; break;
        case WM_MBUTTONDOWN: action = MouseAction::Press, button = MouseButton::Middle; break;
        case WM_MBUTTONUP: action = MouseAction::Release, button = MouseButton::Middle; break;
        default: return std::nullopt;
    }
    return MouseMessage{action,
                        PointFromParam(m.lParam),
                        (m.wParam & MK_LBUTTON) != 0,
                        (m.wParam & MK_SHIFT) != 0,
                        (m.wParam & MK_CONTROL) != 0,
                        button};
}

std::optional<FormMessage> FormMessageOf(const Message& m) {
    if (auto key = KeyMessageOf(m)) return *key;
    if (auto ch = CharMessageOf(m)) return *ch;
    if (auto mouse = MouseMessageOf(m)) return *mouse;
    switch (m.code) {
        case WM_ACTIVATE: return WindowMessage{m.wParam != 0 ? WindowEvent::Activated : WindowEvent::Deactivated, {}};
        case WM_CLOSE: return WindowMessage{WindowEvent::CloseRequested, {}};
        case WM_SIZE: {
            // The new size is packed in lParam as a mouse point is, with the width as x and the
            // height as y.
            const Point s = PointFromParam(m.lParam);
            return WindowMessage{WindowEvent::Resized, {s.x, s.y}};
        }
        case WM_CANCELMODE: return WindowMessage{WindowEvent::CancelMode, {}};
        case WM_PAINT: return PaintMessage{};
        default: return std::nullopt;
    }
}

}  // namespace platform
