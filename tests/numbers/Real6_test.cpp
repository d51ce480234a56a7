#include "numbers/Real6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "base/Hex.h"
#include "numbers/Conversions.h"
#include "numbers/Exception.h"

namespace numbers {
namespace {

Real6 Bytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5) {
    return Real6{{b0, b1, b2, b3, b4, b5}};
}

std::string Hex(const Real6& r) { return base::Hex(r.bytes); }

// Extended values just around a binary power, by their fields.
Extended JustBelowPower(int power, std::uint64_t significand) {
    return Extended::FromParts(false, power + 16383 - 1, significand);
}

struct BytesCase {
    const char* text;
    Real6 bytes;
};

TEST(Real6, BytesOfReadValues) {
    const BytesCase cases[] = {
        {"1", Bytes(0x81, 0, 0, 0, 0, 0)},
        {"-1", Bytes(0x81, 0, 0, 0, 0, 0x80)},
        {"2.5", Bytes(0x82, 0, 0, 0, 0, 0x20)},
        {"0.1", Bytes(0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C)},
        {"99999999", Bytes(0x9B, 0x00, 0xE0, 0x1F, 0xBC, 0x3E)},
        {"0", Bytes(0, 0, 0, 0, 0, 0)},
        {"-0", Bytes(0, 0, 0, 0, 0, 0)},  // no negative zero
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(RoundToReal6(ReadNumber(c.text))), Hex(c.bytes)) << c.text;
}

TEST(Real6, HalfwayGoesAwayFromZero) {
    // 123456789000000 needs 47 bits; the dropped part is exactly half of the
    // last kept unit (64), so it rounds up, not to even.
    EXPECT_EQ(WriteNumber(ExtendReal6(RoundToReal6(Extended(123456789000000.0L)))), "123456789000064");
    EXPECT_EQ(WriteNumber(ExtendReal6(RoundToReal6(Extended(-123456789000000.0L)))), "-123456789000064");
}

TEST(Real6, OnlyTheFirstDroppedBitDecides) {
    // 1 + 2^-40 - tiny: the first dropped bit is 0, the bits below are all 1.
    const Extended justBelowHalf = Extended::FromParts(false, 16383, 0x80000000007FFFFFULL);
    EXPECT_EQ(ExtendReal6(RoundToReal6(justBelowHalf)).Value(), 1.0L);
    const Extended half = Extended::FromParts(false, 16383, 0x8000000000800000ULL);
    EXPECT_EQ(ExtendReal6(RoundToReal6(half)).Value(), 1.0L + std::ldexp(1.0L, -39));
}

TEST(Real6, OverflowBoundary) {
    // 2^127 - 2^86: the upper 41 bits are all ones, the rounding carries out.
    EXPECT_THROW(RoundToReal6(JustBelowPower(127, 0xFFFFFFFFFF800000ULL)), EOverflow);
    EXPECT_THROW(RoundToReal6(Extended(-std::ldexp(1.0L, 127))), EOverflow);
    EXPECT_THROW(RoundToReal6(ReadNumber("1E500")), EOverflow);

    const Real6 largest = RoundToReal6(JustBelowPower(127, 0xFFFFFFFFFF7FFFFFULL));
    EXPECT_EQ(Hex(largest), Hex(Bytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F)));
    EXPECT_EQ(WriteNumber(ExtendReal6(largest)), "1.70141183460314E38");

    try {
        RoundToReal6(Extended(1e39L));
        FAIL() << "no overflow raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Floating point overflow");
    }
}

TEST(Real6, UnderflowBoundaryIsZeroWithoutError) {
    // 2^-128 - 2^-169 rounds up to the smallest Real6, anything below is zero.
    const Real6 smallest = RoundToReal6(JustBelowPower(-128, 0xFFFFFFFFFF800000ULL));
    EXPECT_EQ(Hex(smallest), Hex(Bytes(0x01, 0, 0, 0, 0, 0)));
    EXPECT_EQ(WriteNumber(ExtendReal6(smallest)), "2.93873587705572E-39");

    const Real6 zero{};
    EXPECT_EQ(RoundToReal6(JustBelowPower(-128, 0xFFFFFFFFFF7FFFFFULL)), zero);
    EXPECT_EQ(RoundToReal6(Extended(-std::ldexp(1.0L, -200))), zero);
    EXPECT_EQ(RoundToReal6(Extended::FromParts(true, 0, 12345)), zero);  // a subnormal
    EXPECT_EQ(RoundToReal6(ReadNumber("1.1E-4940")), zero);
}

TEST(Real6, ExtendOfZeroExponentIsPositiveZero) {
    const Extended v = ExtendReal6(Bytes(0, 0x12, 0x34, 0x56, 0x78, 0x9A));
    EXPECT_EQ(v.Value(), 0.0L);
    EXPECT_FALSE(std::signbit(v.Value()));
}

// Every Real6 with a non-zero exponent byte is an exact extended value and
// comes back unchanged.
TEST(Real6, ExtendIsExactAndRoundTrips) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 5000; ++i) {
        const std::uint64_t bits = rng();
        Real6 r;
        for (int j = 0; j < 6; ++j) r.bytes[j] = static_cast<std::uint8_t>(bits >> (8 * j));
        if (r.bytes[0] == 0) r.bytes[0] = 1;

        const std::uint64_t fraction = (bits >> 8) & ((std::uint64_t{1} << 39) - 1);
        const long double expected =
            std::ldexp(1.0L + std::ldexp(static_cast<long double>(fraction), -39), r.bytes[0] - 129);
        const Extended v = ExtendReal6(r);
        EXPECT_EQ(std::fabs(v.Value()), expected) << Hex(r);
        EXPECT_EQ(std::signbit(v.Value()), (r.bytes[5] & 0x80) != 0) << Hex(r);
        EXPECT_EQ(RoundToReal6(v), r) << Hex(r);
    }
}

}  // namespace
}  // namespace numbers
