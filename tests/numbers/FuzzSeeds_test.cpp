// The readnumber_fuzz seeds that reach this code's overflow edges: texts
// longer than libFuzzer's default 4096-byte limit, which the fuzzer could
// never make from scratch.  Each is read here, so that a seed that stops
// reaching its edge (or goes missing) is noticed.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "numbers/Conversions.h"
#include "numbers/DecimalMark.h"
#include "numbers/Exception.h"

namespace numbers {
namespace {

std::string Seed(const std::string& name) {
    std::ifstream file(std::string(CALC_SOURCE_DIR) + "/tests/fuzz/seeds/readnumber_fuzz/" + name, std::ios::binary);
    EXPECT_TRUE(file) << "no seed " << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ReadNumberFuzzSeeds, ReachTheEdgesBeyondTheDefaultInputLength) {
    DecimalMark = '.';
    enum Outcome { kRefused, kZero, kSubnormal, kValue };
    struct Case {
        const char* seed;
        Outcome outcome;    // kRefused: an overflow, reported as an unreadable text
        long double value;  // for kValue, to 15 digits
    };
    const Case cases[] = {
        {"mantissa-4932-digits", kValue, 1e4932L},
        {"mantissa-4933-digits", kRefused, 0},
        {"mantissa-overflows", kRefused, 0},
        {"long-integer-scaled-down", kRefused, 0},  // M itself overflows before the scale
        {"long-fraction-large-exponent", kRefused, 0},
        {"long-fraction-negative-exponent", kRefused, 0},
        {"fraction-below-tables", kRefused, 0},
        {"long-mantissa-scaled-up-overflows", kRefused, 0},
        {"tiny-long-fraction", kZero, 0},  // 1e-4961, below the smallest subnormal
        {"tiny-fraction-full-mantissa", kSubnormal, 0},
        {"below-tables-with-value", kValue, 1e-300L},
        {"below-tables-to-zero", kZero, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const std::string text = Seed(c.seed);
        EXPECT_GT(text.size(), 4096u);
        try {
            const long double v = ReadNumber(text).Value();
            switch (c.outcome) {
                case kRefused: ADD_FAILURE() << "read as " << v; break;
                case kZero: EXPECT_EQ(v, 0.0L); break;
                case kSubnormal: EXPECT_EQ(std::fpclassify(v), FP_SUBNORMAL) << v; break;
                case kValue: EXPECT_NEAR(static_cast<double>(v / c.value), 1.0, 1e-15) << v; break;
            }
        } catch (const EConvertError&) {
            EXPECT_EQ(c.outcome, kRefused);
        }
    }
}

}  // namespace
}  // namespace numbers
