// A key message as assistive technology is told it: pressed or released,
// and the keysym and modifier mask a host without names of its own (the
// headless one, Windows) stands for.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "a11y/KeyWatch.h"
#include "platform/Message.h"

namespace {

using namespace platform;

// Checks that a11y::KeyEventOf fills in keysym and modifier mask by itself when the message brings
// none, and leaves them alone when it does. The first test runs a table of messages that carry
// only key, character and modifiers; the second gives one message the host's own values and
// expects those back. Each message is built with MessageFor and then filled in field by field.
TEST(KeyEventOf, KeysWithoutTheHostsNamesGetTheKeysymsTheyStandFor) {
    const struct Case {
        const char* what;
        // The defaults describe a plain key-down without character or modifiers, so a row names
        // only what sets it apart.
        std::uint32_t code = WM_KEYDOWN;
        std::uint32_t vk = 0;
        std::uint8_t character = 0;
        std::uint8_t modifiers = 0;
        bool pressed = true;
        std::uint32_t keySymbol = 0;
        std::uint32_t state = 0;
        std::string text = "";
    } cases[] = {
        {.what = "a letter", .vk = VK_A, .character = 'a', .keySymbol = 'a', .text = "a"},
        {.what = "the last letter", .vk = VK_A + 25, .keySymbol = 'z'},
        {.what = "the key after the letters", .vk = VK_LWIN, .keySymbol = 0xFFEB},
        {.what = "the key before them", .vk = VK_A - 1, .keySymbol = 0},
        {.what = "a digit", .vk = VK_0 + 9, .character = '9', .keySymbol = '9', .text = "9"},
        {.what = "Shift+digit types its own character", .vk = VK_0 + 1, .character = '!', .modifiers = kModShift,
         .keySymbol = '!', .state = 1u << 0, .text = "!"},
        {.what = "a Latin-1 character", .vk = VK_A + 4, .character = 0xE9, .keySymbol = 0xE9, .text = "\xC3\xA9"},
        {.what = "a keypad digit", .vk = VK_NUMPAD0 + 7, .keySymbol = 0xFFB7},
        {.what = "Enter", .vk = VK_RETURN, .character = 13, .keySymbol = 0xFF0D},
        {.what = "Alt down", .code = WM_SYSKEYDOWN, .vk = VK_MENU, .modifiers = kModAlt, .keySymbol = 0xFFE9,
         .state = 1u << 3},
        {.what = "Alt+D down", .code = WM_SYSKEYDOWN, .vk = VK_A + 3, .modifiers = kModAlt, .keySymbol = 'd',
         .state = 1u << 3},
        {.what = "Alt+D up", .code = WM_SYSKEYUP, .vk = VK_A + 3, .modifiers = kModAlt, .pressed = false,
         .keySymbol = 'd', .state = 1u << 3},
        {.what = "a release types nothing", .code = WM_KEYUP, .vk = VK_A, .character = 'a', .pressed = false,
         .keySymbol = 'a'},
        {.what = "Ctrl+C", .vk = VK_A + 2, .modifiers = kModCtrl, .keySymbol = 'c', .state = 1u << 2},
    };
    for (const Case& c : cases) {
        Message m = MessageFor(1, c.code, c.vk);
        m.character = c.character;
        m.modifiers = c.modifiers;
        const a11y::KeyEvent e = a11y::KeyEventOf(m);
        EXPECT_EQ(e.pressed, c.pressed) << c.what;
        // A printable character goes before the key: VK_0 + 1 with '!' gives '!', not '1'. Enter's
        // character 13 is a control code, so its keysym comes from the key, 0xFF0D.
        EXPECT_EQ(e.keySymbol, c.keySymbol) << c.what;
        EXPECT_EQ(e.state, c.state) << c.what;
        // A released 'a' keeps its keysym but has no text.
        EXPECT_EQ(e.text, c.text) << c.what;
    }
}

TEST(KeyEventOf, TheHostsOwnNamesAreTakenAsTheyCame) {
    Message m = MessageFor(1, WM_KEYDOWN, VK_A);
    m.character = 'a';
    // Derived from these fields, the keysym would be 'a' and the mask 1. The expected 0x41 and
    // 0x11 differ from both, so they can only be the host's.
    m.modifiers = kModShift;
    m.keySymbol = 0x41;
    m.keyCode = 38;
    m.keyState = 0x11;  // Shift and NumLock
    const a11y::KeyEvent e = a11y::KeyEventOf(m);
    EXPECT_EQ(e.keySymbol, 0x41u);
    EXPECT_EQ(e.keyCode, 38);
    EXPECT_EQ(e.state, 0x11u);
}

}  // namespace
