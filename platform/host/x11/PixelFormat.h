#pragma once
// How a true-colour screen lays out a pixel, and the conversion of the
// forms' XRGB8888 pixels into it.  Screens of 15, 16 and 30 bits (and 24-bit
// ones with other channel orders) take the forms' pixels converted on each
// put; a 24-bit screen in our own layout takes them as they are.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/gfx/Geometry.h"

namespace platform::x11 {

struct PixelFormat {
    int depth = 24;
    int bitsPerPixel = 32;  // 16 or 32: the only sizes a put writes
    std::uint32_t redMask = 0xFF0000;
    std::uint32_t greenMask = 0xFF00;
    std::uint32_t blueMask = 0xFF;
    bool swapBytes = false;  // the server's byte order is not ours

    int BytesPerPixel() const { return bitsPerPixel / 8; }
    // Whether the forms' pixels are already in this format.
    bool IsOurs() const {
        return depth == 24 && bitsPerPixel == 32 && redMask == 0xFF0000 && greenMask == 0xFF00 && blueMask == 0xFF &&
               !swapBytes;
    }
    friend bool operator==(const PixelFormat&, const PixelFormat&) = default;
};

// The format of a true-colour visual, or nothing with the reason in `why`:
// a visual whose class is not true colour, whose channels are not each one
// run of bits, or whose pixels are neither 16 nor 32 bits.
struct VisualLayout {
    bool trueColour = false;
    int depth = 0;
    int bitsPerPixel = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    bool serverBigEndian = false;
};
std::optional<PixelFormat> FormatOf(const VisualLayout& visual, std::string& why);

class PixelConverter {
public:
    explicit PixelConverter(const PixelFormat& format);

    std::uint32_t Convert(std::uint32_t xrgb) const {
        const std::uint32_t p = red_[(xrgb >> 16) & 0xFF] | green_[(xrgb >> 8) & 0xFF] | blue_[xrgb & 0xFF];
        return swap_ ? Swapped(p) : p;
    }
    // Writes `area` of `source` (rows of `sourceWidth` pixels) into
    // `target` (rows of `targetStride` bytes) at the same place less
    // `targetOrigin`.
    void ConvertArea(const std::uint32_t* source, int sourceWidth, Rect area, char* target, int targetStride,
                     Point targetOrigin = {}) const;

private:
    std::uint32_t Swapped(std::uint32_t p) const {
        return bytes_ == 2 ? std::uint32_t(__builtin_bswap16(std::uint16_t(p))) : __builtin_bswap32(p);
    }

    std::array<std::uint32_t, 256> red_{};
    std::array<std::uint32_t, 256> green_{};
    std::array<std::uint32_t, 256> blue_{};
    int bytes_ = 4;
    bool swap_ = false;
};

}  // namespace platform::x11
