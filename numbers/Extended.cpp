#include "numbers/Extended.h"

#include <cmath>

#include "numbers/Exception.h"
#include "numbers/detail/ExtendedBits.h"

namespace numbers {

namespace {

// The operands are always finite, so an infinite result can only come from
// the rounded result exceeding the largest finite magnitude.  The result is
// tested rather than the status flags: g++ gives no ordering guarantee
// between an operation and a later flag test, while the value itself is
// exactly what the operation delivered.
Extended Checked(long double result) {
    if (std::isinf(result)) [[unlikely]]
        throw EOverflow();
    if (std::isnan(result)) [[unlikely]]
        throw EInvalidOp();
    return Extended(result);
}

}  // namespace

bool Extended::Negative() const { return detail::FieldsOf(v_).negative; }

int Extended::BiasedExponent() const { return detail::FieldsOf(v_).biasedExponent; }

std::uint64_t Extended::Significand() const { return detail::FieldsOf(v_).significand; }

Extended Extended::FromParts(bool negative, int biasedExponent, std::uint64_t significand) {
    return Extended(detail::FromFields({negative, biasedExponent, significand}));
}

Extended operator+(Extended a, Extended b) { return Checked(a.v_ + b.v_); }

Extended operator-(Extended a, Extended b) { return Checked(a.v_ - b.v_); }

Extended operator*(Extended a, Extended b) { return Checked(a.v_ * b.v_); }

Extended operator/(Extended a, Extended b) {
    if (b.v_ == 0.0L) [[unlikely]] {
        if (a.v_ == 0.0L || std::isnan(a.v_)) throw EInvalidOp();
        throw EZeroDivide();
    }
    return Checked(a.v_ / b.v_);
}

}  // namespace numbers
