#pragma once
// A key as the registry's device event controller takes it: every key-down
// and key-up is offered to its listeners (a screen reader echoing keys and
// taking its own commands) before the application acts on it, and the answer
// says whether one of them kept it.

#include "a11y/KeyWatch.h"
#include "atspi/BusMessage.h"

namespace atspi {

// The NotifyListenersSync call for a key.
BusMessage KeyEventCall(const a11y::KeyEvent& key);
// Whether the answer says a listener consumed the key; anything but a
// well-formed "yes" lets it go on.
bool KeyConsumed(const BusMessage& answer);

}  // namespace atspi
