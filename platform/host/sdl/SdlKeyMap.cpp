/*
 * Turns an SDL key into a classic virtual-key code through a chain of lookups in which the first
 * match wins. The layout's symbol is tried first: letters, digits and function keys by arithmetic
 * on their ranges, then the keypad table, the punctuation and the named keys. Only a symbol that
 * matches none of these falls back to the scancode, the key's physical place. Each helper answers
 * 0 for no match, which sends the search on or, from the last one, becomes the final result. No
 * state is kept between calls, so the caller has to supply what it saw of the keypad.
 */
#include "platform/host/sdl/SdlKeyMap.h"

#include "base/Latin1.h"
#include "platform/hostapi/Message.h"

namespace platform {
namespace {

// Punctuation named by what the key gives unshifted on a US layout, which is
// what the classic OEM codes mean.
std::uint32_t PunctuationKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_EQUALS: return VK_OEM_PLUS;
        case SDLK_COMMA: return VK_OEM_COMMA;
        case SDLK_MINUS: return VK_OEM_MINUS;
        case SDLK_PERIOD: return VK_OEM_PERIOD;
        case SDLK_SLASH: return VK_OEM_2;
        case SDLK_SEMICOLON: return VK_OEM_1;
        case SDLK_BACKQUOTE: return VK_OEM_3;
        case SDLK_LEFTBRACKET: return VK_OEM_4;
        case SDLK_BACKSLASH: return VK_OEM_5;
        case SDLK_RIGHTBRACKET: return VK_OEM_6;
        case SDLK_QUOTE: return VK_OEM_7;
        default: return 0;
    }
}

// A key whose layout symbol has no code of its own (an accented letter, a
// non-Latin script) is named after where it sits on the keyboard.
std::uint32_t KeyByPosition(SDL_Scancode sc) {
    // SDL numbers the letter scancodes in alphabetical order, not by keyboard row, so one offset
    // serves them all. The Russian letter on the US Q key has no case by symbol; its scancode is
    // 16 past A, which gives VK_A + 16, the code of Q.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return VK_A + std::uint32_t(sc - SDL_SCANCODE_A);
    // SDL puts the scancode of 0 after that of 9, while the virtual keys start at 0. Hence the
    // extra 1 here (the 2 key gives VK_0 + 1 + 1) and the separate case for 0 below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return VK_0 + 1 + std::uint32_t(sc - SDL_SCANCODE_1);
    switch (sc) {
        case SDL_SCANCODE_0: return VK_0;
        case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
        case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
        case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
        case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
        case SDL_SCANCODE_SLASH: return VK_OEM_2;
        case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
        case SDL_SCANCODE_GRAVE: return VK_OEM_3;
        case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
        case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
        case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
        case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
        // The extra key of ISO keyboards, beside the left Shift. It is known by place alone,
        // having no entry among the punctuation symbols.
        case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
        default: return 0;
    }
}

// Keypad 1..9, 0 and the point, as digits and as the cursor keys they are
// with NumLock off.
std::uint32_t KeypadDigitKey(SDL_Keycode sym, bool gaveText) {
    struct Pair {
        SDL_Keycode sym;
        std::uint32_t digit;
        std::uint32_t navigation;
    };
    static constexpr Pair kKeys[] = {
        {SDLK_KP_0, VK_NUMPAD0 + 0, VK_INSERT},  {SDLK_KP_1, VK_NUMPAD0 + 1, VK_END},
        {SDLK_KP_2, VK_NUMPAD0 + 2, VK_DOWN},    {SDLK_KP_3, VK_NUMPAD0 + 3, VK_NEXT},
        {SDLK_KP_4, VK_NUMPAD0 + 4, VK_LEFT},    {SDLK_KP_5, VK_NUMPAD0 + 5, VK_CLEAR},
        {SDLK_KP_6, VK_NUMPAD0 + 6, VK_RIGHT},   {SDLK_KP_7, VK_NUMPAD0 + 7, VK_HOME},
        {SDLK_KP_8, VK_NUMPAD0 + 8, VK_UP},      {SDLK_KP_9, VK_NUMPAD0 + 9, VK_PRIOR},
        {SDLK_KP_PERIOD, VK_DECIMAL, VK_DELETE},
    };
    for (const Pair& p : kKeys) {
        // With keypad 7, text seen gives VK_NUMPAD0 + 7 and no text gives VK_HOME.
        if (p.sym == sym) return gaveText ? p.digit : p.navigation;
    }
    return 0;
}

}  // namespace

std::uint32_t VirtualKeyOf(const SDL_Keysym& key, bool keypadGaveText) {
    const SDL_Keycode sym = key.sym;
    // Keycodes of letters are the lowercase ASCII values even with Shift held, so c gives VK_A + 2
    // either way.
    if (sym >= SDLK_a && sym <= SDLK_z) return VK_A + std::uint32_t(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return VK_0 + std::uint32_t(sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + std::uint32_t(sym - SDLK_F1);
    // SDL's codes for F13 to F24 do not follow on from F12, though the virtual keys do, so this
    // run needs its own base: F13 gives VK_F1 + 12.
    if (sym >= SDLK_F13 && sym <= SDLK_F24) return VK_F1 + 12 + std::uint32_t(sym - SDLK_F13);
    if (const std::uint32_t k = KeypadDigitKey(sym, keypadGaveText)) return k;
    if (const std::uint32_t k = PunctuationKey(sym)) return k;
    switch (sym) {
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_HOME: return VK_HOME;
        case SDLK_END: return VK_END;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_LSHIFT:
        // Left and right merge here and for Ctrl and Alt below, so the result cannot tell the
        // sides apart; the two GUI keys stay distinct.
        case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return VK_MENU;
        case SDLK_LGUI: return VK_LWIN;
        case SDLK_RGUI: return VK_RWIN;
        case SDLK_APPLICATION: return VK_APPS;
        case SDLK_KP_PLUS: return VK_ADD;
        case SDLK_KP_MINUS: return VK_SUBTRACT;
        case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
        case SDLK_KP_DIVIDE: return VK_DIVIDE;
        case SDLK_KP_COMMA: return VK_SEPARATOR;
        case SDLK_CAPSLOCK: return VK_CAPITAL;
        case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
        case SDLK_SCROLLLOCK: return VK_SCROLL;
        case SDLK_PAUSE: return VK_PAUSE;
        case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
        case SDLK_CLEAR: return VK_CLEAR;
        // Place comes last so that the layout wins: on a German keyboard the key at the US Y
        // position gives z, and has already returned VK_A + 25 above.
        default: return KeyByPosition(key.scancode);
    }
}

std::uint8_t Latin1Of(const char* utf8) { return base::TypedLatin1(utf8); }

}  // namespace platform
