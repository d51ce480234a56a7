#pragma once
// The digit generation of WriteNumber without any allocation: the shared core
// of WriteNumber and ResultDisplayText.

#include <cstdint>

#include "numbers/Extended.h"

namespace numbers::detail {

struct DecimalDigits {
    static constexpr int kGenerated = 18;  // digits taken from the scaled integer
    static constexpr int kKept = 15;       // significant digits written

    std::int16_t exponent = 0;  // the value is 0.d1d2...dk * 10^exponent
    bool negative = false;
    int count = 0;  // k, at most kKept; 0 for zero
    char digits[kGenerated] = {};
};

DecimalDigits GenerateDigits(Extended x);

// The decimal places before the point of a value with this biased exponent,
// as GenerateDigits first estimates them; DecimalDigits.cpp states its error.
int EstimateDecimalExponent(int biasedExponent);

// Fixed notation for magnitudes from 0.0001 to just below 10^15, otherwise
// scientific.
inline bool UsesScientificNotation(const DecimalDigits& d) {
    return d.count != 0 && (d.exponent < -3 || d.exponent > 15);
}

// Writes "E", an optional "-" and |exponent - 1|; returns the end.
char* WriteExponent(char* out, int exponent);

}  // namespace numbers::detail
