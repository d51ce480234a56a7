#pragma once
// Text from outside the program (a layout, a settings file, the command line,
// a pipe) echoed in a message for a person to read: in a message box or on a
// terminal.  Whatever the bytes, the echo stays short, on one line, tells the
// reader exactly which bytes came, and cannot drive a terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

inline constexpr std::size_t kEchoedBytes = 64;

// Printable UTF-8 as it is; a control character (C0, DEL, C1) and a byte that
// is not part of well-formed UTF-8 as \xHH, byte by byte; a backslash and a
// single quote as \\ and \', so that the echo reads the same between the
// quotes a message puts around it.  At most kEchoedBytes bytes of `text` are
// shown, never part of a character, and "..." follows when some were left
// off.  `alreadyCut`: the caller kept only the start of a longer text, which
// may end inside a character.
std::string Echoed(std::string_view text, bool alreadyCut = false);

}  // namespace base
