/*
 * Checks whether a screen's pixel layout can be written, then converts XRGB pixels into it.
 * FormatOf comes first: its checks give PixelConverter masks it can build tables from. The
 * converter holds a table of 256 ready-shifted levels a channel, so a pixel costs three lookups
 * and, where byte orders differ, a swap.
 */
#include "platform/host/x11/PixelFormat.h"

#include <bit>
#include <cstring>

namespace platform::x11 {

namespace {

// A channel's mask is one run of set bits, at most 16 wide.
bool OneRun(std::uint32_t mask) {
    // countr_zero of 0 is 32, and shifting a 32-bit value by 32 is undefined, so an empty mask has
    // to leave first.
    if (mask == 0) return false;
    const std::uint32_t run = mask >> std::countr_zero(mask);
    // Adding 1 to a solid run carries past its top: 0x1F & 0x20 is 0, while a gap, as in 0x5,
    // leaves 0x5 & 0x6 = 4.
    return (run & (run + 1)) == 0 && std::popcount(run) <= 16;
}

// An 8-bit level scaled to the channel's width, rounded to the nearest.
std::array<std::uint32_t, 256> LevelsOf(std::uint32_t mask) {
    std::array<std::uint32_t, 256> levels{};
    const int shift = std::countr_zero(mask);
    const std::uint32_t top = mask >> shift;
    // The 127 rounds to the nearest: for a 5-bit channel, level 128 gives (128 * 31 + 127) / 255 =
    // 16, where plain division gives 15. With channels of 16 bits at most the product stays inside
    // 32 bits.
    for (std::uint32_t v = 0; v < 256; ++v) levels[v] = ((v * top + 127) / 255) << shift;
    return levels;
}

}  // namespace

std::optional<PixelFormat> FormatOf(const VisualLayout& visual, std::string& why) {
    if (!visual.trueColour) {
        why = "the screen is " + std::to_string(visual.depth) + "-bit with a colour map";
        return std::nullopt;
    }
    if (!OneRun(visual.redMask) || !OneRun(visual.greenMask) || !OneRun(visual.blueMask) ||
        (visual.redMask & visual.greenMask) || (visual.redMask & visual.blueMask) ||
        (visual.greenMask & visual.blueMask)) {
        why = "the screen's colour channels are not laid out as a true-colour screen's";
        return std::nullopt;
    }
    if (visual.bitsPerPixel != 16 && visual.bitsPerPixel != 32) {
        why = "the screen's pixels are " + std::to_string(visual.bitsPerPixel) + " bits wide";
        return std::nullopt;
    }
    const std::uint64_t limit = visual.bitsPerPixel == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    if ((visual.redMask | visual.greenMask | visual.blueMask) > limit) {
        why = "the screen's colour channels do not fit its pixels";
        return std::nullopt;
    }
    PixelFormat format;
    format.depth = visual.depth;
    format.bitsPerPixel = visual.bitsPerPixel;
    format.redMask = visual.redMask;
    format.greenMask = visual.greenMask;
    format.blueMask = visual.blueMask;
    // A swap is needed when the two byte orders differ, whichever side is the big-endian one.
    format.swapBytes = visual.serverBigEndian != (std::endian::native == std::endian::big);
    return format;
}

PixelConverter::PixelConverter(const PixelFormat& format)
    : red_(LevelsOf(format.redMask)),
      green_(LevelsOf(format.greenMask)),
      blue_(LevelsOf(format.blueMask)),
      bytes_(format.BytesPerPixel()),
      swap_(format.swapBytes) {}

// Only the target is shifted by targetOrigin: with area.left and targetOrigin.x both 10, source
// column 10 lands in target column 0. Nothing is clipped, so the area has to lie inside both
// buffers.
void PixelConverter::ConvertArea(const std::uint32_t* source, int sourceWidth, Rect area, char* target,
                                 int targetStride, Point targetOrigin) const {
    for (int y = area.top; y < area.Bottom(); ++y) {
        const std::uint32_t* from = source + std::size_t(y) * std::size_t(sourceWidth) + std::size_t(area.left);
        char* row = target + std::size_t(y - targetOrigin.y) * std::size_t(targetStride) +
                    std::size_t(area.left - targetOrigin.x) * std::size_t(bytes_);
        if (bytes_ == 2) {
            for (int x = 0; x < area.width; ++x) {
                const auto p = std::uint16_t(Convert(from[x]));
                // The target is a char buffer that need not be aligned for a 16-bit store, so the
                // pixel is copied as bytes.
                std::memcpy(row + 2 * x, &p, 2);
            }
        } else {
            for (int x = 0; x < area.width; ++x) {
                const std::uint32_t p = Convert(from[x]);
                std::memcpy(row + 4 * x, &p, 4);
            }
        }
    }
}

}  // namespace platform::x11
