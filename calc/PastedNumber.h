#pragma once
// A number pasted from another program, turned into the keys that type it.
// Only the digits, the point and the sign key ever come out: whatever else
// the text holds either belongs to the way numbers are written (blanks
// around it, digit groups, an exponent) or makes it no number at all.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "calc/Keys.h"

namespace calc {

// Longer texts are refused before they are looked at.
inline constexpr std::size_t kMaxPastedBytes = 64;

// How the user's numbers are written: the decimal symbol and the locale's
// digit-group separator (UTF-8; empty when the locale has none).
struct NumberWriting {
    char decimalMark = '.';
    std::string_view groupSeparator;
};

// The keys that enter `text` (UTF-8) into an empty entry so that the display
// shows the number, or nothing when it is no number the display could show:
//  - blanks and line ends around it are dropped;
//  - the decimal symbol is the point key;
//  - digit groups of three in the integer part are joined: the locale's
//    separator, ",", "'", " ", U+00A0 and U+202F, whichever is not the
//    decimal symbol, one kind in one number;
//  - an exponent ("1.5E3", "2e-2") moves the point: the digits of the plain
//    number are typed;
//  - a leading "-" is the sign key, after the digits;
//  - the number as shown (sign, digits and point) must fit the display's ten
//    characters, so that nothing typed is cut away.
// Longer than kMaxPastedBytes, anything else in the text (other digits, a
// second point, letters, control characters, invalid UTF-8): nothing.
std::optional<std::vector<Key>> KeysOfPastedNumber(std::string_view text, const NumberWriting& writing);

}  // namespace calc
