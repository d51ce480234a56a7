/*
 * Turns X keysyms and XKB key names into virtual-key codes, and typed UTF-8 into one-byte
 * characters. A key's code comes from VirtualKeyOf, which tries the contiguous keysym ranges
 * first, then the keypad, then a table. Its fallback is an argument, the code VirtualKeyOfPosition
 * works out from the key's place, so a caller needs that result beforehand. The functions share
 * only constant tables and keep no state between calls. Throughout, 0 means that there is no code
 * or no character.
 */
#include "platform/host/x11/X11KeyMap.h"

#include <X11/keysym.h>

#include "base/Latin1.h"
#include "platform/hostapi/Message.h"

namespace platform::x11 {

namespace {

struct KeyEntry {
    unsigned long keysym;
    std::uint32_t vk;
};

// Keys named by their symbol.  Punctuation by what the key gives unshifted
// on a US layout, which is what the classic OEM codes mean.
constexpr KeyEntry kKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Delete, VK_DELETE},
    {XK_Insert, VK_INSERT},
    {XK_Home, VK_HOME},
    {XK_End, VK_END},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU},
    {XK_Mode_switch, VK_MENU},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_Pause, VK_PAUSE},
    {XK_Print, VK_SNAPSHOT},
    {XK_Clear, VK_CLEAR},
    {XK_equal, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_semicolon, VK_OEM_1},
    {XK_grave, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
};

// The keypad, by the symbol the lookup gave: NumLock (and Shift) decide
// between a digit and a cursor key.
constexpr KeyEntry kKeypad[] = {
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Separator, VK_DECIMAL},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_End, VK_END},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Begin, VK_CLEAR},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Home, VK_HOME},
    {XK_KP_Up, VK_UP},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_Enter, VK_RETURN},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_KP_Space, VK_SPACE},
    {XK_KP_Tab, VK_TAB},
    {XK_KP_Equal, VK_OEM_PLUS},
};

// The array's length is deduced, so one linear search serves both tables; the first match wins. No
// entry may map to 0, since callers take that for a miss.
template <std::size_t N>
std::uint32_t Find(const KeyEntry (&table)[N], unsigned long keysym) {
    for (const KeyEntry& e : table) {
        if (e.keysym == keysym) return e.vk;
    }
    return 0;
}

// The range also takes in keypad symbols that kKeypad does not list, such as XK_KP_F1; KeypadKey
// gives 0 for those.
bool IsKeypad(unsigned long keysym) { return keysym >= XK_KP_Space && keysym <= XK_KP_Equal; }

std::uint32_t KeypadKey(unsigned long keysym) {
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return VK_NUMPAD0 + std::uint32_t(keysym - XK_KP_0);
    return Find(kKeypad, keysym);
}

}  // namespace

// The ranges work by offset, as both the keysyms and the codes run consecutively: XK_q is 16 past
// XK_a, so it gives VK_A + 16, which is VK_Q.
std::uint32_t VirtualKeyOf(unsigned long base, unsigned long looked, std::uint32_t position) {
    if (base >= XK_a && base <= XK_z) return VK_A + std::uint32_t(base - XK_a);
    if (base >= XK_A && base <= XK_Z) return VK_A + std::uint32_t(base - XK_A);
    if (base >= XK_0 && base <= XK_9) return VK_0 + std::uint32_t(base - XK_0);
    if (base >= XK_F1 && base <= XK_F24) return VK_F1 + std::uint32_t(base - XK_F1);
    // With NumLock on, a base of XK_KP_Home looked up as XK_KP_7 gives VK_NUMPAD7; looked up as
    // XK_KP_Home it gives VK_HOME. A lookup outside the keypad leaves `base` to decide. The result
    // is final, even 0: `position` is not tried for keypad keys.
    if (IsKeypad(base)) return KeypadKey(IsKeypad(looked) ? looked : base);
    if (const std::uint32_t vk = Find(kKeys, base)) return vk;
    return position;
}

std::uint32_t VirtualKeyOfPosition(std::string_view name) {
    // The four rows by XKB's names: E (digits), D (QWERTY), C (ASDF), B (ZXCV).
    static constexpr std::string_view kRowE = "1234567890";
    static constexpr std::string_view kRowD = "QWERTYUIOP";
    static constexpr std::string_view kRowC = "ASDFGHJKL";
    static constexpr std::string_view kRowB = "ZXCVBNM";
    struct Extra {
        std::string_view name;
        std::uint32_t vk;
    };
    // Searched before the row rule, which would give 0 for these: TLDE does not have its shape,
    // and AE11 lies past the ten columns of its row.
    static constexpr Extra kExtras[] = {
        {"AE11", VK_OEM_MINUS}, {"AE12", VK_OEM_PLUS},  {"AD11", VK_OEM_4},      {"AD12", VK_OEM_6}, {"AC10", VK_OEM_1},
        {"AC11", VK_OEM_7},     {"AB08", VK_OEM_COMMA}, {"AB09", VK_OEM_PERIOD}, {"AB10", VK_OEM_2}, {"TLDE", VK_OEM_3},
        {"BKSL", VK_OEM_5},     {"AC12", VK_OEM_5},     {"LSGT", VK_OEM_102},
    };
    for (const Extra& e : kExtras) {
        if (e.name == name) return e.vk;
    }
    // The length is tested first, so the indexing here and below stays inside the name.
    if (name.size() != 4 || name[0] != 'A' || name[2] < '0' || name[2] > '9' || name[3] < '0' || name[3] > '9')
        return 0;
    const std::size_t column = std::size_t((name[2] - '0') * 10 + (name[3] - '0'));
    std::string_view row;
    switch (name[1]) {
        case 'E': row = kRowE; break;
        case 'D': row = kRowD; break;
        case 'C': row = kRowC; break;
        case 'B': row = kRowB; break;
        default: return 0;
    }
    // Columns count from 1, so 00 must be refused before the subtraction below. AD03 is column 3
    // and takes kRowD[2], 'E'; AE10 takes the last digit, '0'.
    if (column < 1 || column > row.size()) return 0;
    // The virtual-key codes of letters and digits equal their uppercase ASCII values, so the row's
    // character is the code itself.
    return std::uint32_t(static_cast<unsigned char>(row[column - 1]));
}

std::uint8_t CharacterOf(std::string_view utf8) { return base::TypedLatin1(utf8); }

std::vector<std::uint8_t> CharactersOf(std::string_view utf8) {
    std::vector<std::uint8_t> characters;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone gives the sequence's length: 0xC3 starts two bytes, 0xE2 three. It
        // is at least 1, so the loop always advances.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (const std::uint8_t ch = CharacterOf(utf8.substr(i, length))) characters.push_back(ch);
        // A sequence cut off at the end may carry `i` past the size; substr has shortened the
        // piece by then, and the loop condition ends the walk.
        i += length;
    }
    return characters;
}

}  // namespace platform::x11
