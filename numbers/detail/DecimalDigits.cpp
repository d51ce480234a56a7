#include "numbers/detail/DecimalDigits.h"

#include <cassert>

#include "numbers/detail/ExtendedBits.h"
#include "numbers/detail/ScaleByPowerOfTen.h"

namespace numbers::detail {

namespace {

constexpr long double kTwoTo63 = 9223372036854775808.0L;
constexpr long double kTenTo18 = 1e18L;

// Rounds 0 <= y < 2^64 to an integer, to nearest with ties to even.  Below
// 2^63, adding 2^63 leaves a unit in the last place of exactly 1, so the
// addition itself does the rounding; from 2^63 up every value is integral.
long double RoundToInteger(long double y) {
    assert(y >= 0.0L && y < 2.0L * kTwoTo63);
    if (y >= kTwoTo63) return y;
    return (y + kTwoTo63) - kTwoTo63;
}

// Writes v < 10^9 as exactly nine digits, two at a time from a table of
// pairs; the two halves of an 18-digit number are independent, so the
// processor overlaps their divisions.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void WriteNineDigits(std::uint32_t v, char* out) {
    for (int i = 7; i >= 1; i -= 2) {
        const std::uint32_t pair = v % 100;
        v /= 100;
        out[i] = kDigitPairs[2 * pair];
        out[i + 1] = kDigitPairs[2 * pair + 1];
    }
    out[0] = static_cast<char>('0' + v);
}

}  // namespace

// floor(p * 19728 / 65536) + 1, where 19728 / 65536 is log10(2) to within
// 2^-17: the number of decimal places before the point of 2^p, p being the
// unbiased exponent.  Over [2^p, 2^(p+1)) the true count is the estimate or
// one more (the division by ten after scaling mends that), and for p <= -681
// alone, where the error of the fraction has grown past one place, it can
// also be one less (the shift past a leading zero mends that).  The test
// checks this for all 32766 biased exponents.
int EstimateDecimalExponent(int biasedExponent) {
    return (((biasedExponent - ExtendedFormat::kExponentBias) * 19728) >> 16) + 1;
}

DecimalDigits GenerateDigits(Extended x) {
    DecimalDigits d;
    const ExtendedFields f = FieldsOf(x.Value());
    if (f.biasedExponent == 0) return d;  // zero, either sign, and subnormals are written "0"
    assert(f.biasedExponent != ExtendedFormat::kMaxBiasedExponent && "no infinity or NaN is written");

    int exponent = EstimateDecimalExponent(f.biasedExponent);
    const long double magnitude = f.negative ? -x.Value() : x.Value();
    long double y = ScaleByPowerOfTen(Extended(magnitude), DecimalDigits::kGenerated - exponent).Value();
    y = RoundToInteger(y);
    if (y >= kTenTo18) {
        y = y / 10.0L;
        ++exponent;
    }
    y = RoundToInteger(y);
    std::uint64_t integer = static_cast<std::uint64_t>(y);
    assert(integer < 1000000000000000000ULL);

    char all[DecimalDigits::kGenerated];
    constexpr std::uint64_t kTenTo9 = 1000000000;
    WriteNineDigits(static_cast<std::uint32_t>(integer / kTenTo9), all);
    WriteNineDigits(static_cast<std::uint32_t>(integer % kTenTo9), all + 9);
    // Every Real6 value fills all 18 places.  Far below 1 the estimate can
    // be one too high and leave a leading zero; shifting keeps the digit
    // string's first digit non-zero (one place is then lost at the bottom,
    // below the 16th digit that decides the rounding).
    int first = 0;
    if (all[0] == '0') {
        first = 1;
        --exponent;
    }
    const char* const digits = all + first;

    int count = DecimalDigits::kKept;
    if (digits[DecimalDigits::kKept] >= '5') {
        // Rounding up by the 16th digit alone: a digit that becomes ten is
        // dropped with everything after it, so no trailing zero is produced.
        while (count > 0 && digits[count - 1] == '9') --count;
        if (count == 0) {
            d.digits[0] = '1';
            count = 1;
            ++exponent;
        } else {
            for (int i = 0; i < count; ++i) d.digits[i] = digits[i];
            ++d.digits[count - 1];
        }
    } else {
        while (count > 0 && digits[count - 1] == '0') --count;
        for (int i = 0; i < count; ++i) d.digits[i] = digits[i];
    }
    d.count = count;
    d.exponent = static_cast<std::int16_t>(exponent);
    d.negative = f.negative;
    return d;
}

char* WriteExponent(char* out, int exponent) {
    *out++ = 'E';
    int shown = exponent - 1;
    if (shown < 0) {
        *out++ = '-';
        shown = -shown;
    }
    char reversed[8];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + shown % 10);
        shown /= 10;
    } while (shown != 0);
    while (n > 0) *out++ = reversed[--n];
    return out;
}

}  // namespace numbers::detail
