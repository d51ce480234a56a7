#pragma once
// The four switches the automation support looks at.  The program offers no
// automation objects, so registering or removing registration does nothing
// but end the program at once.

#include <span>
#include <string_view>

namespace app {

// True when the arguments ask only to register or unregister: "/" or "-"
// followed by REGSERVER or UNREGSERVER (any case), with neither AUTOMATION
// nor EMBEDDING among the arguments.
bool EndsBeforeAnyWindow(std::span<const std::string_view> arguments);

}  // namespace app
