#pragma once
// A form's pixels, XRGB8888, row-major, no padding.  The painter draws into
// it and the host presents it unchanged, so headless and real windows show
// the same pixels.

#include <cstdint>
#include <vector>

#include "platform/gfx/Geometry.h"

namespace platform {

class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height, Color fill = {}) { Resize(width, height, fill); }

    void Resize(int width, int height, Color fill = {}) {
        width_ = width < 0 ? 0 : width;
        height_ = height < 0 ? 0 : height;
        pixels_.assign(std::size_t(width_) * std::size_t(height_), fill.Xrgb());
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect Bounds() const { return {0, 0, width_, height_}; }
    std::uint32_t* Data() { return pixels_.data(); }
    const std::uint32_t* Data() const { return pixels_.data(); }
    int PitchBytes() const { return width_ * 4; }

    std::uint32_t At(int x, int y) const { return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }
    void Set(int x, int y, std::uint32_t xrgb) {
        pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = xrgb;
    }

    friend bool operator==(const PixelBuffer&, const PixelBuffer&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace platform
