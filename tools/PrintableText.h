#pragma once
// Bytes that came from outside, made safe to write into a message: quoted,
// every byte that is not printable ASCII written as \xHH (a backslash and a
// quote escaped too), and cut to a readable length with "..." after it.

#include <cstddef>
#include <string>
#include <string_view>

namespace tools {

inline constexpr std::size_t kPrintableBytes = 64;

// `cut`: the bytes were already shortened before they got here.
std::string QuotedPrintable(std::string_view bytes, bool cut = false);

}  // namespace tools
