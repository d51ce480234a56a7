/*
 * Checks the software painter by drawing into small in-memory pixel buffers and reading the pixels
 * back; only the accelerator table works on plain strings. A Painter holds no picture of its own:
 * it draws straight into the buffer it is given, moved by an origin and cut by a clip, so the
 * buffer is what gets examined afterwards. Clipping comes first, then edges, focus dots, captions,
 * buttons and the stop icon, with pixels worked out by hand or compared with a second drawing. The
 * last tests compare whole pictures with stored golden images, where a change in layout, font or
 * colour shows up without saying which call caused it.
 */
#include "platform/gfx/Painter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fonts/TtfFontEngine.h"
#include "tests/platform/support/GoldenImage.h"

namespace platform {
namespace {

// The checks find drawn pixels by comparing with this colour, so a test that looks for stray
// drawing has to use an ink that differs from it.
constexpr Color kBackground{10, 20, 30};
constexpr Color kInk{200, 40, 90};

// The expected clip result, worked out apart from the painter. Right and bottom are exclusive:
// {35, 25, 10, 10} against a 40 by 30 buffer gives {35, 25, 5, 5}. Rectangles that do not meet, or
// that have a zero or negative size, give the empty Rect{}, never a negative width.
Rect Intersection(Rect a, Rect b) {
    const int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
    const int right = std::min(a.Right(), b.Right()), bottom = std::min(a.Bottom(), b.Bottom());
    return right <= left || bottom <= top ? Rect{} : Rect{left, top, right - left, bottom - top};
}

// Every pixel outside `allowed` still shows the background.
::testing::AssertionResult UntouchedOutside(const PixelBuffer& b, Rect allowed) {
    // Stops at the first stray pixel, in row order, and names it. An empty `allowed` contains no
    // point, so callers pass {} to demand that the whole buffer is untouched.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (!allowed.Contains({x, y}) && b.At(x, y) != kBackground.Xrgb())
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " outside the clip was drawn";
    return ::testing::AssertionSuccess();
}

// Gives each test a fresh background-coloured buffer, with a painter whose clip is the whole of
// it. The buffer has to be declared before the painter, because members are built in that order
// and the painter is made from the buffer.
class PainterTest : public ::testing::Test {
protected:
    PixelBuffer buffer{40, 30, kBackground};
    Painter painter{buffer, buffer.Bounds()};
};

// --- clipping ---------------------------------------------------------------

TEST_F(PainterTest, FillRectTouchesExactlyTheVisiblePartOfItsRectangle) {
    const Rect cases[] = {
        {5, 5, 10, 10},     // inside
        {-5, -5, 10, 10},   // over the top-left corner
        {35, 25, 10, 10},   // over the bottom-right corner
        {-10, 10, 100, 3},  // wider than the buffer
        {50, 50, 5, 5},     // wholly outside, right and below
        {-20, -20, 5, 5},   // wholly outside, left and above
        {5, 5, -3, 4},      // negative width
        {5, 5, 0, 4},       // empty
    };
    for (Rect r : cases) {
        // A new buffer for each rectangle, since ink left by an earlier case would look like a
        // wrong pixel in the next.
        PixelBuffer b(40, 30, kBackground);
        Painter(b, b.Bounds()).FillRect(r, kInk);
        // For {-5, -5, 10, 10} this is {0, 0, 5, 5}, and for {-10, 10, 100, 3} it is {0, 10, 40,
        // 3}.
        const Rect visible = Intersection(r, b.Bounds());
        // Looks at both sides of the edge: a missing pixel inside the visible part fails just as a
        // stray one outside it does.
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                ASSERT_EQ(b.At(x, y), (visible.Contains({x, y}) ? kInk : kBackground).Xrgb())
                    << "rect " << r.left << "," << r.top << " " << r.width << "x" << r.height << " at " << x << ","
                    << y;
    }
}

TEST_F(PainterTest, SubPainterMovesTheOriginAndNarrowsTheClip) {
    Painter sub = painter.Sub({10, 8, 12, 6});
    EXPECT_EQ(sub.Origin(), (Point{10, 8}));
    EXPECT_EQ(sub.Clip(), (Rect{10, 8, 12, 6}));
    // In the sub-painter's coordinates, so in the buffer it starts at (-90, -92) and runs far past
    // the right and bottom. Only the clip can hold it back.
    sub.FillRect({-100, -100, 1000, 1000}, kInk);
    EXPECT_TRUE(UntouchedOutside(buffer, {10, 8, 12, 6}));
    // The first and last pixel of the clip, 10 + 12 - 1 = 21 and 8 + 6 - 1 = 13, prove that the
    // clip is filled up to its exclusive edges.
    EXPECT_EQ(buffer.At(10, 8), kInk.Xrgb());
    EXPECT_EQ(buffer.At(21, 13), kInk.Xrgb());

    // A sub-area of a sub-area is clipped by both.
    Painter inner = sub.Sub({8, 2, 20, 20});
    // Origins add up: 10 + 8 = 18 and 8 + 2 = 10.
    EXPECT_EQ(inner.Origin(), (Point{18, 10}));
    // The outer clip ends at x 22 and y 14, which leaves 4 by 4 of the 20 by 20 asked for.
    EXPECT_EQ(inner.Clip(), (Rect{18, 10, 4, 4}));
}

TEST_F(PainterTest, ClipBeyondTheBufferIsCutToTheBuffer) {
    // Painters may be made with a clip larger than the buffer; the constructor has to cut it,
    // because the drawing calls rely on the clip to stay within the pixels.
    Painter wide(buffer, {-50, -50, 500, 500});
    EXPECT_EQ(wide.Clip(), buffer.Bounds());
    wide.FillRect({-100, -100, 1000, 1000}, kInk);
    for (int y = 0; y < buffer.Height(); ++y)
        for (int x = 0; x < buffer.Width(); ++x) ASSERT_EQ(buffer.At(x, y), kInk.Xrgb());
}

// Each drawing operation, placed half outside a small clip in the middle of
// the buffer: nothing may land outside the clip (and AddressSanitizer sees
// any write outside the buffer itself when the clip is the buffer's edge).
TEST(PainterClipping, NoOperationDrawsOutsideTheClip) {
    auto engine = CreateTtfFontEngine();
    const auto font = engine->Open({"MS Sans Serif", 13, true});
    // Exactly 20 * 20 = 400 pixels. With fewer the bitmap would not be drawn at all, and its
    // clipping would go untested.
    Bitmap bmp{20, 20, std::vector<std::uint32_t>(400, kInk.Xrgb())};
    // Measured from the clip's corner, not the buffer's. With the first clip, {-15, -15} is (-3,
    // -5) in the buffer, so shapes enter from the top left; the last two places keep the 30 by 24
    // rectangle wholly outside either clip.
    const std::vector<Point> places = {{-15, -15}, {-8, 4}, {10, -12}, {14, 14}, {-40, -40}, {60, 60}};
    // The second clip is the whole buffer, so the pixel check has nothing outside it to look at;
    // that round is there for writes beyond the buffer's memory.
    const Rect clips[] = {{12, 10, 16, 10}, {0, 0, 40, 30}};
    for (Rect clip : clips) {
        for (Point at : places) {
            PixelBuffer b(40, 30, kBackground);
            Painter p = Painter(b, b.Bounds()).Sub(clip);
            const Rect r{at.x, at.y, 30, 24};
            p.FillRect(r, kInk);
            p.FrameRect(r, kInk);
            p.HLine(at.x, at.y, 60, kInk);
            p.VLine(at.x, at.y, 60, kInk);
            p.RaisedEdge(r);
            p.SunkenEdge(r);
            p.DottedFocusRect(r);
            p.Text(*font, at, "Wide text", kInk);
            p.Caption(*font, r, "&Demo", kInk);
            p.AlignedText(*font, r, "0.5", kInk, TextAlign::Right);
            // The four flags are, in order, pressed, focused, default and enabled. Setting them
            // all sends the frame, the edges, the focus dots and the shifted caption through the
            // clip in one call.
            p.PushButton(r, *font, "&Close", {true, true, true, true});
            p.DrawBitmap(bmp, at);
            p.StopIcon(at);
            // Checked once after the whole series, so a failure names the place but not the
            // operation. Comment out calls to find the one that strayed.
            EXPECT_TRUE(UntouchedOutside(b, clip)) << "at " << at.x << "," << at.y;
        }
    }
}

TEST(PainterClipping, BitmapIsCopiedWithItsOwnRowsWhenClipped) {
    Bitmap bmp{4, 3, {}};
    // Each pixel's value tells where it came from: row * 4 + column + 1.
    for (int i = 0; i < 12; ++i) bmp.pixels.push_back(std::uint32_t(i + 1));
    PixelBuffer b(6, 6, kBackground);
    Painter(b, b.Bounds()).DrawBitmap(bmp, {-1, 4});
    // Columns 1..3 of rows 0..1 of the picture land at x 0..2, y 4..5.
    EXPECT_EQ(b.At(0, 4), 2u);
    EXPECT_EQ(b.At(2, 4), 4u);
    // Row 1, column 1 is 4 + 1 + 1 = 6. A copy that stepped on by the three visible columns
    // instead of the bitmap's full width of four would put 5 here.
    EXPECT_EQ(b.At(0, 5), 6u);
    // The bitmap covers x -1 to 2, so this is the first pixel to its right, and the next check
    // looks at the row just above it.
    EXPECT_EQ(b.At(3, 4), kBackground.Xrgb());
    EXPECT_EQ(b.At(0, 3), kBackground.Xrgb());
}

TEST(PainterClipping, BitmapWithTooFewPixelsIsNotDrawn) {
    // Half of the 100 pixels that 10 by 10 needs. The bitmap is refused as a whole; the five rows
    // that do exist are not drawn either.
    Bitmap bmp{10, 10, std::vector<std::uint32_t>(50, kInk.Xrgb())};
    PixelBuffer b(12, 12, kBackground);
    Painter(b, b.Bounds()).DrawBitmap(bmp, {0, 0});
    EXPECT_TRUE(UntouchedOutside(b, {}));
}

// --- edges ------------------------------------------------------------------

struct PixelCase {
    int x;
    int y;
    Color expected;
};

// Coordinates are the buffer's own, whatever painter did the drawing. EXPECT rather than ASSERT
// lets one run list every wrong pixel, which shows the shape of a broken edge better than the
// first one alone.
void ExpectPixels(const PixelBuffer& b, const std::vector<PixelCase>& cases, const char* what) {
    for (const PixelCase& c : cases)
        EXPECT_EQ(b.At(c.x, c.y), c.expected.Xrgb()) << what << " at " << c.x << "," << c.y;
}

TEST_F(PainterTest, RaisedEdgeIsLightTopLeftAndDarkBottomRight) {
    painter.RaisedEdge({2, 2, 8, 6});  // columns 2..9, rows 2..7
    using S = SystemColors;
    // An edge is two rings, each one pixel wide. The dark sides own the shared corners: top right
    // (9, 2) and bottom left (2, 7) are dark in the outer ring, as (8, 3) and (3, 6) are in the
    // inner one. From (4, 4) inwards nothing is painted, so the caller fills the face.
    ExpectPixels(buffer,
                 {
                     {2, 2, S::kBtnHighlight},
                     {8, 2, S::kBtnHighlight},
                     {2, 6, S::kBtnHighlight},
                     {9, 2, S::k3DDkShadow},
                     {2, 7, S::k3DDkShadow},
                     {9, 7, S::k3DDkShadow},
                     {3, 3, S::k3DLight},
                     {7, 3, S::k3DLight},
                     {3, 5, S::k3DLight},
                     {8, 3, S::kBtnShadow},
                     {3, 6, S::kBtnShadow},
                     {8, 6, S::kBtnShadow},
                     {4, 4, kBackground},
                     {7, 5, kBackground},
                     {1, 1, kBackground},
                     {10, 8, kBackground},
                 },
                 "raised");
}

TEST_F(PainterTest, SunkenEdgeIsDarkTopLeftAndLightBottomRight) {
    painter.SunkenEdge({2, 2, 8, 6});
    using S = SystemColors;
    // The same two rings, with the light bottom and right sides now owning the shared corners (9,
    // 2) and (2, 7).
    ExpectPixels(buffer,
                 {
                     {2, 2, S::kBtnShadow},
                     {8, 2, S::kBtnShadow},
                     {9, 2, S::kBtnHighlight},
                     {2, 7, S::kBtnHighlight},
                     {9, 7, S::kBtnHighlight},
                     {3, 3, S::k3DDkShadow},
                     {3, 6, S::k3DLight},
                     {8, 6, S::k3DLight},
                     {4, 4, kBackground},
                 },
                 "sunken");
}

TEST_F(PainterTest, FrameRectDrawsOnlyTheOutlineInsideTheRectangle) {
    painter.FrameRect({1, 1, 5, 4}, kInk);
    // The rectangle covers columns 1 to 5 and rows 1 to 4, so (6, 1) and (1, 5) are the first
    // pixels beyond it, while (2, 2) and (4, 3) lie inside the outline.
    ExpectPixels(buffer,
                 {{1, 1, kInk},
                  {5, 1, kInk},
                  {1, 4, kInk},
                  {5, 4, kInk},
                  {3, 1, kInk},
                  {1, 2, kInk},
                  {2, 2, kBackground},
                  {4, 3, kBackground},
                  {6, 1, kBackground},
                  {1, 5, kBackground}},
                 "frame");
}

// --- focus rectangle ---------------------------------------------------------

TEST_F(PainterTest, FocusRectInvertsEveryOtherOutlinePixelFromTheCorner) {
    const Rect r{3, 2, 7, 5};  // odd sizes: all four corners are dots
    painter.DottedFocusRect(r);
    // Flips the 24 colour bits and leaves the top byte alone, so {10, 20, 30} turns into {245,
    // 235, 225}.
    const std::uint32_t inverted = kBackground.Xrgb() ^ 0xFFFFFFu;
    for (int y = 0; y < buffer.Height(); ++y) {
        for (int x = 0; x < buffer.Width(); ++x) {
            const bool onOutline =
                r.Contains({x, y}) && (x == r.left || x == r.Right() - 1 || y == r.top || y == r.Bottom() - 1);
            // Dots are counted from the rectangle's own corner, not from the buffer's. The bottom
            // right corner is 6 + 4 = 10 steps away, an even number, hence a dot; with a width of
            // 8 the top right corner would be 7 steps away and stay blank.
            const bool dot = onOutline && ((x - r.left) + (y - r.top)) % 2 == 0;
            ASSERT_EQ(buffer.At(x, y), dot ? inverted : kBackground.Xrgb()) << x << "," << y;
        }
    }
    // Inverting twice restores what was there, but only if the second call hits exactly the same
    // dots.
    painter.DottedFocusRect(r);
    EXPECT_TRUE(UntouchedOutside(buffer, {})) << "a second focus rectangle must erase the first";
}

TEST_F(PainterTest, FocusRectOfOnePixelHeightStillShowsItsDots) {
    // Top and bottom edge are the same row here. Inverting it once for each would cancel out and
    // leave nothing visible, so the shared row must be handled once; the next call tests the same
    // for a single column.
    painter.DottedFocusRect({0, 0, 5, 1});
    painter.DottedFocusRect({10, 0, 1, 5});
    const std::uint32_t inverted = kBackground.Xrgb() ^ 0xFFFFFFu;
    EXPECT_EQ(buffer.At(0, 0), inverted);
    EXPECT_EQ(buffer.At(1, 0), kBackground.Xrgb());
    EXPECT_EQ(buffer.At(4, 0), inverted);
    EXPECT_EQ(buffer.At(10, 0), inverted);
    EXPECT_EQ(buffer.At(10, 4), inverted);
}

// --- accelerators ------------------------------------------------------------

TEST(Accelerator, CaptionsGiveTheirLetterAndTheirShownText) {
    // A letter of '\0' means that the caption has no accelerator.
    struct Case {
        const char* caption;
        char letter;
        const char* shown;
    };
    // Markers are read from left to right in pairs: in "&&&x" the first two make one shown
    // ampersand and the third marks the x. A marker at the very end, as in "a&", has nothing to
    // mark and just disappears.
    const Case cases[] = {
        {"&C", 'C', "C"},
        {"C&E", 'E', "CE"},
        {"0N / OF&F", 'F', "0N / OFF"},
        {"&S +/-", 'S', "S +/-"},
        {"&Demo Calculator 1", 'D', "Demo Calculator 1"},
        {"Enter ", '\0', "Enter "},
        {"a&", '\0', "a"},
        {"&&x", '\0', "&x"},
        {"&&&x", 'x', "&x"},
        {"a&&b&c", 'c', "a&bc"},
        {"&a&b", 'a', "ab"},  // the first marker counts, later ones are only hidden
        {"&b", 'b', "b"},     // the letter as written; matching ignores case elsewhere
        {"", '\0', ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AcceleratorOf(c.caption), c.letter) << '"' << c.caption << '"';
        EXPECT_EQ(StripAccelerator(c.caption), c.shown) << '"' << c.caption << '"';
    }
}

// --- text, captions and buttons ------------------------------------------------

class PainterTextTest : public ::testing::Test {
protected:
    // Must stay the first member, because the initialisers of both faces below use it.
    std::unique_ptr<FontEngine> engine = CreateTtfFontEngine();
    std::shared_ptr<const FontFace> sans = engine->Open({"MS Sans Serif", 13, true});
    std::shared_ptr<const FontFace> heavy = engine->Open({"Arial Black", 11, false});
};

// The ink bounds of every pixel that differs from `background`.
Rect InkBounds(const PixelBuffer& b, Rect area, std::uint32_t background) {
    // Starts inside out, with left at the far right and right at the far left, so the first
    // differing pixel sets all four limits.
    int left = area.Right(), top = area.Bottom(), right = area.left, bottom = area.top;
    for (int y = area.top; y < area.Bottom(); ++y)
        for (int x = area.left; x < area.Right(); ++x)
            if (b.At(x, y) != background) {
                left = std::min(left, x);
                top = std::min(top, y);
                // The + 1 keeps right and bottom exclusive: a single pixel at (5, 7) gives {5, 7,
                // 1, 1}.
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    // Without a differing pixel the limits are still inside out, which is reported as an empty
    // rectangle.
    return right <= left ? Rect{} : Rect{left, top, right - left, bottom - top};
}

TEST_F(PainterTextTest, CaptionUnderlinesTheAcceleratorLetterOnly) {
    const Rect r{0, 0, 80, 24};
    PixelBuffer plain(80, 24, kBackground), marked(80, 24, kBackground);
    // The reference picture: the same letters, centred the same way but without a marker, so the
    // underline should be the only difference.
    Painter(plain, plain.Bounds()).AlignedText(*sans, r, "CE", kInk, TextAlign::Center);
    Painter(marked, marked.Bounds()).Caption(*sans, r, "C&E", kInk);

    const Rect text = Painter(marked, marked.Bounds()).CaptionBounds(*sans, r, "C&E");
    // The underline begins after the advance width of the letters before the marked one and is as
    // long as the marked letter's own advance.
    const int letterStart = text.left + sans->TextWidth("C");
    const int underlineY = text.top + sans->Ascent() + 1;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 80; ++x) {
            const bool underline = y == underlineY && x >= letterStart && x < letterStart + sans->TextWidth("E");
            if (underline)
                ASSERT_EQ(marked.At(x, y), kInk.Xrgb()) << x << "," << y;
            else
                ASSERT_EQ(marked.At(x, y), plain.At(x, y)) << x << "," << y;
        }
    }
}

TEST_F(PainterTextTest, CaptionBoundsCentreTheShownText) {
    const Rect r{10, 20, 100, 30};
    // Nothing is drawn, so one pixel is enough. It also shows that the bounds are not cut to the
    // painter's clip, as the rectangle lies outside this buffer.
    PixelBuffer unused(1, 1);
    const Rect b = Painter(unused, unused.Bounds()).CaptionBounds(*sans, r, "&Close");
    EXPECT_EQ(b.width, sans->TextWidth("Close"));
    EXPECT_EQ(b.height, sans->CellHeight());
    EXPECT_EQ(b.left, 10 + (100 - b.width) / 2);
    // 16 is the cell height of this face, which puts the top at 20 + 7 = 27. Another face or size
    // would need another number here.
    EXPECT_EQ(b.top, 20 + (30 - 16) / 2);
}

TEST_F(PainterTextTest, AlignedTextPlacesTheAdvanceWidthAtTheChosenSide) {
    const Rect r{4, 2, 60, 20};
    const std::string text = "1234";
    // The advance width, not the width of the ink, decides the position, so blank columns at the
    // sides of a digit count as text.
    const int width = sans->TextWidth(text);
    struct Case {
        TextAlign align;
        int left;
    };
    // The right edge is 4 + 60 = 64, and the text has to start its full width to the left of that.
    for (Case c : {Case{TextAlign::Left, 4}, Case{TextAlign::Center, 4 + (60 - width) / 2},
                   Case{TextAlign::Right, 64 - width}}) {
        PixelBuffer expected(80, 24, kBackground), actual(80, 24, kBackground);
        Painter(expected, expected.Bounds()).Text(*sans, {c.left, 2 + (20 - 16) / 2}, text, kInk);
        Painter(actual, actual.Bounds()).AlignedText(*sans, r, text, kInk, c.align);
        EXPECT_EQ(actual, expected) << "alignment " << int(c.align);
    }
}

TEST_F(PainterTextTest, AlignedTextIsClippedToItsRectangle) {
    PixelBuffer b(80, 24, kBackground);
    // Right alignment fixes the end of the text at x 40, so whatever does not fit runs out over
    // the left edge at x 20 and must be cut there.
    Painter(b, b.Bounds()).AlignedText(*sans, {20, 0, 20, 24}, "88888888", kInk, TextAlign::Right);
    EXPECT_TRUE(UntouchedOutside(b, {20, 0, 20, 24}));
    // Drawing nothing at all would pass the check above, so some ink has to be found too.
    EXPECT_FALSE(InkBounds(b, b.Bounds(), kBackground.Xrgb()).Empty());
}

TEST_F(PainterTextTest, DefaultButtonHasABlackFrameAndTheRaisedEdgeInsideIt) {
    PixelBuffer b(40, 34, kBackground);
    Painter(b, b.Bounds()).PushButton({2, 2, 30, 30}, *heavy, "7", {false, false, true, true});
    using S = SystemColors;
    // The button covers 2 to 31 both ways. The frame takes 2 and 31, the raised edge moves in to 3
    // and 30 with its inner ring at 4 and 29, and the face starts at 5.
    ExpectPixels(b,
                 {{2, 2, S::k3DDkShadow},
                  {31, 2, S::k3DDkShadow},
                  {2, 31, S::k3DDkShadow},
                  {31, 31, S::k3DDkShadow},
                  {15, 2, S::k3DDkShadow},
                  {3, 3, S::kBtnHighlight},
                  {30, 30, S::k3DDkShadow},
                  {4, 4, S::k3DLight},
                  {29, 29, S::kBtnShadow},
                  {5, 5, S::kBtnFace},
                  {1, 1, kBackground},
                  {32, 32, kBackground}},
                 "default button");
}

TEST_F(PainterTextTest, PressedButtonInvertsItsEdgesAndShiftsItsCaptionByOnePixel) {
    const Rect r{0, 0, 64, 30};
    PixelBuffer up(64, 30), down(64, 30);
    Painter(up, up.Bounds()).PushButton(r, *heavy, "&Back", {false, false, false, true});
    Painter(down, down.Bounds()).PushButton(r, *heavy, "&Back", {true, false, false, true});
    using S = SystemColors;
    // Each ring of the raised edge swaps its two colours. That is not what SunkenEdge draws: there
    // the outer top left is kBtnShadow and the inner one k3DDkShadow, here it is the other way
    // round.
    ExpectPixels(down,
                 {{0, 0, S::k3DDkShadow}, {63, 29, S::kBtnHighlight}, {1, 1, S::kBtnShadow}, {62, 28, S::k3DLight}},
                 "pressed");
    const std::uint32_t text = S::kBtnText.Xrgb();
    // Leaves out the edges, which are two pixels wide, and one pixel more, so that looking at x +
    // 1 and y + 1 below still stays off them.
    const Rect face{3, 3, 58, 24};
    for (int y = face.top; y < face.Bottom(); ++y) {
        for (int x = face.left; x < face.Right(); ++x) {
            if (up.At(x, y) == text) {
                ASSERT_EQ(down.At(x + 1, y + 1), text) << x << "," << y;
            }
        }
    }
    // The loop above only proves that the old text pixels reappear one step further on. Equal
    // sizes of the ink bounds also rule out extra ink beyond the shifted caption.
    const Rect inkUp = InkBounds(up, face, S::kBtnFace.Xrgb());
    EXPECT_EQ(InkBounds(down, face, S::kBtnFace.Xrgb()),
              (Rect{inkUp.left + 1, inkUp.top + 1, inkUp.width, inkUp.height}));
}

TEST_F(PainterTextTest, FocusedButtonDrawsTheDottedRectangleAroundItsCaption) {
    const Rect r{0, 0, 64, 30};
    PixelBuffer plain(64, 30), focused(64, 30);
    Painter(plain, plain.Bounds()).PushButton(r, *heavy, "Enter ", {false, false, false, true});
    Painter p(focused, focused.Bounds());
    p.PushButton(r, *heavy, "Enter ", {false, true, false, true});
    // Erasing the focus rectangle where it should be must give the plain button back.
    const Rect caption = p.CaptionBounds(*heavy, {2, 2, 60, 26}, "Enter ");
    // One pixel wider than the caption on each side, hence + 2 in width and height. In any other
    // position the dots of both rectangles would remain and the pictures would differ.
    p.DottedFocusRect({caption.left - 1, caption.top - 1, caption.width + 2, caption.height + 2});
    EXPECT_EQ(focused, plain);
}

TEST_F(PainterTextTest, DisabledCaptionIsGreyWithAWhiteShadow) {
    PixelBuffer b(64, 30);
    // The last flag is enabled, so this button is disabled and otherwise in its normal state.
    Painter(b, b.Bounds()).PushButton({0, 0, 64, 30}, *heavy, "&C", {false, false, false, false});
    bool grey = false, white = false, black = false;
    // Stays within 3 to 60 and 3 to 26, because the raised edge contains the same highlight colour
    // and would count as the white shadow.
    for (int y = 3; y < 27; ++y)
        for (int x = 3; x < 61; ++x) {
            grey |= b.At(x, y) == SystemColors::kGrayText.Xrgb();
            white |= b.At(x, y) == SystemColors::kBtnHighlight.Xrgb();
            black |= b.At(x, y) == SystemColors::kBtnText.Xrgb();
        }
    EXPECT_TRUE(grey);
    EXPECT_TRUE(white);
    EXPECT_FALSE(black);
}

// --- stop icon ---------------------------------------------------------------

TEST(StopIcon, IsARedDiscWithAWhiteCrossThatLeavesItsCornersAlone) {
    PixelBuffer b(32, 32, kBackground);
    Painter(b, b.Bounds()).StopIcon({0, 0});
    // The corners keep the background, so the icon brings no square of its own and can be put on
    // whatever was painted before.
    EXPECT_EQ(b.At(0, 0), kBackground.Xrgb());
    EXPECT_EQ(b.At(31, 0), kBackground.Xrgb());
    EXPECT_EQ(b.At(0, 31), kBackground.Xrgb());
    EXPECT_EQ(b.At(15, 15), (Color{255, 255, 255}.Xrgb()));  // the crossing
    EXPECT_EQ(b.At(15, 5), (Color{255, 0, 0}.Xrgb()));       // between the arms
    EXPECT_EQ(b.At(10, 10), (Color{255, 255, 255}.Xrgb()));  // on an arm
}

// --- golden images -------------------------------------------------------------

// Three looks of one button side by side on the button face colour: normal,
// focused default, pressed.
PixelBuffer ButtonStates(const FontFace& font, Size button, const std::vector<std::string>& captions) {
    const int gap = 6;
    // A gap before each button and one after the last: three 64 by 30 buttons in three rows need 6
    // + 3 * 70 = 216 by 6 + 3 * 36 = 114 pixels.
    PixelBuffer b(gap + 3 * (button.width + gap), gap + int(captions.size()) * (button.height + gap),
                  SystemColors::kBtnFace);
    Painter p(b, b.Bounds());
    // One look for each column. The pressed button in the last column is also focused and default,
    // so its picture includes the black frame and the dots.
    const ButtonLook looks[] = {{false, false, false, true}, {false, true, true, true}, {true, true, true, true}};
    for (std::size_t row = 0; row < captions.size(); ++row)
        for (int col = 0; col < 3; ++col)
            p.PushButton(
                {gap + col * (button.width + gap), gap + int(row) * (button.height + gap), button.width, button.height},
                font, captions[row], looks[col]);
    return b;
}

TEST_F(PainterTextTest, GoldenCalculatorButtons) {
    // One row for each caption, so adding, removing or reordering captions changes the picture and
    // needs a new golden image.
    PixelBuffer b = ButtonStates(*heavy, {64, 30}, {"&C", "0N / OF&F", "Enter "});
    EXPECT_TRUE(golden::MatchesGolden(b, "painter-buttons-arial-black-11"));
}

TEST_F(PainterTextTest, GoldenMainWindowButtons) {
    PixelBuffer b = ButtonStates(*sans, {137, 30}, {"&Demo Calculator 1", "&Show Result"});
    EXPECT_TRUE(golden::MatchesGolden(b, "painter-buttons-ms-sans-serif-bold-13"));
}

TEST_F(PainterTextTest, GoldenDisplays) {
    const auto digital24 = engine->Open({"Digital", 24, true});
    const auto digital35 = engine->Open({"Digital", 35, true});
    PixelBuffer b(280, 150, Color{0, 0, 255});
    Painter p(b, b.Bounds());
    // The calculator's display: black on the light 3-D colour, inside a sunken edge.
    p.SunkenEdge({4, 4, 132, 30});
    // Fills what the two-pixel edge leaves free: 4 + 2 = 6 for the corner, 132 - 4 = 128 and 30 -
    // 4 = 26 for the size. Edge and fill do not overlap.
    p.FillRect({6, 6, 128, 26}, SystemColors::k3DLight);
    // The sub-painter moves the origin to the inside of the edge, so the text rectangle starts at
    // 0, 0. Its width of 126 instead of 128 keeps two pixels free to the right of the digits.
    p.Sub({6, 6, 128, 26})
        .AlignedText(*digital24, {0, 0, 126, 26}, "-0.3000000", SystemColors::kWindowText, TextAlign::Right);
    p.SunkenEdge({4, 40, 132, 30});
    p.FillRect({6, 42, 128, 26}, SystemColors::k3DLight);
    p.Sub({6, 42, 128, 26})
        .AlignedText(*digital24, {0, 0, 126, 26}, "ERROR", SystemColors::kWindowText, TextAlign::Right);
    // The main window's display: lime on the dark shadow colour.
    p.SunkenEdge({6, 80, 262, 60});
    p.FillRect({8, 82, 258, 56}, SystemColors::k3DDkShadow);
    // The same two-pixel margin at the larger size: 256 of the 258 columns are given to the text.
    p.Sub({8, 82, 258, 56}).AlignedText(*digital35, {0, 0, 256, 56}, "15", Color{0, 255, 0}, TextAlign::Right);
    EXPECT_TRUE(golden::MatchesGolden(b, "painter-displays-digital"));
}

TEST(StopIcon, Golden) {
    PixelBuffer b(40, 40, SystemColors::kBtnFace);
    // Drawn away from the buffer's corner, so a pixel that ignored the offset would show up in the
    // picture.
    Painter(b, b.Bounds()).StopIcon({4, 4});
    EXPECT_TRUE(golden::MatchesGolden(b, "painter-stop-icon"));
}

}  // namespace
}  // namespace platform
