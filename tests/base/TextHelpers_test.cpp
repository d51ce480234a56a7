// The small text helpers: trimming, case-blind names, hexadecimal, Latin-1.

#include <cstdint>
#include <string>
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

}  // namespace
}  // namespace base
