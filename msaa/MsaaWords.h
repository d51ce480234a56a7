#pragma once
// The accessible tree's toolkit-neutral words in Active Accessibility's
// numbers and notation.

#include <string>
#include <string_view>

#include "a11y/Accessible.h"

namespace msaa {

long RoleNumber(a11y::Role role);
long StateBits(const a11y::StateSet& states);
// "<Alt>d" -> "Alt+D", as screen readers say a shortcut on Windows.
std::string ShortcutText(std::string_view binding);
// The default action's name: a click is a press on Windows.
std::string ActionText(std::string_view action);

}  // namespace msaa
