#pragma once
// The road a number takes through the calculator: the left operand is stored
// as Real6, the result computed in extended precision and rounded to Real6.

#include <string_view>

#include "numbers/Conversions.h"
#include "numbers/Real6.h"

namespace numbers::testing {

inline Extended Calculate(std::string_view left, char op, std::string_view right) {
    const Extended a = ExtendReal6(RoundToReal6(ReadNumber(left)));
    const Extended b = ReadNumber(right);
    Extended r;
    switch (op) {
        case '+': r = a + b; break;
        case '-': r = a - b; break;
        case '*': r = a * b; break;
        case '/': r = a / b; break;
    }
    return ExtendReal6(RoundToReal6(r));
}

// The sign key: read, round, negate, round.
inline Extended ChangeSign(std::string_view display) {
    const Extended v = ExtendReal6(RoundToReal6(ReadNumber(display)));
    return ExtendReal6(RoundToReal6(-v));
}

}  // namespace numbers::testing
