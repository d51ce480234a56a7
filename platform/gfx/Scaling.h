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

}  // namespace platform
