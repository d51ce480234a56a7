#pragma once
// The single-byte texts of the windows are Latin-1; other programs exchange
// UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// Each byte as the character of that code, in UTF-8.
std::string Utf8OfLatin1(std::string_view latin1);

// The Latin-1 bytes of a UTF-8 text; none when it has characters beyond
// Latin-1 or is no UTF-8.
std::optional<std::string> Latin1OfUtf8(std::string_view utf8);

// The first character of a UTF-8 text as its Latin-1 code; none when the
// text is empty, starts beyond Latin-1 or is cut short.
std::optional<std::uint8_t> FirstLatin1(std::string_view utf8);

// Whether a Latin-1 code is a character one sees: no C0 control, DEL or C1
// control.
bool IsPrintableLatin1(std::uint8_t c);

// The character a key types, as a key message's one byte: the first of
// `utf8` when it is Latin-1 and printable; 0 otherwise (the control
// characters a key gives are made from the key itself, never taken from its
// text).  The one rule of every key map, input method and key watch.
std::uint8_t TypedLatin1(std::string_view utf8);

}  // namespace base
