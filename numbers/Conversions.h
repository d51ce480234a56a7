#pragma once
// Text <-> number conversions.  Pure functions of their input and DecimalMark.

#include <string>
#include <string_view>

#include "numbers/Extended.h"

namespace numbers {

// Raises EConvertError ("'%s' is not a valid floating point value", the text
// exactly as passed in) for bad form and for a value beyond the extended range.
Extended ReadNumber(std::string_view text);

// General format, 15 significant digits.
std::string WriteNumber(Extended x);

// The text a computed result is stored as in the ten-character display:
// WriteNumber's text cut to ten characters, except that a text in scientific
// notation, or one whose part before the mark (sign included) is longer than
// ten characters, becomes the scientific form that fits (sign, first digit,
// the mark and as many further digits as fit, cut, trailing zeros and a lone
// mark dropped, then "E" and the exponent), so the cut never drops the
// exponent or integer digits.
std::string ResultDisplayText(Extended x);

}  // namespace numbers
