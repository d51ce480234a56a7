#include <algorithm>

#include "numbers/Conversions.h"
#include "numbers/DecimalMark.h"
#include "numbers/DisplayText.h"
#include "numbers/detail/DecimalDigits.h"

namespace numbers {

namespace {

constexpr int kWidth = static_cast<int>(DisplayText::kCapacity);

// Sign, the first digit, the mark and as many further digits as the
// exponent leaves room for, cut rather than rounded, then the exponent.
std::string ScientificThatFits(const detail::DecimalDigits& d) {
    char exponentText[8];
    const int exponentLength = static_cast<int>(detail::WriteExponent(exponentText, d.exponent) - exponentText);

    char text[kWidth + 8];
    char* out = text;
    if (d.negative) *out++ = '-';
    *out++ = d.digits[0];
    const int room = kWidth - static_cast<int>(out - text) - 1 - exponentLength;
    int further = std::min(room, d.count - 1);
    while (further > 0 && d.digits[further] == '0') --further;
    if (further > 0) {
        *out++ = DecimalMark;
        out = std::copy(d.digits + 1, d.digits + 1 + further, out);
    }
    out = std::copy(exponentText, exponentText + exponentLength, out);
    return std::string(text, out);
}

}  // namespace

std::string ResultDisplayText(Extended x) {
    const detail::DecimalDigits d = detail::GenerateDigits(x);
    const int integerPartLength = (d.negative ? 1 : 0) + d.exponent;  // in fixed notation
    if (detail::UsesScientificNotation(d) || integerPartLength > kWidth) return ScientificThatFits(d);
    std::string text = WriteNumber(x);
    text.resize(std::min(text.size(), DisplayText::kCapacity));
    return text;
}

}  // namespace numbers
