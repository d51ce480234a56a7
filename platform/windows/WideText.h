#pragma once
// Windows speaks UTF-16; the program speaks UTF-8 (and Latin-1 in its texts).

#include <string>
#include <string_view>

namespace platform::windows {

// Malformed UTF-8 becomes U+FFFD, never a failure.
std::wstring WideOfUtf8(std::string_view utf8);
// An unpaired surrogate becomes U+FFFD.
std::string Utf8OfWide(std::wstring_view wide);

}  // namespace platform::windows
