// Outside text echoed in messages: what passes, what is escaped, and where a
// long text is cut.

#include "base/EchoedText.h"

#include <string>

#include <gtest/gtest.h>

namespace base {
namespace {

struct EchoCase {
    const char* what;
    std::string text;
    std::string shown;
    bool alreadyCut = false;
};

void Check(const EchoCase& c) { EXPECT_EQ(Echoed(c.text, c.alreadyCut), c.shown) << c.what; }

TEST(EchoedText, PrintableUtf8PassesAndEverythingElseIsEscaped) {
    const EchoCase cases[] = {
        {"plain", "Button1", "Button1"},
        {"empty", "", ""},
        {"letters beyond ASCII, a no-break space, a sign, an emoji",
         "gr\xC3\xB6\xC3\x9F"
         "e\xC2\xA0\xE2\x82\xAC\xF0\x9F\x98\x80",
         "gr\xC3\xB6\xC3\x9F"
         "e\xC2\xA0\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"tab, line feed, NUL, escape, DEL", std::string("a\tb\n\0\x1B[2J\x7F", 10), "a\\x09b\\x0A\\x00\\x1B[2J\\x7F"},
        {"C1 controls, the terminal's one-byte CSI among them",
         "\xC2\x80x\xC2\x9B"
         "2J",
         "\\xC2\\x80x\\xC2\\x9B2J"},
        {"quote and backslash", "it's C:\\x", "it\\'s C:\\\\x"},
        {"bytes that start no character", "\xFF\x80\xC1\xBF", "\\xFF\\x80\\xC1\\xBF"},
        {"overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
        {"overlong three-byte form", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        {"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"a character the text ends inside", "ab\xE2\x82", "ab\\xE2\\x82"},
        {"a lead byte followed by ASCII",
         "\xC3"
         "A",
         "\\xC3"
         "A"},
    };
    for (const EchoCase& c : cases) Check(c);
}

// Regression: the cut was made at a byte count only, so a character across
// the limit lost its last bytes and the message ended in broken UTF-8.
TEST(EchoedText, LongTextIsCutBeforeTheCharacterThatWouldNotFitWhole) {
    const std::string a63(63, 'a');
    const std::string a62(62, 'a');
    const std::string a61(61, 'a');
    const std::string a60(60, 'a');
    const EchoCase cases[] = {
        {"64 bytes are shown whole", std::string(64, 'v'), std::string(64, 'v')},
        {"65 are cut", std::string(65, 'v'), std::string(64, 'v') + "..."},
        {"a megabyte", std::string(1 << 20, 'v'), std::string(64, 'v') + "..."},
        {"two bytes across the limit", a63 + "\xC3\xA9", a63 + "..."},
        {"two bytes up to the limit", a62 + "\xC3\xA9" + "x", a62 + "\xC3\xA9" + "..."},
        {"three bytes across the limit", a62 + "\xE2\x82\xAC", a62 + "..."},
        {"three bytes up to the limit", a61 + "\xE2\x82\xAC" + "x", a61 + "\xE2\x82\xAC" + "..."},
        {"four bytes across the limit", a61 + "\xF0\x9F\x98\x80", a61 + "..."},
        {"four bytes up to the limit", a60 + "\xF0\x9F\x98\x80" + "x", a60 + "\xF0\x9F\x98\x80" + "..."},
        // Bytes that start no character are one each: a long run of them is
        // cut at the limit, not backed off to nothing.
        {"continuation bytes only", std::string(100, '\x80'),
         [] {
             std::string s;
             for (int i = 0; i < 64; ++i) s += "\\x80";
             return s + "...";
         }()},
        {"an escaped control counts as its one byte", std::string(63, 'a') + "\x01" + "b",
         std::string(63, 'a') + "\\x01..."},
    };
    for (const EchoCase& c : cases) Check(c);
}

TEST(EchoedText, TextTheCallerCutEndsInDotsWithoutAHalfCharacter) {
    const std::string a62(62, 'a');
    const EchoCase cases[] = {
        {"short", "nine", "nine...", true},
        {"the caller's cut inside a character", a62 + "\xE2\x82", a62 + "...", true},
        {"longer than shown as well", std::string(80, 'z'), std::string(64, 'z') + "...", true},
    };
    for (const EchoCase& c : cases) Check(c);
}

}  // namespace
}  // namespace base
