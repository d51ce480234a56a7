#pragma once
// libX11 parses the locale's Compose table (thousands of lines, about 9 ms)
// in XOpenIM on every start, unless it finds the parsed copy it keeps in
// $XCOMPOSECACHE, else in ~/.compose-cache, a folder libX11 uses only when it
// already exists, never makes, and a new account does not have.  Called
// before the first XOpenIM, this names a folder of the
// program's own for it, so that every user has the parsed table from the
// second start on.

#include <string>

namespace platform::x11 {

// Leaves things as they are when XCOMPOSECACHE is set (the user's choice)
// or ~/.compose-cache is a folder (libX11's own place).  Otherwise makes
// $XDG_CACHE_HOME/PROGRAM/compose (else ~/.cache/PROGRAM/compose) with mode
// 0700, and names it in XCOMPOSECACHE if it is a real folder of this user's
// that no one else may write to, after taking out whatever in it is not a
// regular file (a FIFO, a link, a folder).  Returns the folder named, or "".
std::string UseComposeCache();

}  // namespace platform::x11
