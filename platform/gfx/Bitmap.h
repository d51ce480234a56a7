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

// Decodes an uncompressed Windows bitmap (BMP) with 4, 8 or 24 bits per pixel.
// Raises platform::EResourceError for data that is not such a bitmap.
Bitmap DecodeBitmap(std::span<const std::uint8_t> bmpFileBytes);

}  // namespace platform
