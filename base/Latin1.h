#pragma once
// The single-byte texts of the windows are Latin-1; other programs exchange
// UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace base {

// Each byte as the character of that code, in UTF-8.
std::string Utf8OfLatin1(std::string_view latin1);

// The Latin-1 bytes of a UTF-8 text; none when it has characters beyond
// Latin-1 or is no UTF-8.
std::optional<std::string> Latin1OfUtf8(std::string_view utf8);

}  // namespace base
