#pragma once
// A decoded picture: XRGB8888 pixels at its own size.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/Geometry.h"

namespace platform {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row-major, top row first
    bool Empty() const { return width <= 0 || height <= 0; }
};

// The largest picture a window shows, on either side.
inline constexpr Size kLargestPicture{16384, 16384};
// What a picture may be by its use: an icon is a small picture, the desktop
// shows it at a few dozen pixels.
inline constexpr Size kLargestIcon{256, 256};
// The size a window is given its icon at: what task lists and title bars
// show, with room for a dense screen.
inline constexpr Size kTaskListIcon{64, 64};

// Decodes an uncompressed Windows bitmap (BMP) with 4, 8 or 24 bits per pixel,
// of at most `largest`, which is checked before any pixel is decoded.
// Raises platform::EResourceError for data that is not such a bitmap.
Bitmap DecodeBitmap(std::span<const std::uint8_t> bmpFileBytes, Size largest = kLargestPicture);

// The picture made to fit `box` with its proportions kept, each pixel the
// average of those it covers; one that fits already is returned as it is.
Bitmap ShrunkToFit(Bitmap picture, Size box);

}  // namespace platform
