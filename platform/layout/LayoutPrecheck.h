#pragma once
// The checks a layout's text gets before the TOML parser sees it.  The parser
// recurses once per level of a table header or dotted key and has a depth
// limit only for inline values, so deep enough text runs it out of stack;
// no layout needs more than a few levels, nor more than a few kilobytes.

#include <cstddef>
#include <string_view>

namespace platform {

inline constexpr std::size_t kLayoutTextLimit = std::size_t{4} << 20;
inline constexpr int kLayoutNestingLimit = 32;

// Raises platform::EReadError naming `sourceName` (and the line) for text
// larger than kLayoutTextLimit or nested deeper than kLayoutNestingLimit
// (brackets and braces open at once plus the dots of one key, outside strings
// and comments), and for the text toml++ 3.3 itself mishandles (see the
// scanner).  All of that is invalid TOML but one thing: a character that is
// not ASCII straight after a line-ending backslash in a multi-line string.
void CheckLayoutText(std::string_view text, std::string_view sourceName);

}  // namespace platform
