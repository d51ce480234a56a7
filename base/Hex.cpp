/*
 * Bytes are written high nibble first, while a number gives up its lowest digit first and is
 * reversed.
 */
#include "base/Hex.h"

namespace base {

std::string Hex(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        text += kUpperHexDigits[byte >> 4];
        text += kUpperHexDigits[byte & 0xF];
    }
    return text;
}

std::string Hex(std::uint32_t value, int digits) {
    std::string text;
    int shown = 0;
    do {
        text += kUpperHexDigits[value & 0xF];
        value >>= 4;
        ++shown;
    } while (value != 0 || shown < digits);
    // For value 0x1A and 4 digits, text is "A100" here and "001A" is returned.
    return std::string(text.rbegin(), text.rend());
}

}  // namespace base
