/*
 * Bitmap files are built in memory byte by byte, decoded with DecodeBitmap and compared with the
 * same function of x and y that painted them. The refusal tests start from a valid file and spoil
 * one thing, so the expected message can be tied to that field. Further tests cover the size limit
 * a caller may pass, the averaging in ShrunkToFit and the pictures found through FindResource.
 */
#include "platform/gfx/Bitmap.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/PlatformErrors.h"
#include "platform/layout/Resources.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the low 16 bits, least significant byte first. The vector's index is not checked, so both
// bytes must already exist.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// Writes a bitmap file the way a paint program would: rows bottom-up unless
// the height is negative, each padded to four bytes.  `index(x, y)` gives a
// palette index (4 and 8 bits) or an XRGB colour (24 bits) for the pixel at
// x, y counted from the top.
struct BmpSpec {
    // The tests fill this struct by position, so a new field belongs at the end, or the existing
    // initialisers shift.
    int width = 0;
    int height = 0;  // negative: top-down
    // MakeBmp treats anything other than 24 or 8 as four bits per pixel.
    int bits = 8;
    // Called once for each pixel; it must be set whenever the picture has any.
    std::function<std::uint32_t(int x, int y)> pixel;
    std::vector<std::uint32_t> palette = {};  // XRGB
    std::uint32_t colorsUsed = 0;             // written as is; 0 means the full palette
    // The palette starts right behind this many bytes, so a larger value moves both the palette
    // and the pixels.
    std::uint32_t infoSize = 40;
};

Bytes MakeBmp(const BmpSpec& s) {
    const int rows = s.height < 0 ? -s.height : s.height;
    // Rounds the row's bits up to whole 32-bit words: width 5 takes 20 bits at depth 4, giving 4
    // bytes, and 40 bits at depth 8, giving 8 bytes.
    const std::size_t stride = (static_cast<std::size_t>(s.width) * s.bits + 31) / 32 * 4;
    const std::size_t paletteAt = 14 + s.infoSize;
    const std::size_t pixelsAt = paletteAt + 4 * s.palette.size();
    // The zero fill matters: it leaves the compression field at 0, sets the row padding and the
    // fourth byte of each palette entry, and gives the nibble code below clean bytes to OR into.
    Bytes b(pixelsAt + stride * rows, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(pixelsAt));
    Put32(b, 14, s.infoSize);
    Put32(b, 18, static_cast<std::uint32_t>(s.width));
    // A negative height goes in as its two's complement bit pattern, which marks the rows as
    // top-down.
    Put32(b, 22, static_cast<std::uint32_t>(s.height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<std::uint32_t>(s.bits));
    Put32(b, 46, s.colorsUsed);
    // Palette entries are stored blue, green, red and a zero byte, so 0x123456 becomes 56 34 12
    // 00.
    for (std::size_t i = 0; i < s.palette.size(); ++i) {
        b[paletteAt + 4 * i] = s.palette[i] & 0xFF;
        b[paletteAt + 4 * i + 1] = (s.palette[i] >> 8) & 0xFF;
        b[paletteAt + 4 * i + 2] = (s.palette[i] >> 16) & 0xFF;
    }
    for (int y = 0; y < rows; ++y) {
        // With two rows stored bottom-up, y = 0 lands in the second row of the file and y = 1 in
        // the first.
        const std::size_t row = pixelsAt + stride * static_cast<std::size_t>(s.height < 0 ? y : rows - 1 - y);
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t v = s.pixel(x, y);
            if (s.bits == 24) {
                b[row + 3 * x] = v & 0xFF;
                b[row + 3 * x + 1] = (v >> 8) & 0xFF;
                b[row + 3 * x + 2] = (v >> 16) & 0xFF;
            } else if (s.bits == 8) {
                b[row + x] = static_cast<std::uint8_t>(v);
            } else {
                // The left pixel of a pair takes the high nibble. The index must be below 16, as
                // an odd pixel's value is not masked and would spill into its neighbour.
                b[row + x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? v << 4 : v);
            }
        }
    }
    return b;
}

