/*
 * Checks that a display text is cut to ten characters without rounding, however it is stored, and
 * that equality needs identical text.
 */
#include "numbers/DisplayText.h"

#include <gtest/gtest.h>

namespace numbers {
namespace {

TEST(DisplayText, StoringKeepsTheFirstTenCharacters) {
    EXPECT_EQ(DisplayText("0.000999999999999446"), "0.00099999");
    // Sign and point count toward the ten, so the exponent is lost.
    EXPECT_EQ(DisplayText("-9.99999998899572E18"), "-9.9999999");
    EXPECT_EQ(DisplayText("1234567890"), "1234567890");
    EXPECT_EQ(DisplayText("").Length(), 0u);

    DisplayText d;
    d = "12345678901";
    EXPECT_EQ(d, "1234567890");
    EXPECT_EQ(d.Length(), 10u);
}

TEST(DisplayText, ComparesTheWholeText) {
    EXPECT_TRUE(DisplayText("0") == "0");
    EXPECT_FALSE(DisplayText("0.") == "0");
    EXPECT_FALSE(DisplayText("") == "0");
    EXPECT_FALSE(DisplayText("00") == "0");
}

}  // namespace
}  // namespace numbers
