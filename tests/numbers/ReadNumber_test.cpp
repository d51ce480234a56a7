#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <random>
#include <string>

#include "MpfrExtended.h"
#include "NumbersTestSupport.h"
#include "numbers/Conversions.h"
#include "numbers/DecimalMark.h"
#include "numbers/Exception.h"

namespace numbers {
namespace {

using testing::Mpfr64;
using testing::SameExtended;

struct AcceptCase {
    std::string text;
    long double value;
};

TEST(ReadNumber, AcceptsTheGrammar) {
    const AcceptCase cases[] = {
        {".", 0.0L},          {"5.", 5.0L},
        {".5", 0.5L},         {"0.", 0.0L},
        {" 12 ", 12.0L},      {"   -3.25  ", -3.25L},
        {"+5", 5.0L},         {"1E", 1.0L},
        {"1E+", 1.0L},        {"1e-", 1.0L},
        {"1e3", 1000.0L},     {"2.5E-1", 0.25L},
        {"-.", -0.0L},        {"-0", -0.0L},
        {".E7", 0.0L},        {"1E0000000000003", 1000.0L},
        {"0001.2500", 1.25L}, {"9999999999", 9999999999.0L},
        {"1E-4999", 0.0L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(SameExtended(ReadNumber(c.text).Value(), c.value)) << ReadNumber(c.text).Value();
    }
}

TEST(ReadNumber, ExtremeExponentsStayInRange) {
    EXPECT_EQ(ReadNumber("1E500").Value(), 1e500L);
    EXPECT_EQ(ReadNumber("1E4932").Value(), 1e4932L);
    EXPECT_EQ(ReadNumber("-1.11E4932").Value(), -1.11e4932L);

    const Extended sub = ReadNumber("1.1E-4940");
    EXPECT_EQ(sub.BiasedExponent(), 0);
    EXPECT_NE(sub.Value(), 0.0L);
}

struct RefuseCase {
    std::string text;
    const char* why;
};

TEST(ReadNumber, RefusesWithTheTextInTheMessage) {
    const RefuseCase cases[] = {
        {"", "empty"},
        {"-", "sign only"},
        {"+", "sign only"},
        {"E5", "no mantissa"},
        {"1..", "second mark"},
        {"1.5.", "second mark"},
        {"+-1", "second sign"},
        {"1E--5", "second exponent sign"},
        {"ERROR", "letters"},
        {"ERROR5", "letters"},
        {"1,5", "thousands separator"},
        {"1 000", "inner blank"},
        {"1E5000", "digit left over after the exponent stopped"},
        {"1E0500x", "garbage after the exponent"},
        {"-1.11E4933", "beyond the extended range"},
        {"1E4933", "beyond the extended range"},
        {"\t12", "tab before"},
        {"12\t", "tab after"},
        {"12\n", "newline after"},
        {std::string("1\0", 2), "NUL after"},
        {"0x10", "no hexadecimal"},
        {"inf", "no infinity"},
        {"nan", "no NaN"},
        {"1E5 5", "two numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        try {
            const Extended v = ReadNumber(c.text);
            ADD_FAILURE() << "'" << c.text << "' read as " << v.Value();
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + c.text + "' is not a valid floating point value");
            EXPECT_STREQ(e.ClassName(), "EConvertError");
        }
    }
}

TEST(ReadNumber, MessageKeepsTheTextUntrimmed) {
    try {
        ReadNumber("  1..  ");
        FAIL() << "accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "'  1..  ' is not a valid floating point value");
    }
}

// A mantissa overflows although the scaled value would fit: still refused,
// since M itself is computed first.
TEST(ReadNumber, OverflowingMantissaIsRefused) {
    const std::string digits(4940, '9');
    EXPECT_THROW(ReadNumber(digits + "E-4000"), EConvertError);
    EXPECT_NO_THROW(ReadNumber(digits.substr(0, 4900) + "E-4000"));
}

// Thousands of digits after the mark take the scale beyond the tables; the
// value is still the mantissa times a power of ten.
TEST(ReadNumber, VeryLongFractionsStillHaveTheirValue) {
    const std::string leadingZeros(5300, '0');
    EXPECT_EQ(ReadNumber("0." + leadingZeros + "1").Value(), 0.0L);
    const Extended scaledBack = ReadNumber("0." + leadingZeros + "1E4999");
    EXPECT_GT(scaledBack.Value(), 0.99e-302L);
    EXPECT_LT(scaledBack.Value(), 1.01e-302L);
    const Extended v = ReadNumber("0." + std::string(188, '0') + std::string(4932, '1'));
    EXPECT_GT(v.Value(), 1.1e-189L);
    EXPECT_LT(v.Value(), 1.2e-189L);
}

TEST(ReadNumber, CommaMarkReplacesThePoint) {
    const testing::DecimalMarkScope comma(',');
    EXPECT_EQ(ReadNumber("1,5").Value(), 1.5L);
    EXPECT_EQ(ReadNumber(",").Value(), 0.0L);
    EXPECT_THROW(ReadNumber("1.5"), EConvertError);
}

TEST(ReadNumber, LeavesNoFlagAndTheCallersSettings) {
    std::feclearexcept(FE_ALL_EXCEPT);
    (void)ReadNumber("0.1");
    (void)ReadNumber("1.1E-4940");                      // underflow and inexact inside
    EXPECT_THROW(ReadNumber("1E4933"), EConvertError);  // overflow inside
    // Precision loss is no error, and the usual one-step reading may leave it.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);

    // Under a caller's upward rounding the reading still rounds to nearest,
    // and the caller gets its mode and its own pending flag back.
    const long double nearest = ReadNumber("0.1").Value();
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_UPWARD);
    std::feraiseexcept(FE_DIVBYZERO);
    const long double underUpward = ReadNumber("0.1").Value();
    const int round = std::fegetround();
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(underUpward, nearest);
    EXPECT_EQ(round, FE_UPWARD);
    EXPECT_EQ(flags, FE_DIVBYZERO);
}

// The value computation done again in MPFR, every step rounded to 64 bits:
// M digit by digit, then the three table steps with correctly rounded
// powers.  Overflow anywhere means the text is refused.
bool ReadByMpfr(const std::string& mantissaDigits, int fractionDigits, int exponent, bool negative, long double& out) {
    const testing::ExtendedRange range;
    Mpfr64 m;
    for (char c : mantissaDigits) {
        mpfr_mul_ui(m.get(), m.get(), 10, MPFR_RNDN);
        mpfr_add_ui(m.get(), m.get(), static_cast<unsigned long>(c - '0'), MPFR_RNDN);
    }
    if (m.IsInf()) return false;
    const int n = exponent - fractionDigits;
    const int k = n < 0 ? -n : n;
    const unsigned long steps[] = {static_cast<unsigned long>(k % 32), static_cast<unsigned long>(32 * ((k / 32) % 16)),
                                   static_cast<unsigned long>(512 * (k / 512))};
    Mpfr64 p;
    for (int s = 0; s < 3 && n != 0; ++s) {
        if (s > 0 && steps[s] == 0) continue;
        mpfr_ui_pow_ui(p.get(), 10, steps[s], MPFR_RNDN);
        const int t =
            n < 0 ? mpfr_div(m.get(), m.get(), p.get(), MPFR_RNDN) : mpfr_mul(m.get(), m.get(), p.get(), MPFR_RNDN);
        m.Subnormalize(t);
    }
    if (m.IsInf()) return false;
    out = m.ToLongDouble();
    if (negative) out = -out;
    return true;
}

TEST(ReadNumber, MatchesMpfrOnRandomTexts) {
    std::mt19937_64 rng(4242);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int refused = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string digits;
        const int count = pick(1, i % 3 == 0 ? 40 : 12);
        for (int j = 0; j < count; ++j) digits += static_cast<char>('0' + pick(0, 9));
        const int fraction = pick(0, count);
        const bool negative = pick(0, 1) == 1;
        // Exponents anywhere, and many near either end of the range.
        const bool hasExponent = i % 4 != 3;
        const int exponent = i % 4 == 0   ? pick(-4999, 4999)
                             : i % 4 == 1 ? pick(4890, 4999)
                             : i % 4 == 2 ? pick(-4999, -4890)
                                          : 0;

        std::string text = negative ? "-" : "";
        text += digits.substr(0, count - fraction) + "." + digits.substr(count - fraction);
        if (hasExponent) text += "E" + std::to_string(exponent);

        long double expected = 0;
        SCOPED_TRACE(text);
        if (ReadByMpfr(digits, fraction, exponent, negative, expected)) {
            EXPECT_TRUE(SameExtended(ReadNumber(text).Value(), expected)) << ReadNumber(text).Value();
        } else {
            ++refused;
            EXPECT_THROW(ReadNumber(text), EConvertError);
        }
    }
    EXPECT_GT(refused, 100);
}