// Red follows x and green follows y, so swapped axes, rows or channels show up: (2, 1) gives
// 0x300307. x must stay below 15 for the colour to fit in 24 bits.
std::uint32_t Gradient(int x, int y) {
    return 0x100000u * static_cast<std::uint32_t>(x + 1) + 0x000300u * static_cast<std::uint32_t>(y) + 7;
}

// The size checks come first because the loop indexes pixels without a bounds check. A failed
// ASSERT leaves this helper, not the calling test.
void ExpectPixels(const Bitmap& bmp, int width, int height, const std::function<std::uint32_t(int, int)>& expected) {
    ASSERT_EQ(bmp.width, width);
    ASSERT_EQ(bmp.height, height);
    ASSERT_EQ(bmp.pixels.size(), static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(bmp.pixels[y * width + x], expected(x, y)) << "pixel " << x << "," << y;
}

TEST(DecodeBitmap, TrueColourInEitherRowOrder) {
    // Width 3: 9 bytes of pixels and 3 of padding per row.
    for (int sign : {1, -1}) {
        const Bytes file = MakeBmp({3, 2 * sign, 24, Gradient});
        ExpectPixels(DecodeBitmap(file), 3, 2, Gradient);
    }
}

TEST(DecodeBitmap, PaletteColoursAtEightAndFourBits) {
    const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    // The first row runs through all five entries and each later row is shifted by two, so rows in
    // the wrong order do not match.
    auto index = [](int x, int y) { return static_cast<std::uint32_t>((x + 2 * y) % 5); };
    auto colour = [&](int x, int y) { return palette[index(x, y)]; };
    for (int bits : {8, 4}) {
        for (int sign : {1, -1}) {
            // Width 5: odd for the nibbles, and a row that needs padding at both depths.
            ExpectPixels(DecodeBitmap(MakeBmp({5, 3 * sign, bits, index, palette, 5})), 5, 3, colour);
        }
    }
}

TEST(DecodeBitmap, FullPaletteWhenColoursUsedIsZero) {
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t i = 0; i < 256; ++i) palette[i] = i * 0x010101u;
    // Each of the 256 indices occurs exactly once; (1, 2) is index 18 and must come out as
    // 0x121212.
    auto index = [](int x, int y) { return static_cast<std::uint32_t>(x * 16 + y); };
    const Bytes file = MakeBmp({16, 16, 8, index, palette, 0});
    ExpectPixels(DecodeBitmap(file), 16, 16,
                 [](int x, int y) { return static_cast<std::uint32_t>(x * 16 + y) * 0x010101u; });
}

TEST(DecodeBitmap, LongerInfoHeadersPlaceThePaletteAfterThem) {
    const std::vector<std::uint32_t> palette = {0xABCDEF, 0x010203};
    auto index = [](int x, int) { return static_cast<std::uint32_t>(x); };
    // A header of 124 bytes puts the palette at offset 138 instead of 54.
    ExpectPixels(DecodeBitmap(MakeBmp({2, 2, 8, index, palette, 2, 124})), 2, 2,
                 [&](int x, int) { return palette[x]; });
}

