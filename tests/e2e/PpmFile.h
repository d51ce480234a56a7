#pragma once
// Pixels as a binary PPM picture, which ImageMagick compares with a screen
// grab of the real window.

#include <cstdint>
#include <cstdio>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"

namespace e2e {

// The part `area` of `pixels`; false when the file cannot be written.
inline bool WritePpm(const platform::PixelBuffer& pixels, platform::Rect area, const char* path) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", area.width, area.height);
    for (int y = area.top; y < area.Bottom(); ++y) {
        for (int x = area.left; x < area.Right(); ++x) {
            const std::uint32_t p = pixels.At(x, y);
            const unsigned char rgb[3] = {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)};
            std::fwrite(rgb, 1, 3, f);
        }
    }
    return std::fclose(f) == 0;
}

inline bool WritePpm(const platform::PixelBuffer& pixels, const char* path) {
    return WritePpm(pixels, pixels.Bounds(), path);
}

}  // namespace e2e
