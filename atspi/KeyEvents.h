#pragma once
// A key as the registry's device event controller takes it: every key-down
// and key-up is offered to its listeners (a screen reader echoing keys and
// taking its own commands) before the application acts on it, and the answer
// says whether one of them kept it.

#include <cstdint>

#include "a11y/KeyWatch.h"
#include "atspi/BusMessage.h"

namespace atspi {

// A key in the X terms the registry speaks (its Wayland side keeps them):
// the names the windowing system gave, or else the keysym and modifier mask
// the virtual key, character and modifiers stand for.
struct XKey {
    std::uint32_t keySymbol = 0;
    std::uint16_t keyCode = 0;  // 0 where the windowing system gave none
    std::uint32_t state = 0;
};
XKey XKeyOf(const a11y::KeyEvent& key);

// The NotifyListenersSync call for a key.
BusMessage KeyEventCall(const a11y::KeyEvent& key);
// Whether the answer says a listener consumed the key; anything but a
// well-formed "yes" lets it go on.
bool KeyConsumed(const BusMessage& answer);

}  // namespace atspi
