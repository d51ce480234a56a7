#pragma once
// The integer arithmetic every scaling of positions, sizes and fonts uses.

#include "platform/gfx/Geometry.h"

namespace platform {

// x * y / z with a 64-bit product, rounded to nearest, halves away from zero.
// z == 0 gives -1 (there is no sensible result, and callers never pass it).
int MulDiv(int x, int y, int z);

// Font sizes: points <-> character height in pixels at a density in pixels per inch.
int PointsToPixels(int points, int pixelsPerInch);  // MulDiv(points, ppi, 72)
int PixelsToPoints(int pixels, int pixelsPerInch);  // MulDiv(pixels, 72, ppi)

// A control's rectangle scaled by M/D: left and top as values, right and
// bottom edges as points, so equal sizes can come out one pixel apart.
Rect ScaleRect(Rect r, int m, int d);

// A scale factor m/d (d > 0).
struct Ratio {
    int m = 1;
    int d = 1;
    friend bool operator==(Ratio, Ratio) = default;
};

// The largest ratio, at most `wanted`, by which a window's client area can
// be scaled (MulDiv-rounded) so that it and its frame stay within `room`: one
// of `wanted`, room width less frame over client width, or the same of the
// heights.  At least 1/d of the client when the room is smaller than the frame.
Ratio FitRatio(Ratio wanted, Size client, Size frame, Size room);

// The same where a compositor lays windows out in units of its own,
// `pixelsPerUnit` of the program's pixels each (a Wayland output at scale 2
// has two): `frame` and `room` come in pixels, and what counts is how many
// whole units each takes, the window's client area rounded up to the next
// unit as the compositor gets it, the frame (a title bar) up and the room
// down.  With one pixel a unit this is FitRatio.
Ratio FitRatioInUnits(Ratio wanted, Size client, Size frame, Size room, double pixelsPerUnit);

// The room a window placed at `at` has within `area`: to the area's right and
// bottom edges from where it starts, or the area's whole width or height
// where it starts outside (the window manager moves it into the area).
Size RoomFrom(Point at, Rect area);

}  // namespace platform
