/*
 * Scans the command line for switches and decides whether the program has nothing to do but exit.
 */
#include "app/AutomationSwitches.h"

#include <algorithm>

#include "base/CaseBlind.h"

namespace app {

namespace {

bool IsSwitch(std::string_view argument, std::string_view name) {
    return !argument.empty() && (argument[0] == '/' || argument[0] == '-') &&
           base::SameNameNoCase(argument.substr(1), name);
}

bool Has(std::span<const std::string_view> arguments, std::string_view name) {
    return std::any_of(arguments.begin(), arguments.end(), [&](std::string_view a) { return IsSwitch(a, name); });
}

}  // namespace

bool EndsBeforeAnyWindow(std::span<const std::string_view> arguments) {
    // Tested first so that either one wins: "/REGSERVER -Embedding" gives false, and start-up goes
    // on to the windows.
    if (Has(arguments, "AUTOMATION") || Has(arguments, "EMBEDDING")) return false;
    return Has(arguments, "REGSERVER") || Has(arguments, "UNREGSERVER");
}

}  // namespace app
