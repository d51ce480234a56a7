// The X11 key map: which virtual key a key is from its keysyms, the keypad's
// two faces by NumLock, keys named by their place, and the character a key
// types as the message's one byte.

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include "platform/hostapi/Message.h"
#include "platform/host/x11/X11KeyMap.h"

namespace {

using namespace platform;
using platform::x11::CharacterOf;
using platform::x11::CharactersOf;
using platform::x11::VirtualKeyOf;
using platform::x11::VirtualKeyOfPosition;

TEST(X11KeyMap, KeysBecomeTheVirtualKeysOfWhatTheyTypeUnshifted) {
    struct Case {
        unsigned long base, looked;
        std::uint32_t position, vk;
    };
    const Case cases[] = {
        {XK_a, XK_A, 0, VK_A},  // Shift held: still the A key
        {XK_z, XK_z, 0, VK_A + 25},
        {XK_q, XK_q, 'A', VK_A + 16},  // AZERTY: the key where QWERTY has A types q
        {XK_0, XK_parenright, 0, VK_0},
        {XK_9, XK_9, 0, VK_0 + 9},
        {XK_F1, XK_F1, 0, VK_F1},
        {XK_F13, XK_F13, 0, VK_F1 + 12},
        {XK_Return, XK_Return, 0, VK_RETURN},
        {XK_BackSpace, XK_BackSpace, 0, VK_BACK},
        {XK_Escape, XK_Escape, 0, VK_ESCAPE},
        {XK_Tab, XK_ISO_Left_Tab, 0, VK_TAB},  // Shift+Tab
        {XK_Left, XK_Left, 0, VK_LEFT},
        {XK_Alt_L, XK_Meta_L, 0, VK_MENU},
        {XK_ISO_Level3_Shift, XK_ISO_Level3_Shift, 0, VK_MENU},  // AltGr
        {XK_Control_R, XK_Control_R, 0, VK_CONTROL},
        {XK_Shift_L, XK_Shift_L, 0, VK_SHIFT},
        {XK_equal, XK_plus, 0, VK_OEM_PLUS},  // Shift+=
        {XK_period, XK_period, 0, VK_OEM_PERIOD},
        {XK_slash, XK_question, 0, VK_OEM_2},
        {XK_eacute, XK_2, '2', VK_0 + 2},  // French: no code of its own, named by its place
        {XK_Cyrillic_ef, XK_Cyrillic_ef, 'A', VK_A},
        {XK_dead_circumflex, XK_dead_circumflex, VK_OEM_4, VK_OEM_4},
        {XK_eacute, XK_eacute, 0, 0},  // and without a known place, nothing
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyOf(c.base, c.looked, c.position), c.vk) << std::hex << c.base;
}

// The keypad's first level is its cursor face; the lookup with the
// modifiers held says which face the press had (NumLock, inverted by Shift).
TEST(X11KeyMap, KeypadKeysAreDigitsWithNumLockAndCursorKeysWithout) {
    struct Case {
        unsigned long base, looked;
        std::uint32_t vk;
    };
    const Case cases[] = {
        {XK_KP_End, XK_KP_1, VK_NUMPAD0 + 1},          {XK_KP_End, XK_KP_End, VK_END},
        {XK_KP_Insert, XK_KP_0, VK_NUMPAD0},           {XK_KP_Insert, XK_KP_Insert, VK_INSERT},
        {XK_KP_Begin, XK_KP_5, VK_NUMPAD0 + 5},        {XK_KP_Begin, XK_KP_Begin, VK_CLEAR},
        {XK_KP_Prior, XK_KP_9, VK_NUMPAD0 + 9},        {XK_KP_Prior, XK_KP_Prior, VK_PRIOR},
        {XK_KP_Delete, XK_KP_Decimal, VK_DECIMAL},     {XK_KP_Delete, XK_KP_Delete, VK_DELETE},
        {XK_KP_Delete, XK_KP_Separator, VK_DECIMAL},  // a keypad with the comma
        {XK_KP_Enter, XK_KP_Enter, VK_RETURN},         {XK_KP_Add, XK_KP_Add, VK_ADD},
        {XK_KP_Subtract, XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Multiply, XK_KP_Multiply, VK_MULTIPLY},
        {XK_KP_Divide, XK_KP_Divide, VK_DIVIDE},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyOf(c.base, c.looked, 0), c.vk) << std::hex << c.looked;
}

TEST(X11KeyMap, PlacesOnAUsKeyboardByTheirXkbNames) {
    struct Case {
        const char* name;
        std::uint32_t vk;
    };
    const Case cases[] = {
        {"AE01", '1'},
        {"AE09", '9'},
        {"AE10", '0'},
        {"AE11", VK_OEM_MINUS},
        {"AE12", VK_OEM_PLUS},
        {"AD01", 'Q'},
        {"AD10", 'P'},
        {"AD11", VK_OEM_4},
        {"AD12", VK_OEM_6},
        {"AC01", 'A'},
        {"AC09", 'L'},
        {"AC10", VK_OEM_1},
        {"AC11", VK_OEM_7},
        {"AB01", 'Z'},
        {"AB07", 'M'},
        {"AB08", VK_OEM_COMMA},
        {"AB09", VK_OEM_PERIOD},
        {"AB10", VK_OEM_2},
        {"TLDE", VK_OEM_3},
        {"BKSL", VK_OEM_5},
        {"LSGT", VK_OEM_102},
        {"AE13", 0},
        {"AC00", 0},
        {"AB11", 0},
        {"RTRN", 0},
        {"FK01", 0},
        {"", 0},
        {"AE1", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyOfPosition(c.name), c.vk) << c.name;
}

TEST(X11KeyMap, TheCharacterIsTheFirstOfTheTextWhenLatin1AndNoControlCharacter) {
    struct Case {
        const char* utf8;
        std::uint8_t ch;
    };
    const Case cases[] = {
        {"a", 'a'},
        {"+", '+'},
        {"\xC3\xA9", 0xE9},   // é
        {"\xC2\xA0", 0xA0},   // no-break space, the first of Latin-1's upper half
        {"\xC3\xBF", 0xFF},   // ÿ, the last
        {"\xE2\x82\xAC", 0},  // €: not Latin-1
        {"\xC3", 0},          // cut short
        {"\x08", 0},
        {"\r", 0},
        {"\x1B", 0},
        {"\x7F", 0},
        {"\xC2\x85", 0},  // control characters
        {"", 0},
        {"ab", 'a'},
    };
    for (const Case& c : cases) EXPECT_EQ(CharacterOf(c.utf8), c.ch) << c.utf8;
}

TEST(X11KeyMap, CommittedTextIsEachOfItsLatin1Characters) {
    struct Case {
        const char* utf8;
        std::vector<std::uint8_t> characters;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {'a'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},  // été
        {"1\xE2\x82\xAC"
         "2",
         {'1', '2'}},  // € is none, and does not swallow what follows
        {"\xF0\x9F\x98\x80"
         "x",
         {'x'}},               // four bytes
        {"a\rb", {'a', 'b'}},  // a control character is none
    };
    for (const Case& c : cases) EXPECT_EQ(CharactersOf(c.utf8), c.characters) << c.utf8;
}

}  // namespace
