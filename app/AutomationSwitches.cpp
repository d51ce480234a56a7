#include "app/AutomationSwitches.h"

#include <algorithm>
#include <cctype>

namespace app {

namespace {

bool IsSwitch(std::string_view argument, std::string_view name) {
    if (argument.size() != name.size() + 1 || (argument[0] != '/' && argument[0] != '-')) return false;
    return std::equal(name.begin(), name.end(), argument.begin() + 1,
                      [](char n, char a) { return n == std::toupper(static_cast<unsigned char>(a)); });
}

bool Has(std::span<const std::string_view> arguments, std::string_view name) {
    return std::any_of(arguments.begin(), arguments.end(), [&](std::string_view a) { return IsSwitch(a, name); });
}

}  // namespace

bool EndsBeforeAnyWindow(std::span<const std::string_view> arguments) {
    if (Has(arguments, "AUTOMATION") || Has(arguments, "EMBEDDING")) return false;
    return Has(arguments, "REGSERVER") || Has(arguments, "UNREGSERVER");
}

}  // namespace app
