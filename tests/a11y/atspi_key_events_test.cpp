// A key as the registry hears of it: the names the windowing system gave go
// through untouched; without them, the X keysym and modifier mask the
// program's own terms stand for.

#include <gtest/gtest.h>

#include <utility>

#include "a11y/KeyWatch.h"
#include "atspi/KeyEvents.h"
#include "platform/hostapi/Message.h"

namespace {

using namespace platform;

// Checks the two steps a key takes on its way to AT-SPI, each against plain values. The first test
// feeds ready-made a11y::KeyEvent values to atspi::XKeyOf and compares keysym, key code and mask;
// the second covers the step before it, where a11y::KeyEventOf turns a platform Message into such
// a KeyEvent. Nothing is shared between the tests, so they can run in any order.
TEST(AtspiKeys, TheSystemsNamesOrWhatTheKeyStandsFor) {
    const struct Case {
        const char* what;
        a11y::KeyEvent key;
        atspi::XKey x;
    } cases[] = {
        {.what = "a character is its own keysym",
         .key = {.virtualKey = VK_A + 23, .character = 'x', .text = "x"},
         .x = {.keySymbol = 'x'}},
        {.what = "a Latin-1 character too",
         .key = {.virtualKey = VK_OEM_1, .character = 0xE9, .text = "\xC3\xA9"},
         .x = {.keySymbol = 0xE9}},
        {.what = "a letter key without its character (released)",
         .key = {.pressed = false, .virtualKey = VK_A + 1},
         .x = {.keySymbol = 'b'}},
        {.what = "the last letter", .key = {.virtualKey = VK_A + 25}, .x = {.keySymbol = 'z'}},
        {.what = "the key after the letters", .key = {.virtualKey = VK_LWIN}, .x = {.keySymbol = 0xFFEB}},
        {.what = "the key before them", .key = {.virtualKey = VK_A - 1}, .x = {.keySymbol = 0}},
        {.what = "a key that types nothing", .key = {.virtualKey = VK_BACK}, .x = {.keySymbol = 0xFF08}},
        {.what = "the number pad", .key = {.virtualKey = VK_NUMPAD0 + 3}, .x = {.keySymbol = 0xFFB3}},
        {.what = "a function key", .key = {.virtualKey = VK_F1 + 4}, .x = {.keySymbol = 0xFFC2}},
        {.what = "no keysym at all", .key = {.virtualKey = 0x07}, .x = {.keySymbol = 0}},
        {.what = "the modifiers as X's mask",
         .key = {.virtualKey = VK_A, .modifiers = kModShift | kModCtrl | kModAlt},
         .x = {.keySymbol = 'a', .state = 1u | 4u | 8u}},
        {.what = "the system's names win, its mask with them",
         .key = {.virtualKey = VK_OEM_7,
                 .modifiers = kModShift,
                 .systemSymbol = 0xFE51,  // a dead acute
                 .systemCode = 48,
                 .systemState = 0x2000},
         .x = {.keySymbol = 0xFE51, .keyCode = 48, .state = 0x2000}},
    };
    for (const Case& c : cases) {
        // The number pad and function rows step through a run of keysyms: VK_NUMPAD0 + 3 gives
        // 0xFFB0 + 3 = 0xFFB3, VK_F1 + 4 gives 0xFFBE + 4 = 0xFFC2. VK_LWIN is VK_A + 26, so it
        // catches a letter range that ends one too late.
        const atspi::XKey x = atspi::XKeyOf(c.key);
        EXPECT_EQ(x.keySymbol, c.x.keySymbol) << c.what;
        EXPECT_EQ(x.keyCode, c.x.keyCode) << c.what;
        // Shift, Ctrl and Alt add up to 1 + 4 + 8 = 13. In the last row the mask must be 0x2000
        // alone, without the Shift bit from modifiers.
        EXPECT_EQ(x.state, c.x.state) << c.what;
    }
}

// What a key message becomes before any protocol sees it.
TEST(AtspiKeys, AKeyMessageKeepsItsTermsAndTypesOnlyOnTheWayDown) {
    Message down = MessageFor(1, WM_KEYDOWN, VK_OEM_1);
    down.character = 0xE9;
    down.modifiers = kModShift;
    down.time = 77;
    // Differs from the character 0xE9 on purpose, so a mix-up of the two fields would show.
    down.keySymbol = 0xC9;
    down.keyCode = 47;
    down.keyState = 1;
    const a11y::KeyEvent pressed = a11y::KeyEventOf(down);
    EXPECT_TRUE(pressed.pressed);
    EXPECT_EQ(pressed.virtualKey, std::uint32_t(VK_OEM_1));
    EXPECT_EQ(pressed.character, 0xE9);
    // The character is one Latin-1 code, the text its UTF-8 form: 0xE9 becomes the two bytes C3
    // A9.
    EXPECT_EQ(pressed.text, "\xC3\xA9");
    EXPECT_EQ(pressed.modifiers, kModShift);
    EXPECT_EQ(pressed.time, 77u);
    EXPECT_EQ(pressed.systemSymbol, 0xC9u);
    EXPECT_EQ(pressed.systemCode, 47);
    EXPECT_EQ(pressed.systemState, 1);

    // The copy still carries character 0xE9, so the empty text below can only come from the key-up
    // code.
    Message up = down;
    up.code = WM_KEYUP;
    EXPECT_FALSE(a11y::KeyEventOf(up).pressed);
    EXPECT_EQ(a11y::KeyEventOf(up).text, "") << "a key-up types nothing";

    // With Alt held a key comes as a system key: down is still down.
    for (const auto& [code, pressed] : {std::pair{WM_SYSKEYDOWN, true}, std::pair{WM_SYSKEYUP, false}}) {
        Message alt = MessageFor(1, code, VK_A + 3);
        alt.modifiers = kModAlt;
        EXPECT_EQ(a11y::KeyEventOf(alt).pressed, pressed) << (pressed ? "system key-down" : "system key-up");
    }

    Message control = MessageFor(1, WM_KEYDOWN, VK_BACK);
    // Backspace arrives with a character of its own, which must be dropped: the table above gets
    // 0xFF08 from VK_BACK when no character is set.
    control.character = 0x08;
    EXPECT_EQ(a11y::KeyEventOf(control).character, 0) << "a control character is no character a key gives";
    EXPECT_EQ(a11y::KeyEventOf(control).text, "");
}

}  // namespace
