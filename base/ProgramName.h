#pragma once
// The name the program was started by, without its folder (and, on Windows,
// without ".exe"): what every line the program writes on standard error
// starts with, as command-line programs say who speaks.

#include <string>

namespace base {

std::string ProgramName();

}  // namespace base
