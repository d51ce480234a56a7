#include "platform/forms/KeyTranslation.h"

#include "platform/forms/FormMessage.h"

namespace platform {

namespace {

std::uint8_t ControlCharacter(const KeyMessage& key) {
    switch (key.virtualKey) {
        case VK_BACK: return 8;
        case VK_TAB: return 9;
        case VK_RETURN: return 13;
        case VK_ESCAPE: return 27;
        default: break;
    }
    const bool ctrl = (key.modifiers & kModCtrl) != 0;
    if (ctrl && key.virtualKey >= VK_A && key.virtualKey <= VK_A + 25) return std::uint8_t(key.virtualKey & 0x1F);
    return 0;
}

}  // namespace

std::optional<Message> TranslateKey(const Message& keyDown) {
    const std::optional<KeyMessage> key = KeyMessageOf(keyDown);
    if (!key || !key->down) return std::nullopt;
    std::uint8_t ch = key->character != 0 ? key->character : ControlCharacter(*key);
    // The number pad's point, whatever the layout prints on it (many print
    // the locale's comma): the key the decimal symbol is typed with.
    if (key->virtualKey == VK_DECIMAL || key->virtualKey == VK_SEPARATOR) ch = '.';
    if (ch == 0) return std::nullopt;
    Message m = keyDown;
    const bool alt = key->system || (key->modifiers & kModAlt) != 0;
    m.code = alt ? WM_SYSCHAR : WM_CHAR;
    m.wParam = ch;
    m.character = ch;
    return m;
}

char ToUpperLatin1(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return char(u - 0x20);
    // Latin-1 small letters à..þ map 0x20 down, except the division sign.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return char(u - 0x20);
    return c;
}

}  // namespace platform
