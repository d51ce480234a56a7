/*
 * Narrows the caller's view from both ends, copying no characters.
 */
#include "base/TrimBlanks.h"

namespace base {

std::string_view TrimBlanks(std::string_view text) {
    // Without the cast, a signed char above 127 would be negative and pass as blank.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace base
