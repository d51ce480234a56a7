/*
 * Builds the quoted text byte by byte after cutting the input to its limit. The limit counts input
 * bytes, so 64 unprintable ones give 256 characters between the quotes.
 */
#include "tools/PrintableText.h"

namespace tools {

std::string QuotedPrintable(std::string_view bytes, bool cut) {
    if (bytes.size() > kPrintableBytes) {
        bytes = bytes.substr(0, kPrintableBytes);
        cut = true;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "'";
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '\'') {
            text += '\\';
            text += ch;
        } else if (c >= 0x20 && c < 0x7F) {
            text += ch;
        } else {
            text += "\\x";
            // The high half comes first: 0x0A is written as \x0A.
            text += kHex[c >> 4];
            text += kHex[c & 0xF];
        }
    }
    text += '\'';
    if (cut) text += "...";
    return text;
}

}  // namespace tools
