#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "Calculation.h"
#include "NumbersTestSupport.h"
#include "numbers/Conversions.h"
#include "numbers/DecimalMark.h"
#include "numbers/DisplayText.h"
#include "numbers/Real6.h"
#include "numbers/detail/DecimalDigits.h"

namespace numbers {
namespace {

using testing::Calculate;
using testing::ChangeSign;
using testing::RandomReal6;

// The digits WriteNumber lays out: value 0.d1d2...dk * 10^exponent.
struct DecimalForm {
    std::int16_t exponent = 0;
    bool negative = false;
    std::string digits;  // at most 18, first not '0'; empty for zero
};
DecimalForm ToDecimalForm(Extended x) {
    const detail::DecimalDigits d = detail::GenerateDigits(x);
    return DecimalForm{d.exponent, d.negative, std::string(d.digits, static_cast<std::size_t>(d.count))};
}

struct CalculationCase {
    const char* left;
    char op;
    const char* right;
    const char* written;
    const char* displayed;
};

// The rounding digits of Real6 are part of what the calculator shows.
TEST(WriteNumber, CalculatorResults) {
    const CalculationCase cases[] = {
        {"0.1", '+', "0.2", "0.300000000000182", "0.30000000"},
        {"0.3", '-', "0.1", "0.200000000000273", "0.20000000"},
        {"1", '/', "3", "0.333333333333485", "0.33333333"},
        {"2", '/', "3", "0.66666666666697", "0.66666666"},
        {"1", '/', "7", "0.14285714285711", "0.14285714"},
        {"10", '/', "4", "2.5", "2.5"},
        {"12345.678", '+', "1", "12346.6780000031", "12346.6780"},
        {"0.00001", '*', "1", "9.99999999999612E-6", "9.99999999"},
        {"0.0001", '*', "1", "9.9999999999989E-5", "9.99999999"},
        {"-5", '*', "30000000", "-150000000", "-150000000"},
        {"-100000000", '*', "1000000000", "-1E17", "-1E17"},
        {"-123456789", '*', "10000000", "-1.23456788999987E15", "-1.2345678"},
        {"-999999999", '*', "9999999999", "-9.99999998899572E18", "-9.9999999"},
        {"99999999", '+', "1", "100000000", "100000000"},
        {"123456789", '*', "1000000", "123456789000064", "1234567890"},
        {"9999999999", '*', "9999999999", "9.99999999799502E19", "9.99999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + ' ' + c.op + ' ' + c.right);
        const std::string written = WriteNumber(Calculate(c.left, c.op, c.right));
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(DisplayText(written), c.displayed);
    }
}

TEST(WriteNumber, SignKey) {
    const struct {
        const char* display;
        const char* written;
        const char* displayed;
    } cases[] = {
        {"0.1", "-0.100000000000023", "-0.1000000"},
        {"123.456", "-123.456000000006", "-123.45600"},
        {"5", "-5", "-5"},
        {"0", "0", "0"},
        {".0000111", "-1.11E-5", "-1.11E-5"},
        {"-5", "5", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        const std::string written = WriteNumber(ChangeSign(c.display));
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(DisplayText(written), c.displayed);
    }
}

TEST(WriteNumber, Layout) {
    const struct {
        long double value;
        const char* written;
    } cases[] = {
        {0.0L, "0"},
        {-0.0L, "0"},
        {1.0L / 1024, "0.0009765625"},     // E = -3: still fixed
        {1.0L / 16384, "6.103515625E-5"},  // E = -4: scientific
        {1125899906842624.0L, "1.12589990684262E15"},
        {1e17L, "1E17"},
        {100000000000000.0L, "100000000000000"},  // padded with zeros, no mark
        {999999999999999.0L, "999999999999999"},  // the last fixed integer
        {-2.5L, "-2.5"},
        {1e-4L, "0.0001"},
        {0.1L, "0.1"},
    };
    for (const auto& c : cases) EXPECT_EQ(WriteNumber(Extended(c.value)), c.written) << c.written;
    EXPECT_EQ(WriteNumber(ExtendReal6(RoundToReal6(ReadNumber("0.001")))), "0.000999999999999446");
}

TEST(WriteNumber, RoundingCarriesIntoTheExponent) {
    // 15 nines and then a 16th digit of 5 or more: "1" and one place more.
    EXPECT_EQ(WriteNumber(Extended(9999999999999999.0L)), "1E16");
    EXPECT_EQ(WriteNumber(Extended(999999999999999.5L)), "1E15");
    EXPECT_EQ(WriteNumber(Extended(0.00099999999999999999L)), "0.001");
    // Carries stop at the first digit below nine, and nothing after it stays.
    EXPECT_EQ(WriteNumber(Extended(1.29999999999999999L)), "1.3");
    // A 16th digit of 4 leaves the 15 digits and drops trailing zeros.
    EXPECT_EQ(WriteNumber(Extended(1.20000000000000049L)), "1.2");
}

TEST(WriteNumber, DecimalFormHoldsTheDigits) {
    const DecimalForm zero = ToDecimalForm(Extended(-0.0L));
    EXPECT_EQ(zero.digits, "");
    EXPECT_EQ(zero.exponent, 0);
    EXPECT_FALSE(zero.negative);

    const DecimalForm f = ToDecimalForm(Extended(-2.5L));
    EXPECT_EQ(f.digits, "25");
    EXPECT_EQ(f.exponent, 1);
    EXPECT_TRUE(f.negative);

    // Subnormals are written as zero; the far ends of the range keep a
    // non-zero first digit (the exponent estimate is one too high there).
    EXPECT_EQ(WriteNumber(Extended::FromParts(false, 0, 1)), "0");
    EXPECT_EQ(WriteNumber(Extended(std::numeric_limits<long double>::min())), "3.36210314311209E-4932");
    EXPECT_EQ(WriteNumber(Extended(std::numeric_limits<long double>::max())), "1.18973149535723E4932");
}

TEST(WriteNumber, CommaMarkIsWrittenInsteadOfThePoint) {
    const testing::DecimalMarkScope comma(',');
    EXPECT_EQ(WriteNumber(Extended(2.5L)), "2,5");
    EXPECT_EQ(WriteNumber(Extended(1.0L / 16384)), "6,103515625E-5");
}

// The C library's "%.15Lg" in our notation ("E", no "+", no leading zeros).
std::string CLibraryText(long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15Lg", v);
    std::string s = buf;
    const auto e = s.find('e');
    if (e == std::string::npos) return s;
    std::string exponent = s.substr(e + 1);
    const bool negative = exponent[0] == '-';
    exponent = exponent.substr(1);
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return s.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
}

// Digits 16 to 21 of the exact decimal expansion of v, as an integer: 500000
// is a value exactly halfway between two 15-digit texts.
int DigitsBeyondFifteen(long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.30Le", std::fabs(v));  // exact to 31 digits
    std::string digits;
    for (const char* p = buf; *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    return std::stoi(digits.substr(15, 6));
}

// Over the whole Real6 range: the text reads back to the same Real6, and
// matches the correctly rounded "%.15Lg" except at halfway points: an exact
// half goes up here (to even in the C library), and a value a hair below a
// half is first rounded to 18 digits, ending in 500, and then up.
TEST(WriteNumber, RandomReal6AgainstTheCLibrary) {
    std::mt19937_64 rng(1234);
    int differences = 0;
    for (int i = 0; i < 20000; ++i) {
        const Real6 r = RandomReal6(rng);
        const Extended v = ExtendReal6(r);
        const std::string ours = WriteNumber(v);
        ASSERT_LE(ours.size(), 21u) << ours;
        EXPECT_EQ(RoundToReal6(ReadNumber(ours)), r) << ours;

        const std::string theirs = CLibraryText(v.Value());
        if (ours != theirs) {
            ++differences;
            EXPECT_NEAR(DigitsBeyondFifteen(v.Value()), 500000, 1000) << ours << " vs " << theirs;
            EXPECT_GT(std::fabs(std::strtold(ours.c_str(), nullptr)), std::fabs(std::strtold(theirs.c_str(), nullptr)))
                << "only rounding up differs: " << ours << " vs " << theirs;
        }
    }
    EXPECT_GT(differences, 0) << "the sweep reached no halfway point";
}

}  // namespace
}  // namespace numbers
