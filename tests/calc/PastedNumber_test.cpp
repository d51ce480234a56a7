// Pasted text to keys: which texts are numbers, the keys that type them, and
// what those keys show when typed into a cleared entry.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "calc/PastedNumber.h"
#include "tests/calc/KeyPresses.h"

namespace calc_test {
namespace {

// Each table row is checked in two steps: its text is converted to keys under the row's own mark
// and separator, then the expected key names are typed into the calculator and the display is
// compared. Rejected text gives no key list, which a row writes as empty keys, and such a row ends
// after the first step. One test runs the whole table over the shared calculator state, so the
// loop resets that state before it types.
struct PasteCase {
    std::string name;
    std::string text;
    std::string keys;        // calc-keys' names, blank-separated; "" for nothing at all
    std::string shown = "";  // what "ce" and those keys show
    // Serves both the conversion and the typing. Key names write the point as "." under either
    // mark, while the shown text has the mark itself: "1 . 2 3 4" shows "1,234" under a comma.
    char mark = '.';
    std::string localeSeparator = "";
};

// calc-keys' names of the keys; any key but a digit, the point and the sign
// shows as "other", which no case expects.
std::string Names(const std::optional<std::vector<calc::Key>>& keys) {
    if (!keys) return "";
    std::string out;
    for (calc::Key k : *keys) {
        // Relies on the ten digit keys having consecutive values from Digit0: Digit7 gives 7 and
        // so the name "7". Keys outside 0 to 9 keep "other".
        const int digit = static_cast<int>(k) - static_cast<int>(calc::Key::Digit0);
        std::string name = "other";
        if (k == calc::Key::Point) name = ".";
        if (k == calc::Key::Sign) name = "sign";
        if (digit >= 0 && digit <= 9) name = std::string(1, char('0' + digit));
        out += (out.empty() ? "" : " ") + name;
    }
    return out;
}

// Must stay above the table, which copies it during initialization in order of definition.
const std::string kTenThousandDigits(10000, '7');

// Texts holding a NUL pass their length, since a plain literal would end there; "\0003" is a NUL
// followed by "3", four bytes with the "12". Literals are split after \xC2 and \xA0 because a hex
// escape would take in the digits that follow.
const PasteCase kCases[] = {
    {"plain", "1234.5", "1 2 3 4 . 5", "1234.5"},
    {"blanks, line end and a thousands comma", " 1,234.5\n", "1 2 3 4 . 5", "1234.5"},
    {"CR LF and tabs around", "\t42\r\n", "4 2", "42"},
    {"blank groups under a comma mark", "1 234,5", "1 2 3 4 . 5", "1234,5", ','},
    {"the locale's separator", "1.234.567,25", "1 2 3 4 5 6 7 . 2 5", "1234567,25", ',', "."},
    {"a no-break space is no blank around", "1\u00A0234\u202F", ""},
    {"no-break space", "12\u00A0345", "1 2 3 4 5", "12345"},
    {"narrow no-break space", "1\u202F000", "1 0 0 0", "1000"},
    {"apostrophes", "1'000'000", "1 0 0 0 0 0 0", "1000000"},
    {"a comma is the mark, not a group, under a comma locale", "1,234", "1 . 2 3 4", "1,234", ','},
    {"groups not of three", "1,23", ""},
    {"a first group of four", "1234,567", ""},
    {"two kinds of separator", "1,234 567", ""},
    {"a separator at the end", "1,234,", ""},
    {"grouping after the point", "0.123 456", ""},
    {"a point that is no mark under a comma locale", "1.5", "", "", ','},
    {"leading minus is the sign key, last", "-12", "1 2 sign", "-12"},
    {"negative fraction through the sign key", "-0.5", "0 . 5 sign", "-0.5"},
    {"minus not in front", "12-", ""},
    {"minus apart from the digits", "- 12", ""},
    {"exponent becomes plain digits", "1.5E3", "1 5 0 0", "1500"},
    {"small exponent", "2.5e-3", "0 . 0 0 2 5", "0.0025"},
    {"exponent with a plus", "4E+1", "4 0", "40"},
    {"exponent too large to show", "1e400", ""},
    {"exponent without digits", "1E", ""},
    {"a result in scientific notation does not fit", "-1E17", ""},
    {"leading zeros vanish", "007", "7", "7"},
    {"a point first", ".25", "0 . 2 5", "0.25"},
    {"a point last", "5.", "5 .", "5."},
    {"the longest that fits", "-123456789", "1 2 3 4 5 6 7 8 9 sign", "-123456789"},
    {"one character too many", "12345678901", ""},
    {"with the sign one too many", "-1234567890", ""},
    {"empty", "", ""},
    {"only blanks", " \n", ""},
    {"letters", "abc", ""},
    {"ERROR copied back", "ERROR", ""},
    {"two points", "1.2.3", ""},
    {"other digits", "\u0661\u0662\u0663", ""},
    {"ten thousand digits", kTenThousandDigits, ""},
    {"64 bytes of blanks around a number", std::string(31, ' ') + "12" + std::string(31, ' '), "1 2", "12"},
    {"65 bytes", std::string(32, ' ') + "12" + std::string(31, ' '), ""},
    {"NUL inside", std::string("12\0003", 4), ""},
    {"NUL after", std::string("12\0", 3), ""},
    {"invalid UTF-8",
     "1\xC2"
     "234",
     ""},
    {"a lone continuation byte",
     "\xA0"
     "12",
     ""},
    {"a plus sign", "+12", ""},
};

class PastedNumberTest : public CalculatorTest {};

TEST_F(PastedNumberTest, TextToKeysAndWhatTheyShow) {
    for (const PasteCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto keys = calc::KeysOfPastedNumber(c.text, {c.mark, c.localeSeparator});
        EXPECT_EQ(Names(keys), c.keys);
        // Tells a missing list from an empty one, as Names returns "" for both.
        EXPECT_EQ(keys.has_value(), !c.keys.empty());
        if (!keys) continue;
        calc::State = calc::CalculatorState{};
        // Set before typing because the point key inserts this mark; the fixture's TearDown
        // restores the earlier one.
        numbers::DecimalMark = c.mark;
        EXPECT_EQ(Press("ce " + c.keys).shown, c.shown);
    }
}

}  // namespace
}  // namespace calc_test
