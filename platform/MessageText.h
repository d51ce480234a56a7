#pragma once
// Messages in words, for test failures and logs: "WM_KEYDOWN VK_RETURN"
// rather than "256 13".  And typed views of the parameters of key and mouse
// messages, so that code reads m.wParam once, here.

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/Message.h"

namespace platform {

// "WM_KEYDOWN", or the code in hexadecimal when it has no name here.
std::string MessageCodeName(std::uint32_t code);
// "VK_RETURN", "VK_A", "VK_F5", or the key in hexadecimal.
std::string VirtualKeyName(std::uint32_t vk);
// The code and, for key, character and mouse messages, what they carry.
std::string Describe(const Message& m);
// GoogleTest's printer, found by argument lookup: a failed comparison of
// messages shows them in words.
inline void PrintTo(const Message& m, std::ostream* os) { *os << Describe(m); }

struct KeyParams {
    std::uint32_t virtualKey = 0;
    std::uint8_t character = 0;  // key-downs: what the layout gives
    std::uint8_t modifiers = 0;  // ModifierFlag bits
    bool repeat = false;
};
// WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN and WM_SYSKEYUP.
inline KeyParams KeyParamsOf(const Message& m) { return {std::uint32_t(m.wParam), m.character, m.modifiers, m.repeat}; }

// WM_CHAR and WM_SYSCHAR: the character, a single byte.
inline char CharOf(const Message& m) { return char(m.wParam & 0xFF); }

struct MouseParams {
    Point client;
    bool leftHeld = false;
    bool shift = false;
    bool control = false;
};
// WM_MOUSEMOVE, WM_LBUTTONDOWN and WM_LBUTTONUP.
inline MouseParams MouseParamsOf(const Message& m) {
    return {PointFromParam(m.lParam), (m.wParam & MK_LBUTTON) != 0, (m.wParam & MK_SHIFT) != 0,
            (m.wParam & MK_CONTROL) != 0};
}

}  // namespace platform
