#include "base/EchoedText.h"

#include <algorithm>

#include "base/Hex.h"

namespace base {

namespace {

// The length of the well-formed UTF-8 character `text` starts with, or 0
// for a byte that starts none.  `endsInside`: the text ends before the
// character does, every byte so far fitting it.
std::size_t CharacterLength(std::string_view text, bool& endsInside) {
    endsInside = false;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return 1;
    // The range of the second byte narrows for some leads: no overlong
    // forms, no surrogates, nothing above U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i == text.size()) {
            endsInside = true;
            return 0;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < low || c > high) return 0;
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

// C0, DEL and C1 (U+0080..U+009F, which some terminals obey as well).
bool IsControl(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (lead < 0x20 || lead == 0x7F) return true;
    return lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        out += "\\x";
        out += kUpperHexDigits[c >> 4];
        out += kUpperHexDigits[c & 0xF];
    }
}

}  // namespace

std::string Echoed(std::string_view text, bool alreadyCut) {
    std::string out;
    out.reserve(std::min(text.size(), kEchoedBytes) + 3);
    bool cut = alreadyCut;
    std::size_t i = 0;
    while (i < text.size()) {
        bool endsInside = false;
        const std::size_t length = CharacterLength(text.substr(i), endsInside);
        if (endsInside && alreadyCut) break;  // the caller's cut went through this character
        const std::size_t taken = length == 0 ? 1 : length;
        if (i + taken > kEchoedBytes) {
            cut = true;
            break;
        }
        const std::string_view character = text.substr(i, taken);
        if (length == 0 || IsControl(character)) {
            AppendEscaped(out, character);
        } else {
            if (character[0] == '\\' || character[0] == '\'') out += '\\';
            out += character;
        }
        i += taken;
    }
    if (cut) out += "...";
    return out;
}

}  // namespace base
