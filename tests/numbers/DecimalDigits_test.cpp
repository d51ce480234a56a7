// The first estimate of a value's decimal exponent, checked against MPFR over
// every biased exponent a finite non-zero extended value can have.

#include <gtest/gtest.h>
#include <mpfr.h>

#include "numbers/detail/DecimalDigits.h"
#include "numbers/detail/ExtendedBits.h"

namespace {

// floor(log10(2^p)) + 1 and the same for the values just below 2^(p+1):
// log10(2) * p is never an integer for p != 0, so 256 bits decide the floor.
int PlacesBeforeThePoint(long p) {
    mpfr_t x;
    mpfr_init2(x, 256);
    mpfr_set_ui(x, 2, MPFR_RNDN);
    mpfr_log10(x, x, MPFR_RNDN);
    mpfr_mul_si(x, x, p, MPFR_RNDN);
    mpfr_floor(x, x);
    const int places = int(mpfr_get_si(x, MPFR_RNDN)) + 1;
    mpfr_clear(x);
    return places;
}

TEST(DecimalDigits, ExponentEstimateIsExactOrOneOffInTheStatedDirection) {
    constexpr int kLastFinite = numbers::ExtendedFormat::kMaxBiasedExponent - 1;
    int lowSeen = 0;
    for (int biased = 1; biased <= kLastFinite; ++biased) {
        const long p = biased - numbers::ExtendedFormat::kExponentBias;
        const int estimate = numbers::detail::EstimateDecimalExponent(biased);
        const int atLeast = PlacesBeforeThePoint(p);  // at 2^p
        // Just below 2^(p+1); below 1 (p = -1) there are no places before the point.
        const int atMost = p + 1 == 0 ? 0 : PlacesBeforeThePoint(p + 1);
        for (const int places : {atLeast, atMost}) {
            const int error = places - estimate;
            ASSERT_TRUE(error == 0 || error == 1 || (error == -1 && p <= -681))
                << "biased exponent " << biased << ": " << places << " places, estimate " << estimate;
            lowSeen += error == -1;
        }
    }
    EXPECT_GT(lowSeen, 0) << "the range where the estimate is one too high is reached";
}

}  // namespace
