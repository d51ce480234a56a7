/*
 * Lays out as text the digits that GenerateDigits has already rounded and stripped of trailing
 * zeros. Their count and exponent choose between zero, scientific and fixed notation.
 */
#include "numbers/Conversions.h"
#include "numbers/DecimalMark.h"
#include "numbers/detail/DecimalDigits.h"

namespace numbers {

namespace {

// The longest text: "-", "0", the mark, three zeros and 15 digits (21), or
// "-", a digit, the mark, 14 digits and "E-4951" (23).
constexpr int kMaxTextLength = 24;

}  // namespace

std::string WriteNumber(Extended x) {
    const detail::DecimalDigits d = detail::GenerateDigits(x);
    char text[kMaxTextLength];
    char* out = text;
    // Zero gets no sign, since GenerateDigits leaves negative unset for it and for subnormals.
    if (d.negative) *out++ = '-';

    const int k = d.count;
    const int e = d.exponent;
    if (k == 0) {
        *out++ = '0';
    } else if (detail::UsesScientificNotation(d)) {
        *out++ = d.digits[0];
        if (k > 1) {
            *out++ = DecimalMark;
            for (int i = 1; i < k; ++i) *out++ = d.digits[i];
        }
        out = detail::WriteExponent(out, e);
    } else if (e >= 1) {
        // 1200 arrives as digits 12 with exponent 4, so the places past the last digit are filled
        // with zeros.
        for (int i = 0; i < e; ++i) *out++ = i < k ? d.digits[i] : '0';
        if (k > e) {
            *out++ = DecimalMark;
            for (int i = e; i < k; ++i) *out++ = d.digits[i];
        }
    } else {
        *out++ = '0';
        *out++ = DecimalMark;
        // The exponent is -3 to 0 here: 0.00123 has digits 123 and exponent -2, hence two zeros
        // after the mark.
        for (int i = 0; i < -e; ++i) *out++ = '0';
        for (int i = 0; i < k; ++i) *out++ = d.digits[i];
    }
    return std::string(text, out);
}

}  // namespace numbers
