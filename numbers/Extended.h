#pragma once
// The 80-bit extended working format: every calculation is done in it.

#include <cstdint>
#include <limits>

namespace numbers {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the x87 80-bit extended format");

// Field layout of the extended format, named once.
struct ExtendedFormat {
    static constexpr int kSignificandBits = 64;   // explicit integer bit included
    static constexpr int kExponentBits = 15;
    static constexpr int kExponentBias = 16383;
    static constexpr int kMaxBiasedExponent = 32767;  // infinities and NaNs
};

// A value in the extended format.  The four operations round to nearest,
// ties to even, and raise EOverflow when the rounded result leaves the
// finite range; an underflowing result is delivered silently.
class Extended {
public:
    constexpr Extended() = default;
    constexpr explicit Extended(long double v) : v_(v) {}

    constexpr long double Value() const { return v_; }

    bool Negative() const;               // the sign bit (true for -0 too)
    int BiasedExponent() const;          // 0 for zero and subnormals
    std::uint64_t Significand() const;   // the 64-bit significand, integer bit included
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
