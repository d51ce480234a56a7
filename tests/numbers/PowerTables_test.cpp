#include "numbers/detail/PowerTables.h"

#include <gtest/gtest.h>

#include "MpfrExtended.h"
#include "numbers/detail/ScaleByPowerOfTen.h"

namespace numbers::detail {
namespace {

using testing::Mpfr64;

long double PowerOfTenByMpfr(unsigned long exponent) {
    Mpfr64 p;
    mpfr_ui_pow_ui(p.get(), 10, exponent, MPFR_RNDN);
    return p.ToLongDouble();
}

// The literals are only as good as the compiler's decimal rounding; MPFR's
// correctly rounded powers say whether it rounded each one to nearest.
TEST(PowerTables, EntriesAreCorrectlyRoundedPowers) {
    for (int i = 0; i < PowerTables::kSmallCount; ++i)
        EXPECT_EQ(PowerTables::small[i], PowerOfTenByMpfr(i)) << "10^" << i;
    for (int k = 1; k < PowerTables::kMediumCount; ++k)
        EXPECT_EQ(PowerTables::medium[k], PowerOfTenByMpfr(32 * k)) << "10^" << 32 * k;
    for (int j = 1; j < PowerTables::kLargeCount; ++j)
        EXPECT_EQ(PowerTables::large[j], PowerOfTenByMpfr(512 * j)) << "10^" << 512 * j;
}

// Emulates the three steps in MPFR, each rounded to 64 bits.
long double ScaleByMpfr(long double x, int n) {
    const testing::ExtendedRange range;
    Mpfr64 v(x), p;
    const int k = n < 0 ? -n : n;
    const unsigned long steps[] = {static_cast<unsigned long>(k % 32), static_cast<unsigned long>(32 * ((k / 32) % 16)),
                                   static_cast<unsigned long>(512 * (k / 512))};
    for (int s = 0; s < 3; ++s) {
        if (s > 0 && steps[s] == 0) continue;
        mpfr_ui_pow_ui(p.get(), 10, steps[s], MPFR_RNDN);
        const int t =
            n < 0 ? mpfr_div(v.get(), v.get(), p.get(), MPFR_RNDN) : mpfr_mul(v.get(), v.get(), p.get(), MPFR_RNDN);
        v.Subnormalize(t);
    }
    return v.ToLongDouble();
}

TEST(PowerTables, ScaleTakesTheTablesInOrder) {
    const long double x = 1.2345678901234567890L;
    for (int n : {0, 1, 27, 28, 31, 32, 33, 511, 512, 545, 4999, 5119, -1, -28, -33, -512, -4931, -5119})
        EXPECT_EQ(ScaleByPowerOfTen(Extended(x), n).Value(), ScaleByMpfr(x, n)) << "n = " << n;
    // Exact while every factor is exact.
    EXPECT_EQ(ScaleByPowerOfTen(Extended(3.0L), 20).Value(), 300000000000000000000.0L);
    EXPECT_EQ(ScaleByPowerOfTen(Extended(300000000000000000000.0L), -20).Value(), 3.0L);
}

}  // namespace
}  // namespace numbers::detail
