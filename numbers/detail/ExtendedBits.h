#pragma once
// Reading and building the fields of an extended value, for the code that
// works on the bits (Real6, the digit generation).  The layout itself is
// named in ExtendedFormat.

#include <cstdint>
#include <cstring>

#include "numbers/Extended.h"

namespace numbers::detail {

struct ExtendedFields {
    bool negative = false;
    int biasedExponent = 0;         // 0 for zero and subnormals
    std::uint64_t significand = 0;  // integer bit included
};

inline ExtendedFields FieldsOf(long double v) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &v, sizeof v);
    ExtendedFields f;
    std::memcpy(&f.significand, bytes, ExtendedFormat::kSignificandBytes);
    std::uint16_t top = 0;
    std::memcpy(&top, bytes + ExtendedFormat::kSignificandBytes, ExtendedFormat::kSignExponentBytes);
    f.negative = (top & ExtendedFormat::kSignBit) != 0;
    f.biasedExponent = top & ExtendedFormat::kExponentMask;
    return f;
}

inline long double FromFields(const ExtendedFields& f) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &f.significand, ExtendedFormat::kSignificandBytes);
    const auto top = static_cast<std::uint16_t>((f.negative ? ExtendedFormat::kSignBit : 0) |
                                                (f.biasedExponent & ExtendedFormat::kExponentMask));
    std::memcpy(bytes + ExtendedFormat::kSignificandBytes, &top, ExtendedFormat::kSignExponentBytes);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

}  // namespace numbers::detail
