#include "numbers/Real6.h"

#include <cassert>

#include "numbers/Exception.h"
#include "numbers/detail/ExtendedBits.h"

namespace numbers {

namespace {

// Both formats keep the leading 1 at the top of the significand; the extended
// one has 24 more bits below the 40 that Real6 keeps.
constexpr int kDroppedBits = ExtendedFormat::kSignificandBits - Real6Format::kSignificandBits;
constexpr int kExponentOffset = ExtendedFormat::kExponentBias - Real6Format::kExponentBias;  // 16254
constexpr std::uint64_t kReal6IntegerBit = std::uint64_t{1} << Real6Format::kFractionBits;
constexpr std::uint64_t kFractionMask = kReal6IntegerBit - 1;

}  // namespace

Real6 RoundToReal6(Extended x) {
    const detail::ExtendedFields f = detail::FieldsOf(x.Value());
    assert(f.biasedExponent != ExtendedFormat::kMaxBiasedExponent && "no infinity or NaN reaches Real6");

    // Halves go away from zero: only the most significant dropped bit is
    // looked at, not the sticky bits below it.
    std::uint64_t m40 = (f.significand >> kDroppedBits) + ((f.significand >> (kDroppedBits - 1)) & 1);
    int e = f.biasedExponent;
    if (m40 == kReal6IntegerBit << 1) {
        m40 = kReal6IntegerBit;
        ++e;
    }

    const int b = e - kExponentOffset;
    Real6 r;
    if (b <= 0) return r;  // zero, subnormals and tiny values: six zero bytes, no error
    if (b > Real6Format::kMaxBiasedExponent) throw EOverflow();

    const std::uint64_t fraction = m40 & kFractionMask;
    r.bytes[Real6Format::kExponentByte] = static_cast<std::uint8_t>(b);
    for (int i = Real6Format::kFirstFractionByte; i <= Real6Format::kSignByte; ++i)
        r.bytes[i] = static_cast<std::uint8_t>(fraction >> (8 * (i - Real6Format::kFirstFractionByte)));
    if (f.negative) r.bytes[Real6Format::kSignByte] |= Real6Format::kSignMask;
    return r;
}

Extended ExtendReal6(const Real6& r) {
    const int b = r.bytes[Real6Format::kExponentByte];
    if (b == 0) return Extended(0.0L);

    std::uint64_t fraction = 0;
    for (int i = Real6Format::kSignByte; i >= Real6Format::kFirstFractionByte; --i)
        fraction = (fraction << 8) | r.bytes[i];
    fraction &= kFractionMask;  // the sign bit sits just above the fraction

    detail::ExtendedFields f;
    f.negative = (r.bytes[Real6Format::kSignByte] & Real6Format::kSignMask) != 0;
    f.biasedExponent = b + kExponentOffset;
    f.significand = ExtendedFormat::kIntegerBit | (fraction << kDroppedBits);
    return Extended(detail::FromFields(f));
}

}  // namespace numbers
