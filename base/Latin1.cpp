#include "base/Latin1.h"

namespace base {

std::string Utf8OfLatin1(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (const char c : latin1) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out += c;
        } else {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::optional<std::string> Latin1OfUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(char(c));
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            // Leads C2 and C3 cover exactly U+0080 to U+00FF. For C3 A9, the lead gives C0 and the
            // second byte 29, together E9; ++i consumes that second byte.
            out.push_back(char(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F)));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::optional<std::uint8_t> FirstLatin1(std::string_view utf8) {
    if (utf8.empty()) return std::nullopt;
    const auto first = static_cast<unsigned char>(utf8[0]);
    if (first < 0x80) return first;
    // Latin-1 beyond ASCII is exactly the two-byte sequences C2 80 .. C3 BF.
    if ((first == 0xC2 || first == 0xC3) && utf8.size() >= 2 && (static_cast<unsigned char>(utf8[1]) & 0xC0) == 0x80)
        return std::uint8_t(((first & 0x03) << 6) | (static_cast<unsigned char>(utf8[1]) & 0x3F));
    return std::nullopt;
}

bool IsPrintableLatin1(std::uint8_t c) { return c >= 0x20 && c != 0x7F && (c < 0x80 || c >= 0xA0); }

std::uint8_t TypedLatin1(std::string_view utf8) {
    const std::optional<std::uint8_t> c = FirstLatin1(utf8);
    return c && IsPrintableLatin1(*c) ? *c : 0;
}

}  // namespace base
