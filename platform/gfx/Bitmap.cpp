/*
 * Decodes uncompressed Windows bitmaps of 4, 8 or 24 bits per pixel into one 32-bit value per
 * pixel, top row first, and scales pictures down by averaging. DecodeBitmap checks the header, the
 * palette and the extent of the pixel data before it allocates the picture, and throws through
 * Invalid at the first thing that does not fit. Header and palette reads go through ByteReader,
 * which checks bounds; the pixel loop indexes the data directly and relies on the extent check
 * made before it.
 */
#include "platform/gfx/Bitmap.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/gfx/PlatformErrors.h"

namespace platform {
namespace {

// The layout of a Windows bitmap file: a 14-byte file header, then an info
// header of at least 40 bytes (the later, longer versions only append
// fields), then the palette, then the pixel rows at the offset the file
// header gives, each row padded to a multiple of four bytes.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderMinSize = 40;
constexpr std::size_t kPaletteEntrySize = 4;  // blue, green, red, unused
constexpr std::uint32_t kUncompressed = 0;

[[noreturn]] void Invalid(const std::string& why) { throw EResourceError("Not a supported bitmap: " + why); }

// Builds little-endian values byte by byte, so neither the machine's byte order nor alignment
// matters. It holds only a view, so the bytes must outlive it.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint32_t U32(std::size_t at) const {
        Need(at, 4);
        // Each byte is widened before its shift; as a promoted int, 0x80 or more shifted by 24
        // would reach the sign bit.
        return std::uint32_t(bytes_[at]) | std::uint32_t(bytes_[at + 1]) << 8 | std::uint32_t(bytes_[at + 2]) << 16 |
               std::uint32_t(bytes_[at + 3]) << 24;
    }
    std::uint16_t U16(std::size_t at) const {
        Need(at, 2);
        return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
    }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    std::uint8_t U8(std::size_t at) const {
        Need(at, 1);
        return bytes_[at];
    }
    void Need(std::size_t at, std::size_t count) const {
        // Subtracting instead of adding keeps a huge count from wrapping round. With 100 bytes, 20
        // wanted at 90 fails because only 10 remain; the first test keeps the subtraction from
        // going below zero.
        if (at > bytes_.size() || count > bytes_.size() - at) Invalid("the data is truncated");
    }

private:
    std::span<const std::uint8_t> bytes_;
};

std::uint32_t Xrgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}

}  // namespace

Bitmap DecodeBitmap(std::span<const std::uint8_t> bmp, Size largest) {
    // A picture larger than any screen is of no use to a window, and the
    // bound keeps the pixel count from overflowing and a corrupt header from
    // asking for gigabytes.
    largest.width = std::clamp(largest.width, 1, kLargestPicture.width);
    // A limit of zero or less from the caller becomes 1, and one above kLargestPicture is cut to
    // it.
    largest.height = std::clamp(largest.height, 1, kLargestPicture.height);
    const ByteReader in(bmp);
    if (bmp.size() < 2 || bmp[0] != 'B' || bmp[1] != 'M') Invalid("no \"BM\" signature");
    const std::uint32_t pixelOffset = in.U32(10);

    const std::uint32_t infoSize = in.U32(kFileHeaderSize);
    // With at least 40 bytes here, the fixed fields read below, the last ending at offset 50, lie
    // inside the header.
    if (infoSize < kInfoHeaderMinSize) Invalid("the info header has " + std::to_string(infoSize) + " bytes");
    in.Need(kFileHeaderSize, infoSize);
    // Sizes are held in 64 bits so that negating the lowest 32-bit height, and the products below,
    // cannot overflow.
    const std::int64_t width = in.I32(18);
    const std::int64_t signedHeight = in.I32(22);
    const std::uint16_t planes = in.U16(26);
    const std::uint16_t bitsPerPixel = in.U16(28);
    const std::uint32_t compression = in.U32(30);
    const std::uint32_t colorsUsed = in.U32(46);

    if (planes != 1) Invalid(std::to_string(planes) + " planes");
    if (compression != kUncompressed) Invalid("compressed pixel data");
    if (bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24)
        Invalid(std::to_string(bitsPerPixel) + " bits per pixel");
    // A negative height marks rows stored top row first.
    const bool topDown = signedHeight < 0;
    const std::int64_t height = topDown ? -signedHeight : signedHeight;
    if (width <= 0 || height <= 0) Invalid("size " + std::to_string(width) + " x " + std::to_string(signedHeight));
    if (width > largest.width || height > largest.height)
        Invalid("size " + std::to_string(width) + " x " + std::to_string(height) + ", larger than the " +
                std::to_string(largest.width) + " x " + std::to_string(largest.height) + " allowed");

    std::vector<std::uint32_t> palette;
    if (bitsPerPixel <= 8) {
        const std::uint32_t capacity = 1u << bitsPerPixel;
        if (colorsUsed > capacity) Invalid(std::to_string(colorsUsed) + " palette entries");
        // Zero in the header means a full palette: 16 entries at 4 bits, 256 at 8.
        const std::size_t count = colorsUsed == 0 ? capacity : colorsUsed;
        const std::size_t paletteAt = kFileHeaderSize + infoSize;
        in.Need(paletteAt, count * kPaletteEntrySize);
        palette.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = paletteAt + i * kPaletteEntrySize;
            palette.push_back(Xrgb(in.U8(at + 2), in.U8(at + 1), in.U8(at)));
        }
    }

    // Rounds the row's bits up to whole 32-bit words. Five pixels at 24 bits are 120 bits: (120 +
    // 31) / 32 = 4 words, so 16 bytes, the last one padding.
    const std::size_t stride = static_cast<std::size_t>((width * bitsPerPixel + 31) / 32 * 4);
    // This covers every row the loop below reads; without it the direct indexing into bmp could
    // run past the end.
    in.Need(pixelOffset, stride * static_cast<std::size_t>(height));

    Bitmap out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(static_cast<std::size_t>(width * height));
    auto paletteColor = [&](std::size_t index) {
        // A file may declare fewer colours than its indices can express: with 10 entries at 4
        // bits, the values 10 to 15 are refused.
        if (index >= palette.size()) Invalid("palette index " + std::to_string(index) + " beyond the palette");
        return palette[index];
    };
    for (std::int64_t y = 0; y < height; ++y) {
        // In a bottom-up file of height 3, output row 0 comes from stored row 2.
        const std::size_t row = pixelOffset + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        std::uint32_t* target = out.pixels.data() + y * width;
        for (std::int64_t x = 0; x < width; ++x) {
            switch (bitsPerPixel) {
                case 24: {
                    const std::size_t at = row + static_cast<std::size_t>(x) * 3;
                    target[x] = Xrgb(bmp[at + 2], bmp[at + 1], bmp[at]);
                    break;
                }
                case 8: target[x] = paletteColor(bmp[row + static_cast<std::size_t>(x)]); break;
                default: {
                    // Two pixels a byte, the left one in the high nibble.
                    const std::uint8_t pair = bmp[row + static_cast<std::size_t>(x / 2)];
                    // For x = 3 the byte is number 1 of the row, and the odd x selects its low
                    // nibble.
                    target[x] = paletteColor(x % 2 == 0 ? pair >> 4 : pair & 0x0F);
                    break;
                }
            }
        }
    }
    return out;
}

