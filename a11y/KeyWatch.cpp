#include "a11y/KeyWatch.h"

#include "platform/Application.h"

namespace a11y {

namespace {

// X modifier mask bits.
constexpr std::uint32_t kShiftMask = 1u << 0;
constexpr std::uint32_t kControlMask = 1u << 2;
constexpr std::uint32_t kMod1Mask = 1u << 3;

// Keys whose keysym is no character: the X keysym of each virtual key.
struct NamedKey {
    std::uint32_t virtualKey;
    std::uint32_t keySymbol;
};
constexpr NamedKey kNamedKeys[] = {
    {platform::VK_BACK, 0xFF08},      {platform::VK_TAB, 0xFF09},      {platform::VK_CLEAR, 0xFF0B},
    {platform::VK_RETURN, 0xFF0D},    {platform::VK_PAUSE, 0xFF13},    {platform::VK_SCROLL, 0xFF14},
    {platform::VK_ESCAPE, 0xFF1B},    {platform::VK_HOME, 0xFF50},     {platform::VK_LEFT, 0xFF51},
    {platform::VK_UP, 0xFF52},        {platform::VK_RIGHT, 0xFF53},    {platform::VK_DOWN, 0xFF54},
    {platform::VK_PRIOR, 0xFF55},     {platform::VK_NEXT, 0xFF56},     {platform::VK_END, 0xFF57},
    {platform::VK_SNAPSHOT, 0xFF61},  {platform::VK_INSERT, 0xFF63},   {platform::VK_APPS, 0xFF67},
    {platform::VK_NUMLOCK, 0xFF7F},   {platform::VK_MULTIPLY, 0xFFAA}, {platform::VK_ADD, 0xFFAB},
    {platform::VK_SEPARATOR, 0xFFAC}, {platform::VK_SUBTRACT, 0xFFAD}, {platform::VK_DECIMAL, 0xFFAE},
    {platform::VK_DIVIDE, 0xFFAF},    {platform::VK_SHIFT, 0xFFE1},    {platform::VK_CONTROL, 0xFFE3},
    {platform::VK_CAPITAL, 0xFFE5},   {platform::VK_MENU, 0xFFE9},     {platform::VK_LWIN, 0xFFEB},
    {platform::VK_RWIN, 0xFFEC},      {platform::VK_DELETE, 0xFFFF},
};

bool Printable(std::uint8_t c) { return c >= 0x20 && c != 0x7F && (c < 0x80 || c >= 0xA0); }

std::uint32_t KeySymbolOf(const platform::Message& key) {
    // Latin-1 keysyms are the characters themselves.
    if (Printable(key.character)) return key.character;
    const auto vk = std::uint32_t(key.wParam);
    if (vk >= platform::VK_A && vk < platform::VK_A + 26) return vk - platform::VK_A + 'a';
    if (vk >= platform::VK_0 && vk <= platform::VK_0 + 9) return vk;
    if (vk == platform::VK_SPACE) return ' ';
    if (vk >= platform::VK_NUMPAD0 && vk <= platform::VK_NUMPAD0 + 9) return 0xFFB0 + (vk - platform::VK_NUMPAD0);
    if (vk >= platform::VK_F1 && vk <= platform::VK_F1 + 23) return 0xFFBE + (vk - platform::VK_F1);
    for (const NamedKey& k : kNamedKeys) {
        if (k.virtualKey == vk) return k.keySymbol;
    }
    return 0;
}

}  // namespace

KeyEvent KeyEventOf(const platform::Message& key) {
    KeyEvent e;
    e.pressed = key.code == platform::WM_KEYDOWN || key.code == platform::WM_SYSKEYDOWN;
    e.keySymbol = key.keySymbol != 0 ? key.keySymbol : KeySymbolOf(key);
    e.keyCode = key.keyCode;
    e.state = key.keyState;
    if (key.keyCode == 0) {
        if (key.modifiers & platform::kModShift) e.state |= kShiftMask;
        if (key.modifiers & platform::kModCtrl) e.state |= kControlMask;
        if (key.modifiers & platform::kModAlt) e.state |= kMod1Mask;
    }
    e.time = key.time;
    if (e.pressed && Printable(key.character)) {
        const std::uint8_t c = key.character;
        if (c < 0x80)
            e.text.assign(1, char(c));
        else
            e.text = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    }
    return e;
}

KeyWatch::KeyWatch(platform::Application& app, Question ask) : app_(&app), ask_(std::move(ask)) {}

KeyWatch::~KeyWatch() { SetOn(false); }

void KeyWatch::SetOn(bool on) {
    if (on == on_) return;
    on_ = on;
    app_->SetKeyFilter(on ? this : nullptr);
}

void KeyWatch::Answer(bool consumed) {
    if (on_) app_->AnswerKey(consumed);
}

bool KeyWatch::Ask(const platform::Message& key, std::chrono::steady_clock::time_point heldSince) {
    return ask_(KeyEventOf(key), heldSince);
}

}  // namespace a11y
