#pragma once
// The one shape of a layout's reading error, wherever it is found (the
// pre-check, the parser, the reader, the form being built from it):
// "Error reading <source> line <n> column <c>: <what>", the line and the
// column left out when not known (0).

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

std::string ReadErrorText(std::string_view source, std::int64_t line, std::string_view what, std::int64_t column = 0);
// Raises platform::EReadError with that text.
[[noreturn]] void ThrowReadError(std::string_view source, std::int64_t line, std::string_view what,
                                 std::int64_t column = 0);

}  // namespace platform
