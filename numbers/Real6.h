#pragma once
// The six-byte storage format of the accumulator and of stored results.

#include <array>
#include <cstdint>

#include "numbers/Extended.h"

namespace numbers {

// Byte 0: biased exponent (bias 129, 0 = zero).  Bytes 1..5: the 39-bit
// fraction, least significant byte first, with the sign in the top bit of
// byte 5.  The leading 1 of the 40-bit significand is implied.
struct Real6 {
    std::array<std::uint8_t, 6> bytes{};

    friend bool operator==(const Real6&, const Real6&) = default;
};
static_assert(sizeof(Real6) == 6);

struct Real6Format {
    static constexpr int kExponentBias = 129;
    static constexpr int kFractionBits = 39;
    static constexpr std::uint8_t kSignMask = 0x80;

    static constexpr int kExponentByte = 0;
    static constexpr int kFirstFractionByte = 1;                // then upward, least significant first
    static constexpr int kSignByte = 5;                         // also holds fraction bits 38..32
    static constexpr int kSignificandBits = kFractionBits + 1;  // the implied 1 included
    static constexpr int kMaxBiasedExponent = 255;
};

// Rounds to the 40-bit significand by the first dropped bit (halves away
// from zero).  Raises EOverflow beyond the largest Real6; tiny values become zero.
Real6 RoundToReal6(Extended x);
// Exact; zero for an exponent byte of 0 whatever the other bytes hold.
Extended ExtendReal6(const Real6& r);

}  // namespace numbers
