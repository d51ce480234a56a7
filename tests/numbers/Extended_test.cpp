/*
 * Checks the extended arithmetic at the edges of its format: field layout, rounding, overflow,
 * underflow and refused divisions. The first tests use hand-picked values whose exact results are
 * known. The last one runs random operands through the four operators and through MPFR, and
 * compares value, sign and overflow. That comparison needs MPFR's exponent range narrowed for the
 * whole sweep, and rounding to nearest in force.
 */
#include "numbers/Extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <random>

#include "MpfrExtended.h"
#include "numbers/Exception.h"
#include "numbers/FloatingPointSettings.h"

namespace numbers {
namespace {

using testing::Mpfr64;
using testing::SameExtended;

constexpr long double kMax = std::numeric_limits<long double>::max();
constexpr long double kMinNormal = std::numeric_limits<long double>::min();

TEST(Extended, FieldsRoundTrip) {
    const Extended one(1.0L);
    EXPECT_FALSE(one.Negative());
    EXPECT_EQ(one.BiasedExponent(), 16383);
    EXPECT_EQ(one.Significand(), 0x8000000000000000ULL);

    const Extended minusZero(-0.0L);
    EXPECT_TRUE(minusZero.Negative());
    EXPECT_EQ(minusZero.BiasedExponent(), 0);
    EXPECT_EQ(minusZero.Significand(), 0u);

    const Extended tiny = Extended::FromParts(false, 0, 1);  // smallest subnormal
    // A biased exponent of 0 scales like 1, so the lowest significand bit is worth 2^(-16382 - 63)
    // = 2^-16445.
    EXPECT_EQ(tiny.Value(), std::ldexp(1.0L, -16445));
    EXPECT_EQ(Extended::FromParts(true, 32766, ~0ULL).Value(), -kMax);
    // The exponent is 16384 - 16383 = 1 and the significand reads 1.25, giving 1.25 * 2 = 2.5.
    EXPECT_EQ(Extended::FromParts(false, 16384, 0xA000000000000000ULL).Value(), 2.5L);
}

// A working precision below 64 bits (or a fused or reassociated
// evaluation) would lose the last bit here.
TEST(Extended, RoundsToSixtyFourBitsTiesToEven) {
    const Extended one(1.0L);
    const Extended ulp(std::ldexp(1.0L, -63));
    const Extended halfUlp(std::ldexp(1.0L, -64));
    EXPECT_EQ((one + ulp).Value(), 1.0L + std::ldexp(1.0L, -63));
    EXPECT_EQ((one + halfUlp).Value(), 1.0L);                                  // tie, to even (down)
    EXPECT_EQ(((one + ulp) + halfUlp).Value(), 1.0L + std::ldexp(1.0L, -62));  // tie, to even (up)
    // One third repeats the bits 10 without end; the part cut off is more than half a unit, so the
    // last hex digit rounds up from A to B.
    EXPECT_EQ((Extended(1.0L) / Extended(3.0L)).Significand(), 0xAAAAAAAAAAAAAAABULL);
}

TEST(Extended, OverflowRaisesEOverflow) {
    const Extended max(kMax);
    EXPECT_THROW(max + max, EOverflow);
    EXPECT_THROW(-max - max, EOverflow);
    EXPECT_THROW(max * Extended(2.0L), EOverflow);
    EXPECT_THROW(max / Extended(0.5L), EOverflow);
    // 5 times the largest operand the keys can form.
    EXPECT_THROW(Extended(5.0L) * Extended(-1.11e4932L), EOverflow);

    try {
        (void)(max * max);
        FAIL() << "no overflow raised";
    } catch (const EMathError& e) {
        EXPECT_EQ(e.Message(), "Floating point overflow");
        EXPECT_STREQ(e.ClassName(), "EOverflow");
    }
}

TEST(Extended, LargestResultIsNotAnOverflow) {
    // Rounded to the largest finite value, not beyond it.
    const Extended max(kMax);
    // One unit in the last place of the maximum is 2^(16383 - 63); this is a quarter of it, so the
    // sum rounds back down to the maximum.
    const Extended belowHalfUlp(std::ldexp(1.0L, 16383 - 65));
    EXPECT_EQ((max + belowHalfUlp).Value(), kMax);
    EXPECT_EQ((max - max).Value(), 0.0L);
}

TEST(Extended, UnderflowIsSilent) {
    const Extended min(kMinNormal);
    // This is 2^-16392, still exact as a subnormal, while min * min below is far under the
    // smallest subnormal and becomes zero.
    const Extended sub = min / Extended(1024.0L);
    EXPECT_EQ(sub.BiasedExponent(), 0);
    EXPECT_NE(sub.Value(), 0.0L);
    EXPECT_EQ((min * min).Value(), 0.0L);
}

TEST(Extended, DivisionByZeroIsRefused) {
    EXPECT_THROW(Extended(1.0L) / Extended(0.0L), EZeroDivide);
    // Zero over zero has no value at all, so it raises a different error from a nonzero number
    // over zero.
    EXPECT_THROW(Extended(0.0L) / Extended(-0.0L), EInvalidOp);
    try {
        (void)(Extended(1.0L) / Extended(0.0L));
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Floating point division by zero");
    }
}

TEST(Extended, ResetSettingsClearsPendingFlags) {
    std::feraiseexcept(FE_OVERFLOW | FE_INEXACT);
    std::fesetround(FE_UPWARD);
    ResetFloatingPointSettings();
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

// Random operands over the whole range: close exponents (where sums cancel
// and round), far ones, results near the top of the range and in the
// subnormal range.  Each operation must give MPFR's correctly rounded result
// and raise EOverflow exactly where MPFR overflows.
TEST(Extended, MatchesMpfrOnRandomOperands) {
    const testing::ExtendedRange range;
    std::mt19937_64 rng(20261222);
    std::uniform_int_distribution<int> anyExponent(1, 32766);
    std::uniform_int_distribution<int> nearby(-70, 70);
    auto randomExtended = [&](int biasedExponent) {
        // The top bit is explicit in this format and must be set for a normal number. It also
        // keeps every operand nonzero, so no division here is by zero.
        const std::uint64_t significand = rng() | 0x8000000000000000ULL;
        // The nearby case can step past either end, for example 32766 + 70; the clamp keeps the
        // operand finite and normal.
        return Extended::FromParts((rng() & 1) != 0, std::clamp(biasedExponent, 1, 32766), significand);
    };

    int overflows = 0;
    int subnormals = 0;
    for (int i = 0; i < 4000; ++i) {
        int ea = anyExponent(rng);
        int eb;
        switch (i % 4) {
            case 0: eb = ea + nearby(rng); break;  // cancellation and rounding
            case 1: eb = anyExponent(rng); break;  // anything
            case 2:
                ea = 32766 - (i % 3);
                eb = 16383 + (i % 5);
                break;  // near overflow
            default:
                ea = 1 + (i % 40);
                // With i = 39, ea is 40 and eb is 16383 + 4 - 80 = 16307, so the product is near
                // 2^-16419, below the smallest normal 2^-16382.
                eb = 16383 + (i % 5) - (i % 2) * 80;
                break;  // near underflow
        }
        const Extended a = randomExtended(ea);
        const Extended b = randomExtended(eb);

        for (char op : {'+', '-', '*', '/'}) {
            Mpfr64 ma(a.Value()), mb(b.Value()), mr;
            int t = 0;
            switch (op) {
                case '+': t = mpfr_add(mr.get(), ma.get(), mb.get(), MPFR_RNDN); break;
                case '-': t = mpfr_sub(mr.get(), ma.get(), mb.get(), MPFR_RNDN); break;
                case '*': t = mpfr_mul(mr.get(), ma.get(), mb.get(), MPFR_RNDN); break;
                case '/': t = mpfr_div(mr.get(), ma.get(), mb.get(), MPFR_RNDN); break;
            }
            // Must follow the operation directly with its own ternary value; otherwise MPFR would
            // keep 64 bits where a subnormal has fewer.
            mr.Subnormalize(t);
            // Wrapped in a lambda so that the operation runs, and may throw, inside the
            // expectation below.
            const auto ours = [&] {
                switch (op) {
                    case '+': return a + b;
                    case '-': return a - b;
                    case '*': return a * b;
                    default: return a / b;
                }
            };
            if (mr.IsInf()) {
                ++overflows;
                EXPECT_THROW(ours(), EOverflow) << a.Value() << ' ' << op << ' ' << b.Value();
            } else {
                const long double r = ours().Value();
                // Zero also has a biased exponent of 0, so it is left out of the count.
                subnormals += Extended(r).BiasedExponent() == 0 && r != 0.0L;
                EXPECT_TRUE(SameExtended(r, mr.ToLongDouble()))
                    << a.Value() << ' ' << op << ' ' << b.Value() << " gave " << r;
            }
        }
    }
    // The sweep must reach both ends of the range to mean anything.
    EXPECT_GT(overflows, 100);
    EXPECT_GT(subnormals, 100);
}

}  // namespace
}  // namespace numbers
