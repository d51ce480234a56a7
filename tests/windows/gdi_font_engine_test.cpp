// The GDI engine with the program's faces (bin/fonts beside the test, as
// beside the program).

#include "platform/fonts/GdiFontEngine.h"

#include <gtest/gtest.h>

#include "platform/gfx/PixelBuffer.h"

namespace platform {
namespace {

// The layouts scale by the cell height of their face: GDI's own rounding
// (ascent and descent each to the nearest pixel) made "MS Sans Serif" 13
// bold one pixel lower than on Linux, and every form 15/16 of its size.
TEST(GdiFontEngine, CellsAreAsHighAsOnLinux) {
    auto engine = CreateGdiFontEngine();
    const struct {
        FontRequest request;
        int cell;
    } cases[] = {
        {.request = {"MS Sans Serif", 13, true}, .cell = 16},
        {.request = {"MS Sans Serif", 13, false}, .cell = 16},
    };
    for (const auto& c : cases) EXPECT_EQ(engine->Open(c.request)->CellHeight(), c.cell) << c.request.family;
}

TEST(GdiFontEngine, TheLayoutsFamiliesComeToTheProgramsFaces) {
    auto engine = CreateGdiFontEngine();
    EXPECT_EQ(engine->Open({"Digital", 24, false})->ResolvedFamily(), "DSEG7 Classic");
    EXPECT_EQ(engine->Open({"MS Sans Serif", 13, true})->ResolvedFamily(), "DejaVu Sans Condensed");
    EXPECT_EQ(engine->Open({"Arial Black", 11, false})->ResolvedFamily().rfind("Open Sans", 0), 0u);
    // The same request is the same face.
    EXPECT_EQ(engine->Open({"Digital", 24, false}), engine->Open({"Digital", 24, false}));
}

// DSEG7's digits at 64 % of their width: ten of them fit a display laid out
// for a narrow face.
TEST(GdiFontEngine, TheDisplaysFaceIsNarrowed) {
    auto engine = CreateGdiFontEngine();
    const auto face = engine->Open({"Digital", 24, false});
    EXPECT_LE(face->TextWidth("0000000000"), 132);
    EXPECT_GT(face->TextWidth("0000000000"), 80);
}

TEST(GdiFontEngine, TextIsDrawnWithinItsClip) {
    auto engine = CreateGdiFontEngine();
    const auto face = engine->Open({"MS Sans Serif", 13, true});
    PixelBuffer pixels(60, 20, Color{255, 255, 255});
    face->DrawText(pixels, Rect{0, 0, 30, 20}, Point{2, 2}, "8888", Color{0, 0, 0});
    int inked = 0, outside = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            if (pixels.At(x, y) != 0xFFFFFF) (x < 30 ? inked : outside) += 1;
    EXPECT_GT(inked, 20);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace platform
