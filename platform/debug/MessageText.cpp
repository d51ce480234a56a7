/*
 * Builds a readable line from a message: Describe starts with the code's name, then appends what
 * the key, character or mouse reader finds in it. Names come from two constant tables searched
 * front to back, and a value found in neither its table nor a computed range is shown in
 * hexadecimal, so no input fails.
 */
#include "platform/debug/MessageText.h"

#include <string_view>
#include <utility>

#include "base/Hex.h"
#include "platform/forms/FormMessage.h"

namespace platform {

namespace {

std::string Hex(std::uint32_t v) { return "0x" + base::Hex(v, 4); }

// A code without a row here still prints, but as a number.
constexpr std::pair<std::uint32_t, std::string_view> kCodes[] = {
    {WM_NULL, "WM_NULL"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_PAINT, "WM_PAINT"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_QUIT, "WM_QUIT"},
    {WM_ENDSESSION, "WM_ENDSESSION"},
    {WM_SETTINGCHANGE, "WM_SETTINGCHANGE"},
    {WM_CANCELMODE, "WM_CANCELMODE"},
    {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"},
    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
    {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_SYSCHAR, "WM_SYSCHAR"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
    {WM_MBUTTONUP, "WM_MBUTTONUP"},
    {WM_SELECTIONTEXT, "WM_SELECTIONTEXT"},
};

// Digits, letters, numpad digits and function keys are absent because VirtualKeyName computes
// their names from ranges.
constexpr std::pair<std::uint32_t, std::string_view> kKeys[] = {
    {VK_BACK, "VK_BACK"},
    {VK_TAB, "VK_TAB"},
    {VK_CLEAR, "VK_CLEAR"},
    {VK_RETURN, "VK_RETURN"},
    {VK_SHIFT, "VK_SHIFT"},
    {VK_CONTROL, "VK_CONTROL"},
    {VK_MENU, "VK_MENU"},
    {VK_PAUSE, "VK_PAUSE"},
    {VK_CAPITAL, "VK_CAPITAL"},
    {VK_ESCAPE, "VK_ESCAPE"},
    {VK_SPACE, "VK_SPACE"},
    {VK_PRIOR, "VK_PRIOR"},
    {VK_NEXT, "VK_NEXT"},
    {VK_END, "VK_END"},
    {VK_HOME, "VK_HOME"},
    {VK_LEFT, "VK_LEFT"},
    {VK_UP, "VK_UP"},
    {VK_RIGHT, "VK_RIGHT"},
    {VK_DOWN, "VK_DOWN"},
    {VK_SNAPSHOT, "VK_SNAPSHOT"},
    {VK_INSERT, "VK_INSERT"},
    {VK_DELETE, "VK_DELETE"},
    {VK_LWIN, "VK_LWIN"},
    {VK_RWIN, "VK_RWIN"},
    {VK_APPS, "VK_APPS"},
    {VK_MULTIPLY, "VK_MULTIPLY"},
    {VK_ADD, "VK_ADD"},
    {VK_SUBTRACT, "VK_SUBTRACT"},
    {VK_DECIMAL, "VK_DECIMAL"},
    {VK_SEPARATOR, "VK_SEPARATOR"},
    {VK_DIVIDE, "VK_DIVIDE"},
    {VK_NUMLOCK, "VK_NUMLOCK"},
    {VK_SCROLL, "VK_SCROLL"},
    {VK_OEM_1, "VK_OEM_1"},
    {VK_OEM_PLUS, "VK_OEM_PLUS"},
    {VK_OEM_COMMA, "VK_OEM_COMMA"},
    {VK_OEM_MINUS, "VK_OEM_MINUS"},
    {VK_OEM_PERIOD, "VK_OEM_PERIOD"},
    {VK_OEM_2, "VK_OEM_2"},
    {VK_OEM_3, "VK_OEM_3"},
    {VK_OEM_4, "VK_OEM_4"},
    {VK_OEM_5, "VK_OEM_5"},
    {VK_OEM_6, "VK_OEM_6"},
    {VK_OEM_7, "VK_OEM_7"},
    {VK_OEM_102, "VK_OEM_102"},
};

}  // namespace

std::string MessageCodeName(std::uint32_t code) {
    for (const auto& [c, name] : kCodes)
        if (c == code) return std::string(name);
    return Hex(code);
}

std::string VirtualKeyName(std::uint32_t vk) {
    // The offset into the range gives the character: VK_0 + 7 becomes "VK_7".
    if (vk >= VK_0 && vk <= VK_0 + 9) return "VK_" + std::string(1, char('0' + (vk - VK_0)));
    if (vk >= VK_A && vk <= VK_A + 25) return "VK_" + std::string(1, char('A' + (vk - VK_A)));
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return "VK_NUMPAD" + std::to_string(vk - VK_NUMPAD0);
    // Function keys count from one, hence the + 1: VK_F1 + 4 is "VK_F5", and the range ends at
    // "VK_F24".
    if (vk >= VK_F1 && vk <= VK_F1 + 23) return "VK_F" + std::to_string(vk - VK_F1 + 1);
    for (const auto& [k, name] : kKeys)
        if (k == vk) return std::string(name);
    return Hex(vk);
}

std::string Describe(const Message& m) {
    std::string text = MessageCodeName(m.code);
    // The readers are tried in turn and the first to answer decides the details; a message that
    // none accepts keeps just its name.
    if (const std::optional<KeyMessage> k = KeyMessageOf(m)) {
        text += " " + VirtualKeyName(k->virtualKey);
        // Modifiers are appended in a fixed order, so equal messages read alike: Ctrl and Shift
        // together give " +Shift +Ctrl".
        if (k->modifiers & kModShift) text += " +Shift";
        if (k->modifiers & kModCtrl) text += " +Ctrl";
        if (k->modifiers & kModAlt) text += " +Alt";
        if (k->repeat) text += " (repeat)";
    } else if (const std::optional<CharMessage> ch = CharMessageOf(m)) {
        // Where char is signed, a byte such as 0xE9 is negative and would widen to 0xFFFFFFE9 in
        // the hexadecimal branch; unsigned char keeps it at 233.
        const auto c = static_cast<unsigned char>(ch->character);
        // Printable ASCII is quoted, so 0x41 shows as 'A'; control characters, 0x7F and higher
        // bytes are shown in hexadecimal.
        text += c >= 0x20 && c < 0x7F ? " '" + std::string(1, char(c)) + "'" : " " + Hex(c);
    } else if (const std::optional<MouseMessage> p = MouseMessageOf(m)) {
        text += " " + std::to_string(p->client.x) + "," + std::to_string(p->client.y);
        if (p->leftHeld) text += " +Left";
    }
    return text;
}

}  // namespace platform
