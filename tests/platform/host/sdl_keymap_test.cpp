// The SDL key map: which virtual key an SDL key is, the keypad's two faces,
// keys named by position, and the Latin-1 character of a text input.

#include <gtest/gtest.h>

#include "platform/hostapi/Message.h"
#include "platform/host/sdl/SdlKeyMap.h"

namespace {

using namespace platform;

SDL_Keysym Key(SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Keysym k{};
    k.sym = sym;
    k.scancode = scancode;
    return k;
}

TEST(SdlKeyMap, KeysBecomeTheirVirtualKeys) {
    struct Case {
        SDL_Keycode sym;
        std::uint32_t vk;
    };
    const Case cases[] = {
        {SDLK_a, VK_A},
        {SDLK_z, VK_A + 25},
        {SDLK_0, VK_0},
        {SDLK_9, VK_0 + 9},
        {SDLK_F1, VK_F1},
        {SDLK_F12, VK_F1 + 11},
        {SDLK_F13, VK_F1 + 12},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_BACKSPACE, VK_BACK},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_TAB, VK_TAB},
        {SDLK_SPACE, VK_SPACE},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_RALT, VK_MENU},
        {SDLK_LCTRL, VK_CONTROL},
        {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_EQUALS, VK_OEM_PLUS},
        {SDLK_MINUS, VK_OEM_MINUS},
        {SDLK_PERIOD, VK_OEM_PERIOD},
        {SDLK_SLASH, VK_OEM_2},
        {SDLK_KP_PLUS, VK_ADD},
        {SDLK_KP_MULTIPLY, VK_MULTIPLY},
        {SDLK_KP_DIVIDE, VK_DIVIDE},
        {SDLK_KP_MINUS, VK_SUBTRACT},
        {SDLK_KP_COMMA, VK_SEPARATOR},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyOf(Key(c.sym), false), c.vk) << SDL_GetKeyName(c.sym);
}

// NumLock as SDL reports it cannot be trusted: whether a text input came
// with the key decides between the digit and the cursor key.
TEST(SdlKeyMap, KeypadDigitsAreDigitsOnlyWhenTheyTyped) {
    struct Case {
        SDL_Keycode sym;
        std::uint32_t digit, navigation;
    };
    const Case cases[] = {
        {SDLK_KP_0, VK_NUMPAD0, VK_INSERT},    {SDLK_KP_1, VK_NUMPAD0 + 1, VK_END},
        {SDLK_KP_2, VK_NUMPAD0 + 2, VK_DOWN},  {SDLK_KP_5, VK_NUMPAD0 + 5, VK_CLEAR},
        {SDLK_KP_9, VK_NUMPAD0 + 9, VK_PRIOR}, {SDLK_KP_PERIOD, VK_DECIMAL, VK_DELETE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyOf(Key(c.sym), true), c.digit) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(VirtualKeyOf(Key(c.sym), false), c.navigation) << SDL_GetKeyName(c.sym);
    }
}

// A layout symbol without a code of its own (an accented letter, another
// script) is the key at that place on the keyboard, so Alt+letter still works.
TEST(SdlKeyMap, KeysWithoutACodeAreNamedByPosition) {
    EXPECT_EQ(VirtualKeyOf(Key(0xE9 /* e acute */, SDL_SCANCODE_2), false), VK_0 + 2);
    EXPECT_EQ(VirtualKeyOf(Key(0x0444 /* Cyrillic ef */, SDL_SCANCODE_A), false), VK_A);
    EXPECT_EQ(VirtualKeyOf(Key(0xF6, SDL_SCANCODE_SEMICOLON), false), VK_OEM_1);
    EXPECT_EQ(VirtualKeyOf(Key(SDLK_AUDIONEXT, SDL_SCANCODE_AUDIONEXT), false), 0u) << "no virtual key at all";
}

TEST(SdlKeyMap, TextInputGivesItsFirstCharacterAsLatin1) {
    struct Case {
        const char* utf8;
        std::uint8_t latin1;
    };
    const Case cases[] = {
        {"a", 'a'},
        {"+", '+'},
        {"", 0},
        {"\xC3\xA9", 0xE9},
        {"\xC2\xA0", 0xA0},
        {"\xC3\xBF", 0xFF},
        {"\xE2\x82\xAC", 0} /* euro sign: not Latin-1 */,
        {"\xC3", 0} /* cut short */,
        {"\xD0\xB0", 0},
        {"ab", 'a'},
        {"\x08", 0},
        {"\x7F", 0},
        {"\xC2\x85", 0} /* control characters are made from the key, never typed */,
    };
    for (const Case& c : cases) EXPECT_EQ(Latin1Of(c.utf8), c.latin1) << c.utf8;
}

}  // namespace
