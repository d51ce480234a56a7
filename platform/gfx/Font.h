#pragma once
// A form's or a control's font.  The character height in pixels is what is
// stored; the size in points is derived from it at the screen's density, so
// that a font given in pixels keeps exactly that height until it is scaled.

#include <string>

#include "platform/gfx/FontEngine.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Scaling.h"

namespace platform {

struct Font {
    std::string family;
    int height = 13;  // character height in pixels
    bool bold = false;
    Color color{0, 0, 0};
    int pixelsPerInch = 96;  // the screen density the points refer to

    int Points() const { return PixelsToPoints(height, pixelsPerInch); }
    void SetPoints(int points) { height = PointsToPixels(points, pixelsPerInch); }
    // The scale-by operation's step for a font: its size in points by m/d.
    void ScalePoints(int m, int d) { SetPoints(MulDiv(Points(), m, d)); }
    FontRequest Request() const { return {family, height, bold}; }

    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace platform
