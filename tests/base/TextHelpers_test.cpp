// The small text helpers: trimming, case-blind names, hexadecimal, Latin-1.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/CaseBlind.h"
#include "base/Hex.h"
#include "base/Latin1.h"
#include "base/TrimBlanks.h"

namespace base {
namespace {

TEST(TrimBlanks, DropsCodesUpToSpaceAtBothEnds) {
    const struct {
        std::string text;
        std::string trimmed;
    } cases[] = {
        {"  12 ", "12"},
        {"   ", ""},
        {"", ""},
        {"\t\r\n12\x01", "12"},
        {"1 2", "1 2"},  // inner blanks stay
        {std::string("\0x\0", 3), "x"},
        {"\xA0"
         "5\xA0",
         "\xA0"
         "5\xA0"},  // bytes above 127 are characters, not blanks
    };
    for (const auto& c : cases) EXPECT_EQ(TrimBlanks(c.text), c.trimmed) << '"' << c.text << '"';
}

// ASCII letters fold and nothing else does: not the neighbours that differ
// from a letter's case by the same bit, not bytes above 127 whatever the
// locale says.  A name's key agrees with the comparison.
TEST(CaseBlind, OnlyAsciiLettersFold) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Enter", "eNTER", true}, {"ce", "CE", true},
        {"", "", true},           {"c", "ce", false},
        {"back", "back ", false}, {"[", "{", false},
        {"@", "`", false},        {"^", "~", false},
        {"\xC9", "\xE9", false},  {"\xC3\x89", "\xC3\xA9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameNameNoCase(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(CaseBlindKey(c.a) == CaseBlindKey(c.b), c.same) << c.a << " / " << c.b;
    }
    EXPECT_EQ(CaseBlindKey("Button_1"), "button_1");
}

TEST(Hex, UpperCaseDigits) {
    const std::vector<std::uint8_t> bytes{0x00, 0xFF, 0x7F, 0x0A, 0xC3};
    EXPECT_EQ(Hex(bytes), "00FF7F0AC3");
    EXPECT_EQ(Hex(std::vector<std::uint8_t>{}), "");
    EXPECT_EQ(Hex(0xFEu, 4), "00FE");
    EXPECT_EQ(Hex(0x12345u, 4), "12345");
    EXPECT_EQ(Hex(0u, 0), "0");
}

// Window titles and clipboard texts go out as Latin-1 where they can, as
// UTF-8 where they cannot: a text is Latin-1 only when every character is.
TEST(Latin1, OnlyWholeLatin1TextsConvert) {
    const struct {
        const char* utf8;
        const char* latin1;  // null: not Latin-1
    } cases[] = {
        {"", ""},
        {"Calculator 1", "Calculator 1"},
        {"\xC3\xA9t\xC3\xA9 \xC2\xB1", "\xE9t\xE9 \xB1"},
        {"\xC3\xBF", "\xFF"},
        {"\xC4\x80", nullptr},        // U+0100, just past Latin-1
        {"\xE2\x82\xAC 5", nullptr},  // the euro sign
        {"\xC3", nullptr},            // cut short
        {"\xC3(", nullptr},           // not a continuation byte
        {"\xE9", nullptr},            // Latin-1 itself is no UTF-8
    };
    for (const auto& c : cases) {
        const auto latin1 = Latin1OfUtf8(c.utf8);
        ASSERT_EQ(latin1.has_value(), c.latin1 != nullptr)
            << Hex(std::vector<std::uint8_t>(c.utf8, c.utf8 + std::char_traits<char>::length(c.utf8)));
        if (c.latin1) {
            EXPECT_EQ(*latin1, c.latin1);
            EXPECT_EQ(Utf8OfLatin1(*latin1), c.utf8);
        }
    }
}

// The one rule every key map, input method and the key watch type by.  The
// key maps once disagreed on the control characters: one gave a backspace,
// DEL and U+0085 as characters, the others none.
TEST(Latin1, AKeyTypesTheFirstCharacterWhenLatin1AndPrintable) {
    const struct Case {
        const char* utf8;
        std::optional<std::uint8_t> first;
        std::uint8_t typed;
    } cases[] = {
        {.utf8 = "a", .first = 'a', .typed = 'a'},
        {.utf8 = "ab", .first = 'a', .typed = 'a'},
        {.utf8 = "\xC3\xA9", .first = 0xE9, .typed = 0xE9},  // é
        {.utf8 = "\xC2\xA0", .first = 0xA0, .typed = 0xA0},  // no-break space, the first past the C1 controls
        {.utf8 = "\xC3\xBF", .first = 0xFF, .typed = 0xFF},  // ÿ, the last
        {.utf8 = "\x08", .first = 0x08, .typed = 0},         // backspace
        {.utf8 = "\r", .first = '\r', .typed = 0},
        {.utf8 = "\x7F", .first = 0x7F, .typed = 0},                  // DEL
        {.utf8 = "\xC2\x85", .first = 0x85, .typed = 0},              // U+0085, a C1 control
        {.utf8 = "\xC2\x9F", .first = 0x9F, .typed = 0},              // the last C1 control
        {.utf8 = "\xE2\x82\xAC", .first = std::nullopt, .typed = 0},  // €: past Latin-1
        {.utf8 = "\xC4\x80", .first = std::nullopt, .typed = 0},      // U+0100, just past it
        {.utf8 = "\xC3", .first = std::nullopt, .typed = 0},          // cut short
        {.utf8 = "\xC3(", .first = std::nullopt, .typed = 0},         // not a continuation byte
        {.utf8 = "", .first = std::nullopt, .typed = 0},
    };
    for (const Case& c : cases) {
        const std::string_view utf8 = c.utf8;
        const std::string shown = Hex(std::vector<std::uint8_t>(utf8.begin(), utf8.end()));
        EXPECT_EQ(FirstLatin1(utf8), c.first) << shown;
        EXPECT_EQ(TypedLatin1(utf8), c.typed) << shown;
        if (c.first) {
            EXPECT_EQ(IsPrintableLatin1(*c.first), c.typed != 0) << shown;
        }
    }
}

}  // namespace
}  // namespace base
