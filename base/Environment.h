#pragma once
// The environment's variables as the program reads them: a variable set to
// the empty string counts as unset, as the desktop's own programs take it.

#include <string>

namespace base {

// The value; "" when unset.
std::string EnvironmentValue(const char* name);

// Whether the variable is set and not empty.
bool IsSet(const char* name);

}  // namespace base
