// Rectangles at the far edges of the coordinates: an edge is left + width,
// which must end at the last coordinate there instead of overflowing.

#include <climits>

#include <gtest/gtest.h>

#include "platform/gfx/Geometry.h"

namespace platform {
namespace {

TEST(Rect, EdgesBeyondTheIntRangeEndAtItsLastCoordinate) {
    const Rect farRight{INT_MAX - 5, INT_MAX - 2, 10, 10};
    EXPECT_EQ(farRight.Right(), INT_MAX);
    EXPECT_EQ(farRight.Bottom(), INT_MAX);
    EXPECT_TRUE(farRight.Contains({INT_MAX - 1, INT_MAX - 1}));
    EXPECT_FALSE(farRight.Contains({INT_MAX - 6, INT_MAX - 1}));
    const Rect farLeft{INT_MIN + 2, INT_MIN, -10, -1};
    EXPECT_EQ(farLeft.Right(), INT_MIN);
    EXPECT_EQ(farLeft.Bottom(), INT_MIN);
    // Within the range nothing changes.
    EXPECT_EQ((Rect{-5, 7, 10, 3}.Right()), 5);
    EXPECT_EQ((Rect{-5, 7, 10, 3}.Bottom()), 10);
}

TEST(Rect, IntersectionAndUnionAtTheFarEdges) {
    const Rect farRight{INT_MAX - 5, 0, 10, 4};
    EXPECT_EQ(Intersect(farRight, {INT_MAX - 10, 2, 8, 10}), (Rect{INT_MAX - 5, 2, 3, 2}));
    EXPECT_EQ(Intersect(farRight, {0, 0, 100, 100}), Rect{});
    // Wider than int can say: as wide as it can.
    EXPECT_EQ(Union({INT_MIN, 0, 1, 1}, farRight), (Rect{INT_MIN, 0, INT_MAX, 4}));
    EXPECT_EQ(Union({-3, -4, 2, 2}, {5, 6, 1, 1}), (Rect{-3, -4, 9, 11}));
}

}  // namespace
}  // namespace platform
