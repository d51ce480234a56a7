#pragma once
// Extended multiplication and division done on the significands with integer
// instructions.  For normal operands and a normal result they deliver exactly
// what the x87 unit delivers (the exact result rounded to 64 bits, to
// nearest, ties to even), but leave its status flags alone, so ReadNumber
// needs no save and restore of the floating-point environment on this road.

#include <bit>
#include <cassert>
#include <cstdint>

#include "numbers/detail/ExtendedBits.h"

namespace numbers::detail {

// A positive normal extended value: significand * 2^(exponent - 63), the top
// bit of the significand set; the exponent is unbiased and not range-checked.
struct NormalValue {
    std::uint64_t significand;
    int exponent;
};

namespace rounded_significands {

using u128 = unsigned __int128;

// Nearest, ties to even, given twice the part cut off and one unit.
inline bool RoundsUp(std::uint64_t kept, u128 twiceRest, u128 unit) {
    return twiceRest > unit || (twiceRest == unit && (kept & 1) != 0);
}

inline NormalValue Increment(NormalValue v) {
    if (++v.significand == 0) {  // carried out of the top: 2^64 is 2^63 one place up
        v.significand = ExtendedFormat::kIntegerBit;
        ++v.exponent;
    }
    return v;
}

// (high * 2^64 + low) / d for a normalised d (top bit set) and high < d, so
// that the quotient fits in 64 bits, with the remainder.  Division by an
// invariant integer through its precomputed inverse (Moeller and Granlund,
// "Improved division by invariant integers", 2011): two multiplications and
// at most two corrections in place of a slow hardware division, and exact.
inline std::uint64_t DivideByInverse(std::uint64_t high, std::uint64_t low, std::uint64_t d, std::uint64_t inverse,
                                     std::uint64_t& remainder) {
    assert(high < d && (d >> 63) != 0);
    u128 q = static_cast<u128>(inverse) * high;
    q += (static_cast<u128>(high + 1) << 64) | low;
    auto q1 = static_cast<std::uint64_t>(q >> 64);
    const auto q0 = static_cast<std::uint64_t>(q);
    std::uint64_t r = low - q1 * d;
    if (r > q0) {
        --q1;
        r += d;
    }
    if (r >= d) [[unlikely]] {
        ++q1;
        r -= d;
    }
    remainder = r;
    return q1;
}

}  // namespace rounded_significands

// m exactly, for m > 0.
inline NormalValue FromInteger(std::uint64_t m) {
    assert(m != 0);
    const int lead = std::countl_zero(m);
    return NormalValue{m << lead, 63 - lead};
}

inline NormalValue ToNormalValue(long double x) {
    const ExtendedFields f = FieldsOf(x);
    assert(f.biasedExponent > 0 && !f.negative);
    return NormalValue{f.significand, f.biasedExponent - ExtendedFormat::kExponentBias};
}

inline NormalValue Multiply(NormalValue a, NormalValue b) {
    using namespace rounded_significands;
    // The product of two significands lies in [2^126, 2^128).
    const u128 product = static_cast<u128>(a.significand) * b.significand;
    const int carry = static_cast<int>(product >> 127);
    const u128 normal = product << (1 - carry);
    const NormalValue kept{static_cast<std::uint64_t>(normal >> 64), a.exponent + b.exponent + carry};
    const auto rest = static_cast<std::uint64_t>(normal);
    return RoundsUp(kept.significand, static_cast<u128>(rest) << 1, static_cast<u128>(1) << 64) ? Increment(kept)
                                                                                                : kept;
}

// floor((2^128 - 1) / d) - 2^64 for a significand d: what DivideByInverse needs.
inline std::uint64_t InverseOf(std::uint64_t d) {
    assert((d >> 63) != 0);
    return static_cast<std::uint64_t>(~static_cast<rounded_significands::u128>(0) / d);
}

// a / b, given InverseOf(b.significand).
inline NormalValue Divide(NormalValue a, NormalValue b, std::uint64_t inverseOfB) {
    using namespace rounded_significands;
    // a / b lies in (1/2, 2); the dividend is placed so that the quotient has
    // exactly 64 bits.
    std::uint64_t remainder;
    NormalValue q{0, a.exponent - b.exponent};
    if (a.significand >= b.significand) {
        q.significand = DivideByInverse(a.significand >> 1, a.significand << 63, b.significand, inverseOfB, remainder);
    } else {
        q.significand = DivideByInverse(a.significand, 0, b.significand, inverseOfB, remainder);
        --q.exponent;
    }
    return RoundsUp(q.significand, static_cast<u128>(remainder) << 1, b.significand) ? Increment(q) : q;
}

// Whether an extended value with this exponent is normal.
inline bool InNormalRange(const NormalValue& v) {
    const int biased = v.exponent + ExtendedFormat::kExponentBias;
    return biased >= 1 && biased < ExtendedFormat::kMaxBiasedExponent;
}

}  // namespace numbers::detail
