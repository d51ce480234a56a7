/*
 * Checks the whole-number arithmetic that takes design sizes to screen sizes. The tests climb from
 * a rounded x * y / z through font sizes and rectangle edges to the largest ratio at which a
 * window with its frame still fits the room it has. The rounding fixed at the bottom, halves away
 * from zero, explains the expected values further up, such as equal buttons that come out a pixel
 * apart. The tests share no state and can run in any order.
 */
#include "platform/gfx/Scaling.h"

#include <climits>

#include <gtest/gtest.h>

namespace platform {
namespace {

struct MulDivCase {
    int x, y, z, expected;
};

// The sign of the exact quotient decides the direction: 18 * 800 / 640 = 22.5 gives 23 and -5 * 1
// / 2 = -2.5 gives -3. Two negative operands cancel, wherever they stand.
TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero) {
    const MulDivCase cases[] = {
        {367, 800, 640, 459},  // 458.75
        {18, 800, 640, 23},    // 22.5 rounds up
        {5, 1, 2, 3},          // 2.5
        {7, 1, 2, 4},          // 3.5: not to even
        {3, 1, 4, 1},          // 0.75
        {1, 1, 4, 0},          // 0.25
        {-5, 1, 2, -3},        // -2.5 rounds away from zero, not up
        {5, -1, 2, -3},       {5, 1, -2, -3}, {-5, -1, 2, 3}, {-5, 1, -2, 3}, {-1, 1, 4, 0},  // -0.25
        {-3, 1, 4, -1},                                                                       // -0.75
        {0, 800, 640, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MulDiv(c.x, c.y, c.z), c.expected) << c.x << " * " << c.y << " / " << c.z;
}

// The product may exceed 32 bits as long as the quotient fits: 100000 * 100000 is 10^10, and
// INT_MIN squared is 2^62, which a signed 64-bit integer still holds.
TEST(MulDiv, FormsTheProductInSixtyFourBits) {
    EXPECT_EQ(MulDiv(100000, 100000, 100000), 100000);
    EXPECT_EQ(MulDiv(INT_MAX, INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(MulDiv(INT_MIN, INT_MIN, INT_MIN), INT_MIN);
    EXPECT_EQ(MulDiv(INT_MIN, 1, 1), INT_MIN);
    EXPECT_EQ(MulDiv(INT_MAX, 2, 3), 1431655765);  // 1431655764.67
}

// The result -1 is also an ordinary quotient, as for -3 * 1 / 4, so a caller cannot recognise
// failure from the value alone.
TEST(MulDiv, ZeroDivisorAndUnrepresentableQuotientGiveMinusOne) {
    EXPECT_EQ(MulDiv(5, 7, 0), -1);
    EXPECT_EQ(MulDiv(INT_MAX, 2, 1), -1);
    EXPECT_EQ(MulDiv(INT_MIN, -1, 1), -1);  // 2^31 does not fit
    EXPECT_EQ(MulDiv(INT_MIN, INT_MIN, 1), -1);
}

// A point is 1/72 inch, so pixels * 72 / dpi gives points and points * dpi / 72 gives pixels: 11 *
// 72 / 96 = 8.25 and 8 * 120 / 72 = 13.33, each rounded to nearest.
TEST(FontSize, ConvertsBetweenPointsAndPixels) {
    EXPECT_EQ(PixelsToPoints(11, 96), 8);  // 8.25
    EXPECT_EQ(PixelsToPoints(24, 96), 18);
    EXPECT_EQ(PointsToPixels(23, 96), 31);  // 30.67
    EXPECT_EQ(PointsToPixels(10, 96), 13);  // 13.33
    EXPECT_EQ(PointsToPixels(8, 120), 13);  // 13.33
    EXPECT_EQ(PointsToPixels(9, 96), 12);
}

// The width is the difference of two rounded edges, not a rounded width. At 1.25, Button2's left
// edge 38 becomes 47.5, so 48, and its right edge 68 becomes 85, leaving 37; Button1 runs from 5
// to 43 and gets 38. Controls that share an edge in the design therefore still share it when
// scaled.
TEST(ScaleRect, ScalesRightAndBottomEdgesAsPoints) {
    struct Case {
        Rect design, scaled;
    };
    // An 800-pixel-wide screen against the 640-pixel design width.
    const Case cases[] = {
        {{4, 184, 30, 30}, {5, 230, 38, 38}},    // Button1
        {{38, 184, 30, 30}, {48, 230, 37, 38}},  // Button2: same size, one pixel narrower
        {{4, 256, 64, 30}, {5, 320, 80, 38}},    // Enter
        {{72, 44, 64, 30}, {90, 55, 80, 38}},    // Button19
        {{4, 4, 132, 30}, {5, 5, 165, 38}},      // the display
    };
    for (const auto& c : cases) {
        const Rect r = ScaleRect(c.design, 800, 640);
        EXPECT_EQ(r, c.scaled) << c.design.left << "," << c.design.top << " -> " << r.left << "," << r.top << ","
                               << r.width << "," << r.height;
    }
}

TEST(ScaleRect, NegativePositionsRoundSymmetrically) {
    // -2.5 -> -3 and (-5 + 10) * 1/2 = 2.5 -> 3, so the width is 6, not 5.
    EXPECT_EQ(ScaleRect({-5, -5, 10, 10}, 1, 2), (Rect{-3, -3, 6, 6}));
    // The right edge lies at 0 and stays there, so the width is the whole 6; the bottom edge 1.5
    // rounds to 2.
    EXPECT_EQ(ScaleRect({-4, 0, 4, 1}, 3, 2), (Rect{-6, 0, 6, 2}));
}

TEST(ScaleRect, ShrinksByTheSameRules) {
    // A 512-pixel-wide screen: 0.8 of the design.
    EXPECT_EQ(ScaleRect({4, 184, 30, 30}, 512, 640), (Rect{3, 147, 24, 24}));
    EXPECT_EQ(ScaleRect({38, 184, 30, 30}, 512, 640), (Rect{30, 147, 24, 24}));
}

TEST(ScaleRect, EdgesBeyondIntRangeDoNotOverflow) {
    // Left plus width is 2 * INT_MAX - 1, beyond an int. The exact width is left open; only the
    // left edge and a width that is not negative are required.
    const Rect r = ScaleRect({INT_MAX - 1, 0, INT_MAX, 1}, 1, 1);
    EXPECT_EQ(r.left, INT_MAX - 1);
    EXPECT_GE(r.width, 0);
}

// The client times the ratio, plus the unscaled frame, must fit the room; if not, the tighter side
// gives the ratio. At 4 the height would be 289 * 4 + 25 = 1181 against 1005, so it becomes 980 /
// 289. Where the frame alone fills the room, the numerator stops at 1 and the ratio stays
// positive.
TEST(FitRatio, TheWantedRatioUnlessTheRoomIsSmaller) {
    const Size client{140, 289};
    const Size frame{6, 25};
    const struct {
        const char* what;
        Ratio wanted;
        Size room;
        Ratio expected;
    } cases[] = {
        {"room enough", {1280, 640}, {1280, 1024 - 75}, {1280, 640}},
        {"too low: the height decides", {2560, 640}, {2560 - 288, 1080 - 75}, {1080 - 75 - 25, 289}},
        {"too narrow: the width decides", {2560, 640}, {300, 4000}, {300 - 6, 140}},
        {"shrinking is a ratio too", {512, 640}, {200, 200}, {200 - 25, 289}},
        {"no room beside the frame", {2, 1}, {4, 20}, {1, 289}},
    };
    for (const auto& c : cases) EXPECT_EQ(FitRatio(c.wanted, client, frame, c.room), c.expected) << c.what;
}

// A Wayland output of 1920 x 1080 pixels at scale 2 is 960 x 540 units, and
// a title bar of 24 units is 48 pixels: the calculator once got 527 of the
// 540 rows with the title bar left out, and the compositor put it above the
// output.
TEST(FitRatioInUnits, TheClientAndTheFrameInWholeUnitsWithinTheRoom) {
    // The room is rounded down to whole units and the frame up, so the sum never exceeds the room:
    // at scale 2, 1081 pixels count as 540 units and a 47-pixel frame as 24. The remaining 516
    // units go back to pixels, 1032, over the client's 289.
    const Size client{140, 289};
    const struct {
        const char* what;
        Size frame;
        Size room;
        double pixelsPerUnit;
        Ratio expected;
    } cases[] = {
        {.what = "one pixel a unit is FitRatio", .frame = {6, 25}, .room = {2560 - 288, 1080 - 75},
         .pixelsPerUnit = 1, .expected = {1080 - 75 - 25, 289}},
        {.what = "scale 2: 540 units less a title bar of 24", .frame = {0, 48}, .room = {1920, 1080},
         .pixelsPerUnit = 2, .expected = {(540 - 24) * 2, 289}},
        {.what = "an odd room has its half unit left over", .frame = {0, 48}, .room = {1920, 1081},
         .pixelsPerUnit = 2, .expected = {(540 - 24) * 2, 289}},
        {.what = "an odd frame takes a whole unit", .frame = {0, 47}, .room = {1920, 1080}, .pixelsPerUnit = 2,
         .expected = {(540 - 24) * 2, 289}},
        {.what = "scale 1.5", .frame = {0, 36}, .room = {1620, 810}, .pixelsPerUnit = 1.5,
         .expected = {(540 - 24) * 3 / 2, 289}},
        {.what = "scale 1.25", .frame = {0, 30}, .room = {1600, 675}, .pixelsPerUnit = 1.25,
         .expected = {(540 - 24) * 5 / 4, 289}},
        {.what = "room enough: the wanted ratio", .frame = {0, 48}, .room = {4000, 4000}, .pixelsPerUnit = 2,
         .expected = {4, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitRatioInUnits({4, 1}, client, c.frame, c.room, c.pixelsPerUnit), c.expected) << c.what;
}

TEST(RoomFrom, ToTheAreasEdgesFromWhereTheWindowStarts) {
    // The area starts at 32, so its bottom edge is 1080, not 1048. A window starting at 75 has
    // 1005 rows left, one starting at 10 is counted from 32, and one beyond the area gets the
    // area's full size.
    const Rect area{0, 32, 1920, 1048};
    EXPECT_EQ(RoomFrom({288, 75}, area), (Size{1920 - 288, 1080 - 75}));
    EXPECT_EQ(RoomFrom({288, 10}, area), (Size{1920 - 288, 1048})) << "above the area: the window manager moves it in";
    EXPECT_EQ(RoomFrom({2000, 2000}, area), (Size{1920, 1048})) << "beyond the area";
}

}  // namespace
}  // namespace platform
