#pragma once
// The 80-bit extended working format: every calculation is done in it.

#include <bit>
#include <compare>
#include <cstdint>
#include <limits>

namespace numbers {

static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the x87 80-bit extended format");
static_assert(std::endian::native == std::endian::little, "the extended layout below is the little-endian x87 one");
#ifdef __FAST_MATH__
#error "the conversions depend on every operation rounding to nearest; build without -ffast-math"
#endif

// Field layout of the extended format, named once.
struct ExtendedFormat {
    static constexpr int kSignificandBits = 64;  // explicit integer bit included
    static constexpr int kExponentBits = 15;
    static constexpr int kExponentBias = 16383;
    static constexpr int kMaxBiasedExponent = 32767;  // infinities and NaNs

    // In memory: the significand in bytes 0..7, then a 16-bit word holding
    // the sign in its top bit and the biased exponent below it.
    static constexpr int kSignificandBytes = 8;
    static constexpr int kSignExponentBytes = 2;
    static constexpr std::uint16_t kSignBit = 0x8000;
    static constexpr std::uint16_t kExponentMask = 0x7FFF;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << (kSignificandBits - 1);
};

// A value in the extended format.  The four operations round to nearest,
// ties to even, and raise EOverflow when the rounded result leaves the
// finite range; an underflowing result is delivered silently.
class Extended {
public:
    constexpr Extended() = default;
    constexpr explicit Extended(long double v) : v_(v) {}

    constexpr long double Value() const { return v_; }

    bool Negative() const;              // the sign bit (true for -0 too)
    int BiasedExponent() const;         // 0 for zero and subnormals
    std::uint64_t Significand() const;  // the 64-bit significand, integer bit included
    static Extended FromParts(bool negative, int biasedExponent, std::uint64_t significand);

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    friend constexpr Extended operator-(Extended a) { return Extended(-a.v_); }

    friend constexpr bool operator==(Extended a, Extended b) { return a.v_ == b.v_; }
    friend constexpr auto operator<=>(Extended a, Extended b) { return a.v_ <=> b.v_; }

private:
    long double v_ = 0.0L;
};

}  // namespace numbers
