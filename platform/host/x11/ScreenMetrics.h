#pragma once
// What the X server and the window manager say about a screen's geometry:
// its resolution and the part of it that windows may use.

#include <X11/Xlib.h>

#include <optional>
#include <span>

#include "platform/gfx/Geometry.h"

namespace platform::x11 {

// The server's resolution in pixels per inch (xdpyinfo's "resolution"),
// from the screen's size in pixels and in millimetres, vertically as the X
// font library reckons it; none when the server gives no millimetres.
std::optional<int> ServerPixelsPerInch(Display* display, int screen);

// The work area of the current desktop (_NET_WORKAREA, _NET_CURRENT_DESKTOP),
// where the window manager publishes one: the screen less its panels and
// docks.  None when it publishes none or one that lies off the screen.
std::optional<Rect> WorkArea(Display* display, int screen);

// The same from the two properties' values: four numbers a desktop, and the
// current desktop's number (none: the first).  The area is clipped to the
// screen.
std::optional<Rect> WorkAreaOf(std::span<const long> areas, std::optional<long> desktop, Size screen);

}  // namespace platform::x11
