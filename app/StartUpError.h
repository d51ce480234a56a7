#pragma once
// Where in the program a start-up error was raised, as the "Application
// Error" box shows it: the raising code's offset in the program's own file,
// so that the same fault gives the same number on every run.

#include <cstdint>

namespace app {

std::uintptr_t ModuleOffset(const void* codeAddress);

}  // namespace app
