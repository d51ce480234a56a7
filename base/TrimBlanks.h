#pragma once
// Blanks around a text typed or read from a file.

#include <string_view>

namespace base {

// Drops characters of code 32 or less (space, tab, line ends and the other
// control characters) from both ends; bytes above 127 are characters.
std::string_view TrimBlanks(std::string_view text);

}  // namespace base