// Never enlarges: a picture that already fits, an empty one, or a box without area gives the
// picture back unchanged.
Bitmap ShrunkToFit(Bitmap picture, Size box) {
    if (picture.Empty() || box.width <= 0 || box.height <= 0) return picture;
    if (picture.width <= box.width && picture.height <= box.height) return picture;
    // The larger of the two reductions, so that both sides fit; at least one pixel each.
    const std::int64_t w = picture.width;
    const std::int64_t h = picture.height;
    // Compares w / box.width with h / box.height by cross-multiplying, which avoids fractions. For
    // 400 x 100 in a box of 100 x 50, 20000 >= 10000, so the width becomes 100 and the height (100
    // * 100 + 200) / 400 = 25.
    const bool widthRules = w * box.height >= h * box.width;
    Bitmap out;
    out.width = widthRules ? box.width : int(std::max<std::int64_t>(1, (w * box.height + h / 2) / h));
    out.height = widthRules ? int(std::max<std::int64_t>(1, (h * box.width + w / 2) / w)) : box.height;
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
    for (int y = 0; y < out.height; ++y) {
        // The source rows and columns each target pixel covers, every source pixel counted once.
        const std::int64_t y0 = y * h / out.height;
        // The end is exclusive and equals the next row's start. Shrinking 10 rows to 4 puts the
        // borders at 0, 2, 5, 7 and 10, so the blocks are 2, 3, 2 and 3 rows high.
        const std::int64_t y1 = std::max(y0 + 1, (y + 1) * h / out.height);
        for (int x = 0; x < out.width; ++x) {
            const std::int64_t x0 = x * w / out.width;
            const std::int64_t x1 = std::max(x0 + 1, (x + 1) * w / out.width);
            std::uint64_t r = 0, g = 0, b = 0;
            for (std::int64_t sy = y0; sy < y1; ++sy) {
                for (std::int64_t sx = x0; sx < x1; ++sx) {
                    const std::uint32_t p = picture.pixels[std::size_t(sy * w + sx)];
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                }
            }
            // Adding half of n before dividing rounds to the nearest value: a sum of 7 over 4
            // pixels gives 2, not 1. The average stays at most 255, so the narrowing loses
            // nothing.
            const std::uint64_t n = std::uint64_t((y1 - y0) * (x1 - x0));
            out.pixels[std::size_t(y) * std::size_t(out.width) + std::size_t(x)] =
                Xrgb(std::uint8_t((r + n / 2) / n), std::uint8_t((g + n / 2) / n), std::uint8_t((b + n / 2) / n));
        }
    }
    return out;
}

}  // namespace platform
