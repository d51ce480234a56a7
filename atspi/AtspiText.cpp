/*
 * Cuts UTF-8 text into pieces addressed by character numbers instead of byte offsets. TextRange
 * and TextAtOffset build a table of where each character begins, with one more entry for the end
 * of the text, so n characters give n + 1 entries. CharacterAt and TextAtOffset choose a range and
 * leave the cutting to TextRange. Nothing is kept between calls, so each one walks the whole text
 * again.
 */
#include "atspi/AtspiText.h"

#include <algorithm>
#include <vector>

namespace atspi {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offset of each character, and the text's size at the end.
std::vector<std::size_t> Starts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) starts.push_back(i);
    // The end entry gives the last character an end like the others: "aé" yields 0, 1, 3.
    starts.push_back(text.size());
    return starts;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

int CharacterCount(std::string_view text) { return int(Starts(text).size()) - 1; }

std::string TextRange(std::string_view text, int start, int end) {
    const std::vector<std::size_t> s = Starts(text);
    const int n = int(s.size()) - 1;
    // A negative end means the end of the text. After this line and the next, both indexes lie in
    // 0..n, inside the table.
    if (end < 0 || end > n) end = n;
    start = std::clamp(start, 0, n);
    if (end <= start) return {};
    return std::string(text.substr(s[std::size_t(start)], s[std::size_t(end)] - s[std::size_t(start)]));
}

std::int32_t CharacterAt(std::string_view text, int offset) {
    // Any int may come over the bus: the offset past it is never worked out outside the text.
    if (offset < 0 || offset >= CharacterCount(text)) return 0;
    const std::string c = TextRange(text, offset, offset + 1);
    if (c.empty()) return 0;
    const auto b = static_cast<unsigned char>(c[0]);
    if (c.size() == 1) return b;
    // The lead byte's marker bits are masked off, then each later byte adds six bits: C3 A9 gives
    // 3, then 3 << 6 | 0x29 = 0xE9.
    std::int32_t cp = c.size() == 2 ? (b & 0x1F) : c.size() == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t i = 1; i < c.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(c[i]) & 0x3F);
    return cp;
}

Unit Granularity(std::int64_t g) { return g == 0 ? Unit::Character : g == 1 ? Unit::Word : Unit::Line; }

Unit Boundary(std::int64_t b) { return b == 0 ? Unit::Character : (b == 1 || b == 2) ? Unit::Word : Unit::Line; }

TextPiece TextAtOffset(std::string_view text, int offset, Unit unit, int which) {
    const std::vector<std::size_t> s = Starts(text);
    const int n = int(s.size()) - 1;
    // Pieces as [start, end) in characters: each character, each word with
    // the blanks after it, each line with its line break.
    std::vector<std::pair<int, int>> pieces;
    if (unit == Unit::Character) {
        for (int i = 0; i < n; ++i) pieces.emplace_back(i, i + 1);
    } else {
        int start = 0;
        for (int i = 0; i < n; ++i) {
            const char c = text[s[std::size_t(i)]];
            const bool last = i + 1 == n;
            // A word ends at the last blank of a run, so "ab  cd" splits into [0,4) and [4,6).
            const bool ends = unit == Unit::Line ? c == '\n'
                              : !IsSpace(c)      ? false
                                                 : (last || !IsSpace(text[s[std::size_t(i + 1)]]));
            if (ends || last) {
                pieces.emplace_back(start, i + 1);
                start = i + 1;
            }
        }
    }
    if (pieces.empty()) return {};
    offset = std::clamp(offset, 0, n);
    // An offset equal to n lies past every piece, so the last piece is the default.
    int at = int(pieces.size()) - 1;
    for (int i = 0; i < int(pieces.size()); ++i) {
        if (offset < pieces[std::size_t(i)].second) {
            at = i;
            break;
        }
    }
    at += which;
    if (at < 0 || at >= int(pieces.size())) return {};
    const auto [from, to] = pieces[std::size_t(at)];
    return {TextRange(text, from, to), from, to};
}

}  // namespace atspi
