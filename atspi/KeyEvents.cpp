#include "atspi/KeyEvents.h"

namespace atspi {

namespace {

// The controller's event types.
constexpr std::uint32_t kKeyPressed = 0;
constexpr std::uint32_t kKeyReleased = 1;

}  // namespace

// The event is (type, keysym, keycode, modifiers, time, text, is-text),
// "(uiiiisb)": the registry's reader takes exactly these types (the
// interface's own description says unsigned keycode and modifiers, which the
// reader refuses as invalid arguments).
BusMessage KeyEventCall(const a11y::KeyEvent& key) {
    return BusMessage::Call("org.a11y.atspi.Registry", "/org/a11y/atspi/registry/deviceeventcontroller",
                            "org.a11y.atspi.DeviceEventController", "NotifyListenersSync",
                            {Value::Struct({Value::UInt32(key.pressed ? kKeyPressed : kKeyReleased),
                                            Value::Int32(std::int32_t(key.keySymbol)), Value::Int32(key.keyCode),
                                            Value::Int32(std::int32_t(key.state)), Value::Int32(std::int32_t(key.time)),
                                            Value::String(key.text), Value::Bool(!key.text.empty())})});
}

bool KeyConsumed(const BusMessage& answer) {
    return answer.kind == BusMessage::Kind::Reply && answer.args.size() == 1 &&
           answer.args[0].GetType() == Value::Type::Bool && answer.args[0].Int() != 0;
}

}  // namespace atspi