TEST(DecodeBitmap, RefusesWhatItCannotDecode) {
    const std::vector<std::uint32_t> twoColours = {0, 0xFFFFFF};
    // Makes a fresh file of 78 bytes for each case: 54 of headers, 8 of palette and 16 of pixels,
    // with no row padding. Several cases depend on these numbers: five rows would need 82 bytes,
    // and the last byte is a real pixel, so setting it to 7 yields a bad index.
    auto valid = [&] {
        return MakeBmp({4, 4, 8, [](int x, int) { return static_cast<std::uint32_t>(x % 2); }, twoColours, 2});
    };
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        // Part of the expected message; it proves that the intended check refused the file and not
        // another one.
        const char* fragment;
    };
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "signature"},
        {"signature only", [](Bytes& b) { b.resize(2); }, "truncated"},
        {"wrong signature", [](Bytes& b) { b[0] = 'P'; }, "signature"},
        {"old core header", [](Bytes& b) { Put32(b, 14, 12); }, "info header"},
        {"header longer than the file", [](Bytes& b) { Put32(b, 14, 0x7FFFFFFF); }, "truncated"},
        {"run-length compressed", [](Bytes& b) { Put32(b, 30, 1); }, "compressed"},
        {"one bit per pixel", [](Bytes& b) { Put16(b, 28, 1); }, "1 bits per pixel"},
        {"sixteen bits per pixel", [](Bytes& b) { Put16(b, 28, 16); }, "16 bits per pixel"},
        {"thirty-two bits per pixel", [](Bytes& b) { Put16(b, 28, 32); }, "32 bits per pixel"},
        {"two planes", [](Bytes& b) { Put16(b, 26, 2); }, "planes"},
        {"zero width", [](Bytes& b) { Put32(b, 18, 0); }, "size"},
        {"negative width", [](Bytes& b) { Put32(b, 18, static_cast<std::uint32_t>(-4)); }, "size"},
        {"zero height", [](Bytes& b) { Put32(b, 22, 0); }, "size"},
        {"most negative height", [](Bytes& b) { Put32(b, 22, 0x80000000u); }, "size"},
        {"enormous width", [](Bytes& b) { Put32(b, 18, 1u << 30); }, "size"},
        {"more colours than the depth allows", [](Bytes& b) { Put32(b, 46, 257); }, "palette entries"},
        {"palette past the end", [](Bytes& b) { Put32(b, 46, 256); }, "truncated"},
        {"pixel offset past the end", [](Bytes& b) { Put32(b, 10, 0xFFFFFFF0u); }, "truncated"},
        {"last pixel byte missing", [](Bytes& b) { b.pop_back(); }, "truncated"},
        {"taller than its data", [](Bytes& b) { Put32(b, 22, 5); }, "truncated"},
        {"index beyond the palette", [](Bytes& b) { b.back() = 7; }, "palette index 7"},
    };
    for (const auto& c : cases) {
        Bytes file = valid();
        c.damage(file);
        try {
            DecodeBitmap(file);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test.
            ADD_FAILURE() << c.what << ": decoded";
        } catch (const EResourceError& e) {
            EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << c.what << ": " << e.Message();
        }
    }
    // Shows that the undamaged file decodes, so the refusals above come from the damage.
    EXPECT_NO_THROW(DecodeBitmap(valid()));
}

// An icon is a small picture: one of 16384 x 2047 is refused by its header,
// before a pixel is decoded (its data is not even there).
TEST(DecodeBitmap, ALimitByUseIsCheckedBeforeAnyPixel) {
    Bytes huge = MakeBmp({4, 4, 24, [](int, int) { return 0u; }});
    Put32(huge, 18, 16384);
    Put32(huge, 22, 2047);
    // The same file fails differently under the two limits: the icon limit stops it by size, while
    // the picture limit lets the size pass and the missing data is noticed next.
    for (const Size largest : {kLargestIcon, kLargestPicture}) {
        try {
            DecodeBitmap(huge, largest);
            ADD_FAILURE() << "decoded";
        } catch (const EResourceError& e) {
            const bool icon = largest == kLargestIcon;
            EXPECT_EQ(e.Message(), icon ? "Not a supported bitmap: size 16384 x 2047, larger than the 256 x 256 allowed"
                                        : "Not a supported bitmap: the data is truncated");
        }
    }
    // One pixel over the icon limit in a single direction is enough for a refusal, although the
    // default limit accepts it; exactly 256 x 256 is still allowed.
    const Bytes wide = MakeBmp({257, 1, 24, [](int, int) { return 0u; }});
    EXPECT_THROW(DecodeBitmap(wide, kLargestIcon), EResourceError);
    EXPECT_EQ(DecodeBitmap(wide).width, 257);
    EXPECT_EQ(DecodeBitmap(MakeBmp({256, 256, 24, [](int, int) { return 0u; }}), kLargestIcon).width, 256);
}

