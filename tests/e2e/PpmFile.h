#pragma once
// Pixels as a binary PPM picture, which ImageMagick compares with a screen
// grab of the real window.

#include <cstdint>
#include <cstdio>
#include <optional>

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

// A binary PPM of 8-bit samples, as ImageMagick writes a screen grab; none
// when the file is not one.
inline std::optional<platform::PixelBuffer> ReadPpm(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return std::nullopt;
    int width = 0, height = 0, maxValue = 0;
    std::optional<platform::PixelBuffer> pixels;
    // The header: "P6", the sizes and the largest sample, one white-space
    // character before the samples.
    if (std::fscanf(f, "P6 %d %d %d", &width, &height, &maxValue) == 3 && maxValue == 255 && width > 0 && height > 0 &&
        width <= 1 << 15 && height <= 1 << 15 && std::fgetc(f) != EOF) {
        platform::PixelBuffer p(width, height);
        bool whole = true;
        for (int y = 0; whole && y < height; ++y) {
            for (int x = 0; whole && x < width; ++x) {
                unsigned char rgb[3];
                whole = std::fread(rgb, 1, 3, f) == 3;
                p.Data()[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                    (std::uint32_t(rgb[0]) << 16) | (std::uint32_t(rgb[1]) << 8) | rgb[2];
            }
        }
        if (whole) pixels = std::move(p);
    }
    std::fclose(f);
    return pixels;
}

}  // namespace e2e
