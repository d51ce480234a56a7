#pragma once
// Text from a layout echoed in an error message: a name or value can be as
// long as the file, and a message box must stay readable.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kEchoedTextLimit = 64;

// `text` itself when it is short; otherwise its first kEchoedTextLimit bytes
// (backed off to a whole UTF-8 character) and "...".
std::string Echoed(std::string_view text);

}  // namespace platform
