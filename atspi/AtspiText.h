#pragma once
// The Text interface's arithmetic on a UTF-8 string: offsets count
// characters (code points), and pieces are characters, words or lines.

#include <cstdint>
#include <string>
#include <string_view>

namespace atspi {

enum class Unit { Character, Word, Line };

struct TextPiece {
    std::string text;
    int start = 0;
    int end = 0;
};

int CharacterCount(std::string_view text);
// Characters start to end (end -1: to the end), clamped to the text.
std::string TextRange(std::string_view text, int start, int end);
// The character at offset as a code point; 0 outside the text.
std::int32_t CharacterAt(std::string_view text, int offset);

// The protocol's granularity (StringAtOffset) and boundary (TextAtOffset) numbers.
Unit Granularity(std::int64_t g);
Unit Boundary(std::int64_t b);

// The piece holding offset; with `which` -1 the one before it, 1 the one after.
TextPiece TextAtOffset(std::string_view text, int offset, Unit unit, int which);
inline TextPiece StringAt(std::string_view text, int offset, Unit unit) { return TextAtOffset(text, offset, unit, 0); }

}  // namespace atspi
