/*
 * Copies a text without its leading and trailing blanks; an all-blank text gives an empty string.
 */
#include "numbers/Conversions.h"

namespace numbers {

std::string TrimBlanks(std::string_view text) {
    // Control characters count as blanks; the cast keeps bytes from 0x80 up, as in UTF-8, from
    // comparing as negative.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

}  // namespace numbers
