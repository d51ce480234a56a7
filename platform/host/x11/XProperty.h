#pragma once
// Reading a window property whole, the one way every reader here needs.

#include <X11/Xlib.h>

#include <optional>
#include <vector>

namespace platform::x11 {

// The property's items, when it exists with that type and format (8, 16 or
// 32; 32-bit items come back as longs, as Xlib gives them).  At most
// `maxBytes` are read: a longer property counts as absent.
std::optional<std::vector<unsigned char>> ReadBytes(Display* display, Window window, Atom property, Atom type,
                                                    long maxBytes);
std::optional<std::vector<long>> ReadLongs(Display* display, Window window, Atom property, Atom type, long maxItems);

}  // namespace platform::x11
