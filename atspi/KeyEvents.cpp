#include "atspi/KeyEvents.h"

#include "platform/hostapi/Message.h"

namespace atspi {

namespace {

// The controller's event types.
constexpr std::uint32_t kKeyPressed = 0;
constexpr std::uint32_t kKeyReleased = 1;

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

std::uint32_t KeySymbolOf(const a11y::KeyEvent& key) {
    // Latin-1 keysyms are the characters themselves.
    if (key.character != 0) return key.character;
    const std::uint32_t vk = key.virtualKey;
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

XKey XKeyOf(const a11y::KeyEvent& key) {
    XKey x;
    x.keySymbol = key.systemSymbol != 0 ? key.systemSymbol : KeySymbolOf(key);
    x.keyCode = key.systemCode;
    x.state = key.systemState;
    if (key.systemCode == 0) {
        if (key.modifiers & platform::kModShift) x.state |= kShiftMask;
        if (key.modifiers & platform::kModCtrl) x.state |= kControlMask;
        if (key.modifiers & platform::kModAlt) x.state |= kMod1Mask;
    }
    return x;
}

// The event is (type, keysym, keycode, modifiers, time, text, is-text),
// "(uiiiisb)": the registry's reader takes exactly these types (the
// interface's own description says unsigned keycode and modifiers, which the
// reader refuses as invalid arguments).
BusMessage KeyEventCall(const a11y::KeyEvent& key) {
    const XKey x = XKeyOf(key);
    return BusMessage::Call("org.a11y.atspi.Registry", "/org/a11y/atspi/registry/deviceeventcontroller",
                            "org.a11y.atspi.DeviceEventController", "NotifyListenersSync",
                            {Value::Struct({Value::UInt32(key.pressed ? kKeyPressed : kKeyReleased),
                                            Value::Int32(std::int32_t(x.keySymbol)), Value::Int32(x.keyCode),
                                            Value::Int32(std::int32_t(x.state)), Value::Int32(std::int32_t(key.time)),
                                            Value::String(key.text), Value::Bool(!key.text.empty())})});
}

bool KeyConsumed(const BusMessage& answer) {
    return answer.kind == BusMessage::Kind::Reply && answer.args.size() == 1 &&
           answer.args[0].GetType() == Value::Type::Bool && answer.args[0].Int() != 0;
}

}  // namespace atspi