TEST(ShrunkToFit, KeepsTheProportionsAndAveragesWhatEachPixelCovers) {
    const auto picture = [](int w, int h, std::function<std::uint32_t(int, int)> colour) {
        Bitmap b;
        b.width = w;
        b.height = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.pixels.push_back(colour(x, y));
        return b;
    };
    // The longer side decides the scale: 100 x 300 becomes 100 * 64 / 300 = 21 wide. A picture
    // that already fits is not enlarged, and a side that would shrink to nothing, as in 1000 x 1,
    // stays at 1.
    const struct {
        int width, height;
        Size box;
        Size shrunk;
    } sizes[] = {
        {256, 256, {64, 64}, {64, 64}}, {256, 128, {64, 64}, {64, 32}}, {100, 300, {64, 64}, {21, 64}},
        {32, 32, {64, 64}, {32, 32}},   {1000, 1, {64, 64}, {64, 1}},
    };
    for (const auto& c : sizes) {
        const Bitmap out = ShrunkToFit(picture(c.width, c.height, [](int, int) { return 0x102030u; }), c.box);
        EXPECT_EQ((Size{out.width, out.height}), c.shrunk) << c.width << " x " << c.height;
        ASSERT_EQ(out.pixels.size(), std::size_t(out.width) * std::size_t(out.height));
        EXPECT_EQ(out.pixels.front(), 0x102030u);
        EXPECT_EQ(out.pixels.back(), 0x102030u);
    }
    // Black and white squares two pixels wide become grey, the halves' average.
    const Bitmap checks = picture(4, 4, [](int x, int y) { return ((x / 2 + y / 2) % 2) ? 0xFFFFFFu : 0u; });
    // Here each result pixel covers exactly one square, so black and white stay pure. Shrunk to a
    // single pixel, eight white and eight black pixels average 127.5, which rounds up to 0x80.
    const Bitmap two = ShrunkToFit(checks, {2, 2});
    EXPECT_EQ(two.pixels, (std::vector<std::uint32_t>{0, 0xFFFFFF, 0xFFFFFF, 0}));
    EXPECT_EQ(ShrunkToFit(checks, {1, 1}).pixels, (std::vector<std::uint32_t>{0x808080}));
}

TEST(DecodeBitmap, EveryTruncationIsRefused) {
    // Each row has 3 bytes of pixels and 1 of padding, so the longest cut loses just a padding
    // byte and must still be refused.
    const Bytes file =
        MakeBmp({5, 3, 4, [](int x, int) { return static_cast<std::uint32_t>(x % 4); }, {0, 1, 2, 3}, 4});
    for (std::size_t length = 0; length < file.size(); ++length)
        EXPECT_THROW(DecodeBitmap(std::span(file.data(), length)), EResourceError) << length;
}

TEST(EmbeddedPictures, DecodeAtTheirDesignedSizeAndDepth) {
    struct Picture {
        const char* name;
        int width, height, bits;
    };
    for (const Picture& p : {Picture{"main-picture.bmp", 72, 84, 8}, Picture{"program-icon.bmp", 32, 32, 4}}) {
        const auto bytes = FindResource(p.name);
        ASSERT_TRUE(bytes.has_value()) << p.name;
        // Guards the direct read of byte 28, the low byte of the bits-per-pixel field. The depth
        // is read from the file because the test takes only the size and pixels from a decoded
        // Bitmap.
        ASSERT_GT(bytes->size(), 29u);
        EXPECT_EQ((*bytes)[28], p.bits) << p.name;
        const Bitmap bmp = DecodeBitmap(*bytes);
        EXPECT_EQ(bmp.width, p.width) << p.name;
        EXPECT_EQ(bmp.height, p.height) << p.name;
    }
}

}  // namespace
}  // namespace platform
