#pragma once
// The single-byte texts of the windows are Latin-1; other programs exchange
// UTF-8.

#include <string>
#include <string_view>

namespace base {

// Each byte as the character of that code, in UTF-8.
std::string Utf8OfLatin1(std::string_view latin1);

}  // namespace base
