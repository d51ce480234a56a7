// The forms' XRGB8888 pixels converted for the true-colour screens an X
// server may have, and the screens refused with the reason.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/x11/PixelFormat.h"

using namespace platform;
using namespace platform::x11;

namespace {

// Describes a true-colour screen by its depth, the bits a pixel takes in memory and its three
// channel masks. The server's byte order is least significant first unless `msb` says otherwise.
VisualLayout TrueColour(int depth, int bits, std::uint32_t r, std::uint32_t g, std::uint32_t b, bool msb = false) {
    return {.trueColour = true, .depth = depth, .bitsPerPixel = bits, .redMask = r, .greenMask = g, .blueMask = b,
            .serverBigEndian = msb};
}

// Gives the format of a screen the test expects to be accepted. A refusal is a failure with its
// reason but does not end the test: a default PixelFormat stands in, since a function that returns
// a value cannot use ASSERT.
PixelFormat Format(const VisualLayout& v) {
    std::string why;
    const auto f = FormatOf(v, why);
    EXPECT_TRUE(f) << why;
    return f.value_or(PixelFormat{});
}

// A channel is scaled by its largest value over 255 and rounded to the nearest: 0x80 gives 128 *
// 31 / 255 = 15.56, so 16, in five bits; 31.62, so 32, in six; and 513.51, so 514, in ten. Cutting
// off the fraction would give 15, 31 and 513.
TEST(PixelFormatTest, EachScreenGetsEachChannelRoundedToItsWidth) {
    struct Case {
        const char* screen;
        VisualLayout visual;
        std::uint32_t xrgb;
        // The pixel as the client holds it, so with its bytes swapped when the server's order
        // differs: red, 0xF800, is then 0x00F8.
        std::uint32_t expected;
    };
    const Case cases[] = {
        {.screen = "24-bit, our layout", .visual = TrueColour(24, 32, 0xFF0000, 0xFF00, 0xFF), .xrgb = 0x123456,
         .expected = 0x123456},
        {.screen = "24-bit, blue first", .visual = TrueColour(24, 32, 0xFF, 0xFF00, 0xFF0000), .xrgb = 0x123456,
         .expected = 0x563412},
        {.screen = "16-bit white", .visual = TrueColour(16, 16, 0xF800, 0x7E0, 0x1F), .xrgb = 0xFFFFFF,
         .expected = 0xFFFF},
        // The calculator's face: 0x80 is 16.06 of 31 and 32.12 of 63.
        {.screen = "16-bit grey", .visual = TrueColour(16, 16, 0xF800, 0x7E0, 0x1F), .xrgb = 0x808080,
         .expected = (16u << 11) | (32u << 5) | 16u},
        {.screen = "16-bit pure green", .visual = TrueColour(16, 16, 0xF800, 0x7E0, 0x1F), .xrgb = 0x00FF00,
         .expected = 0x7E0},
        {.screen = "15-bit red", .visual = TrueColour(15, 16, 0x7C00, 0x3E0, 0x1F), .xrgb = 0xFF0000,
         .expected = 0x7C00},
        {.screen = "30-bit white", .visual = TrueColour(30, 32, 0x3FF00000, 0xFFC00, 0x3FF), .xrgb = 0xFFFFFF,
         .expected = 0x3FFFFFFF},
        // 0x80 of 255 is 513.0 of 1023.
        {.screen = "30-bit grey", .visual = TrueColour(30, 32, 0x3FF00000, 0xFFC00, 0x3FF), .xrgb = 0x808080,
         .expected = (514u << 20) | (514u << 10) | 514u},
        {.screen = "16-bit, the server's bytes the other way", .visual = TrueColour(16, 16, 0xF800, 0x7E0, 0x1F, true),
         .xrgb = 0xFF0000, .expected = 0x00F8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        VisualLayout visual = c.visual;
        // The table is written for a little-endian client.
        if constexpr (std::endian::native == std::endian::big) visual.serverBigEndian = !visual.serverBigEndian;
        const PixelConverter converter(Format(visual));
        EXPECT_EQ(converter.Convert(c.xrgb), c.expected);
        // The alpha byte a form leaves in its pixels never reaches the screen.
        EXPECT_EQ(converter.Convert(0xFF000000u | c.xrgb), c.expected);
    }
}

TEST(PixelFormatTest, OnlyOurOwnLayoutIsTakenUnconverted) {
    EXPECT_TRUE(Format(TrueColour(24, 32, 0xFF0000, 0xFF00, 0xFF)).IsOurs());
    EXPECT_FALSE(Format(TrueColour(24, 32, 0xFF, 0xFF00, 0xFF0000)).IsOurs());
    EXPECT_FALSE(Format(TrueColour(16, 16, 0xF800, 0x7E0, 0x1F)).IsOurs());
    EXPECT_FALSE(Format(TrueColour(30, 32, 0x3FF00000, 0xFFC00, 0x3FF)).IsOurs());
    // The masks are ours, but the server's order is made the opposite of the client's, whichever
    // that is, so the bytes still need swapping.
    EXPECT_FALSE(Format(TrueColour(24, 32, 0xFF0000, 0xFF00, 0xFF, std::endian::native == std::endian::little))
                     .IsOurs());
}

// Each refusal must return nothing and leave its reason in `why`. 0xFC00 and 0x7E0 share bit 10;
// 0xA800 has bits 15, 13 and 11 but not those between; 0x1F0000 starts at bit 16, beyond a 16-bit
// pixel.
TEST(PixelFormatTest, ScreensThatAreNotTrueColourAreRefusedWithTheReason) {
    struct Case {
        VisualLayout visual;
        const char* reason;
    };
    const Case cases[] = {
        {.visual = {.trueColour = false, .depth = 8, .bitsPerPixel = 8}, .reason = "8-bit with a colour map"},
        {.visual = TrueColour(24, 24, 0xFF0000, 0xFF00, 0xFF), .reason = "24 bits wide"},
        {.visual = TrueColour(16, 16, 0xFC00, 0x7E0, 0x1F), .reason = "not laid out"},   // overlapping
        {.visual = TrueColour(16, 16, 0xA800, 0x7E0, 0x1F), .reason = "not laid out"},   // a gap in red
        {.visual = TrueColour(16, 16, 0x1F0000, 0x7E0, 0x1F), .reason = "do not fit"},  // red past 16 bits
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(FormatOf(c.visual, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(PixelFormatTest, AnAreaIsWrittenAtItsPlaceInTheTarget) {
    const PixelConverter converter(Format(TrueColour(16, 16, 0xF800, 0x7E0, 0x1F)));
    // A 3 x 2 source; its right column converted into a 1 x 2 target of its
    // own, and into the same place of a whole 3 x 2 target (rows of 8 bytes).
    const std::vector<std::uint32_t> source = {0, 0, 0xFF0000, 0, 0, 0x0000FF};
    std::vector<char> alone(8, 0x55);
    // The target's rows are 4 bytes and its first pixel stands for the source's column 2, row 0,
    // so the lower pixel lands at byte 4.
    converter.ConvertArea(source.data(), 3, {2, 0, 1, 2}, alone.data(), 4, {2, 0});
    std::uint16_t top = 0, bottom = 0;
    // Copied out, since a char buffer may not be read through a uint16_t pointer.
    std::memcpy(&top, alone.data(), 2);
    std::memcpy(&bottom, alone.data() + 4, 2);
    EXPECT_EQ(top, converter.Convert(0xFF0000));
    EXPECT_EQ(bottom, converter.Convert(0x0000FF));
    std::vector<char> whole(16, 0x55);
    // With no origin given the target is laid out like the source: row 1 begins at byte 8 and
    // column 2 is 2 * 2 bytes further, at 12.
    converter.ConvertArea(source.data(), 3, {2, 0, 1, 2}, whole.data(), 8);
    std::memcpy(&bottom, whole.data() + 8 + 4, 2);
    EXPECT_EQ(bottom, converter.Convert(0x0000FF));
    EXPECT_EQ(whole[0], 0x55) << "outside the area nothing is written";
}

}  // namespace
