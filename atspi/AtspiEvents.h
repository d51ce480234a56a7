#pragma once
// The tree's events as AT-SPI signals (org.a11y.atspi.Event.*), built while
// the object they are about can still be asked for its name.

#include <vector>

#include "a11y/Accessible.h"
#include "atspi/AtspiObjects.h"
#include "atspi/BusMessage.h"

namespace atspi {

// Most events are one signal; an announcement is two or none.
std::vector<BusMessage> SignalsFor(const a11y::Event& e, const a11y::AccessibleTree& tree, const AtspiObjects& objects);

}  // namespace atspi