// Around the limits of the integer road (19 digits, one table step, the
// normal range) the result must not depend on which road was taken.
TEST(ReadNumber, BothRoadsAgreeAtTheirBorders) {
    const struct {
        const char* digits;
        int fractionDigits;
        int exponent;
    } cases[] = {
        {"9999999999999999999", 0, 0},   // 19 digits: exact in 64 bits
        {"18446744073709551615", 0, 0},  // 20 digits: 2^64 - 1
        {"12345678901234567890", 5, 0},
        {"3", 0, 31},
        {"3", 0, 32},
        {"3", 0, -31},
        {"3", 0, -32},
        {"7", 0, 27},
        {"7", 0, 28},                        // the last exact power and the first rounded one
        {"1234567", 3, 4932},                // overflows on the second step
        {"1189731495357231765", 18, 4932},   // just below the largest value
        {"3362103143112093506", 18, -4932},  // just above the smallest normal value
        {"3362103143112093506", 19, -4932},  // subnormal
        {"1", 0, -4951},                     // the smallest subnormal, nearly
    };
    for (const auto& c : cases) {
        const std::string digits = c.digits;
        const std::size_t point = digits.size() - static_cast<std::size_t>(c.fractionDigits);
        const std::string text =
            digits.substr(0, point) + "." + digits.substr(point) + "E" + std::to_string(c.exponent);
        SCOPED_TRACE(text);
        long double expected = 0;
        if (ReadByMpfr(digits, c.fractionDigits, c.exponent, false, expected))
            EXPECT_TRUE(SameExtended(ReadNumber(text).Value(), expected)) << ReadNumber(text).Value();
        else
            EXPECT_THROW(ReadNumber(text), EConvertError);
    }
}

// What a display can hold (at most ten digits, no exponent) is read with a
// single rounding: M and 10^k are exact, so M / 10^k is MPFR's correctly
// rounded decimal value.
TEST(ReadNumber, DisplayTextsAreCorrectlyRounded) {
    const testing::ExtendedRange range;
    std::mt19937_64 rng(99);
    for (int i = 0; i < 4000; ++i) {
        const int count = 1 + static_cast<int>(rng() % 10);
        std::string digits;
        for (int j = 0; j < count; ++j) digits += static_cast<char>('0' + rng() % 10);
        const int point = static_cast<int>(rng() % (count + 1));
        const std::string text = digits.substr(0, point) + "." + digits.substr(point);

        Mpfr64 exact;
        mpfr_strtofr(exact.get(), text.c_str(), nullptr, 10, MPFR_RNDN);
        EXPECT_EQ(ReadNumber(text).Value(), exact.ToLongDouble()) << text;
    }
}

}  // namespace
}  // namespace numbers
