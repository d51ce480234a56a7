// The key operations on the shared state, driven by key sequences: what the
// display shows at the end, the state left behind and the errors raised.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "calc/CalculatorState.h"
#include "calc/KeyOperations.h"
#include "calc/Keys.h"
#include "numbers/Real6.h"
#include "tests/calc/KeyPresses.h"

namespace calc_test {
namespace {

struct Case {
    std::string keys;
    std::string shown;
    std::string display;
    std::string pendingOperator = "";
    int pointEntered = 0;
    std::optional<long double> accumulator = std::nullopt;
    std::vector<std::string> errors = {};
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.keys << '"'; }

class KeySequence : public CalculatorTest, public ::testing::WithParamInterface<Case> {
protected:
    void Check() {
        const Case& c = GetParam();
        const KeyRun run = Press(c.keys);
        EXPECT_EQ(run.shown, c.shown);
        EXPECT_EQ(calc::State.Display.View(), c.display);
        EXPECT_EQ(calc::State.PendingOperator, c.pendingOperator);
        EXPECT_EQ(calc::State.PointEntered, c.pointEntered);
        if (c.accumulator) {
            EXPECT_EQ(numbers::ExtendReal6(calc::State.Accumulator).Value(), *c.accumulator);
        }
        EXPECT_EQ(run.errors, c.errors);
    }
};

const std::string kErrorUnreadable = "EConvertError: 'ERROR' is not a valid floating point value";
const std::string kOverflow = "EOverflow: Floating point overflow";

// Chained evaluation, left to right, with Enter in staying mode.
class Evaluation : public KeySequence {};
TEST_P(Evaluation, ShowsResultAndState) { Check(); }
INSTANTIATE_TEST_SUITE_P(
    Sequences, Evaluation,
    ::testing::Values(Case{"1 2 + 3 enter", "15", "15", "", 0, 0.0L}, Case{"2 + 3 *", "5", "", "*", 0, 5.0L},
                      Case{"2 + 3 * 4 enter", "20", "20"}, Case{"5 - 9 enter", "-4", "-4"},
                      Case{"1 0 / 4 enter", "2.5", "2.5"}, Case{"5 + +", "5", "", "+", 0, 5.0L},
                      Case{"5 + enter", "5", "5"}, Case{"5 + 3 ce 4 enter", "9", "9"},
                      Case{"5 + 3 c", "0", "0", "", 0, 5.0L}, Case{"1 0 / 4 enter 7", "2.57", "2.57"},
                      Case{"0 - 9 9 9 9 9 9 9 9 - 9 9 9 9 9 9 9 9 enter", "-199999998", "-199999998"},
                      Case{"0 . 1 + 0 . 2 enter", "0.30000000", "0.30000000", "", 1},
                      Case{"2 / 3 enter", "0.66666666", "0.66666666"},
                      Case{"1 2 3 4 5 . 6 7 8 + 1 enter", "12346.6780", "12346.6780", "", 1},
                      Case{"0 . 1 sign", "-0.1000000", "-0.1000000", "", 1},
                      Case{"1 2 3 . 4 5 6 sign", "-123.45600", "-123.45600", "", 1}, Case{"0 sign", "0", "0"},
                      Case{"5 + sign", "5", "", "+", 0, 5.0L}));

// Typing: digits, the point, Back, CE.
class Entry : public KeySequence {};
TEST_P(Entry, EditsDisplay) { Check(); }
INSTANTIATE_TEST_SUITE_P(
    Sequences, Entry,
    ::testing::Values(Case{"1 2 3 4 5 6 7 8 9 0 1", "1234567890", "1234567890"}, Case{"0 0", "0", "0"},
                      Case{"0 . 5", "0.5", "0.5", "", 1}, Case{"1 . 2 .", "1.2", "1.2", "", 1},
                      Case{"5 + .", ".", ".", "+", 1}, Case{"1 . 5 + 2 . 5 .", "2.5.", "2.5.", "+", 1},
                      Case{"1 . 5 + 2 enter .", "3.5", "3.5", "", 1},
                      Case{"1 . 5 - 2 enter .", "-0.5.", "-0.5.", "", 1}, Case{"1 . back .", "1", "1", "", 1},
                      Case{"1 . 5 back .", "1..", "1..", "", 1}, Case{"5 back", "0", "", "", 0},
                      Case{"5 back 7", "7", "7"}, Case{"back", "0", ""}, Case{"5 + 3 ce", "0", "0", "+", 0, 5.0L}));

// Errors stop the key where it failed and keep what it had changed.
class Failure : public KeySequence {};
TEST_P(Failure, LeavesPartialState) { Check(); }
INSTANTIATE_TEST_SUITE_P(
    Sequences, Failure,
    ::testing::Values(
        Case{"7 / 0 enter", "ERROR", "ERROR", "", 0, 7.0L, {"enter: " + kErrorUnreadable}},
        Case{"7 / 0 enter +", "ERROR", "ERROR", "+", 0, 7.0L, {"enter: " + kErrorUnreadable, "+: " + kErrorUnreadable}},
        Case{"7 / 0 +", "ERROR", "ERROR", "+", 0, 7.0L, {"+: " + kErrorUnreadable}},
        Case{"9 9 9 9 9 9 9 9 + 1 enter", "ERROR", "ERROR", "", 0, 0.0L, {"enter: " + kErrorUnreadable}},
        Case{"1 2 3 4 5 6 7 8 9 * 1 0 0 0 0 0 0 enter", "ERROR", "ERROR", "", 0, 0.0L, {"enter: " + kErrorUnreadable}},
        Case{"9 9 9 9 9 9 9 9 9 9 * 9 9 9 9 9 9 9 9 9 9 enter",
             "ERROR",
             "ERROR",
             "",
             0,
             0.0L,
             {"enter: " + kErrorUnreadable}},
        Case{"7 / 0 enter 5", "ERROR5", "ERROR5", "", 0, 7.0L, {"enter: " + kErrorUnreadable}},
        Case{"7 / 0 enter 5 sign",
             "ERROR5",
             "ERROR5",
             "",
             0,
             7.0L,
             {"enter: " + kErrorUnreadable, "sign: EConvertError: 'ERROR5' is not a valid floating point value"}},
        Case{"5 back +", "0", "", "+", 0, 0.0L, {"+: EConvertError: '' is not a valid floating point value"}},
        Case{
            "5 + 1 . . *", "1..", "1..", "+", 1, 5.0L, {"*: EConvertError: '1..' is not a valid floating point value"}},
        Case{"7 / 0 enter c 3", "3", "3", "", 0, 7.0L, {"enter: " + kErrorUnreadable}},
        Case{"7 / 0 enter ce", "0", "0", "", 0, 7.0L, {"enter: " + kErrorUnreadable}},
        // A result whose exponent the user lengthens leaves the Real6 range when
        // the operator key stores it.
        Case{"1 0 0 0 0 0 0 0 0 sign * 1 0 0 0 0 0 0 0 0 0 enter 9 +",
             "-1E179",
             "-1E179",
             "+",
             0,
             0.0L,
             {"+: " + kOverflow}},
        // ... or the extended range inside the evaluation.
        Case{"5 * . 0 0 0 0 1 1 1 sign back back 4 9 3 2 enter",
             "-1.11E4932",
             "-1.11E4932",
             "*",
             0,
             5.0L,
             {"enter: " + kOverflow}}));

// A result is stored in scientific form that fits instead of the cut of its
// fifteen-digit text, which could drop the exponent or integer digits and so
// show (and compute on) a number a million times off.
class ResultTextKeepsExponent : public KeySequence {};
TEST_P(ResultTextKeepsExponent, StoresReadableResult) { Check(); }
INSTANTIATE_TEST_SUITE_P(
    Sequences, ResultTextKeepsExponent,
    ::testing::Values(Case{"0 . 0 0 0 0 1 * 1 enter", "9.99999E-6", "9.99999E-6"},
                      Case{"0 . 0 0 0 1 * 1 enter", "9.99999E-5", "9.99999E-5"},
                      Case{"1 / 3 0 0 0 0 enter", "3.33333E-5", "3.33333E-5"},
                      Case{"1 2 3 4 5 6 7 8 9 sign * 1 0 0 0 0 0 0 0 enter", "-1.2345E15", "-1.2345E15"},
                      Case{"9 9 9 9 9 9 9 9 9 sign * 9 9 9 9 9 9 9 9 9 9 enter", "-9.9999E18", "-9.9999E18"},
                      Case{"9 9 9 9 9 9 9 9 9 9 sign", "-9.99999E9", "-9.99999E9"},
                      Case{"1 0 0 0 0 0 0 0 0 sign * 1 0 0 0 0 0 0 0 0 0 enter", "-1E17", "-1E17"},
                      Case{". 0 0 0 0 1 1 1 sign", "-1.11E-5", "-1.11E-5", "", 1},
                      Case{"5 sign * 3 0 0 0 0 0 0 0 enter", "-150000000", "-150000000"},
                      // Computing on goes on from the shown value: about 1E-5 * 1E5 is about 1,
                      // where the exponent-less text would give about 1E5.
                      Case{"0 . 0 0 0 0 1 * 1 enter * 1 0 0 0 0 0 enter", "0.99999899", "0.99999899"}));

// The point key and Back use the regional decimal mark, the one the
// conversions read and write, so typed fractions compute under a comma.
class PointKeyUsesDecimalMark : public KeySequence {
protected:
    void SetUp() override {
        KeySequence::SetUp();
        numbers::DecimalMark = ',';
    }
};
TEST_P(PointKeyUsesDecimalMark, TypesAndComputesWithComma) { Check(); }
INSTANTIATE_TEST_SUITE_P(Sequences, PointKeyUsesDecimalMark,
                         ::testing::Values(Case{"0 .", "0,", "0,", "", 1}, Case{"5 + .", ",", ",", "+", 1},
                                           Case{"1 . 5 + 2 . 2 5 enter", "3,75", "3,75", "", 1},
                                           Case{"0 . 1 + 0 . 2 enter", "0,30000000", "0,30000000", "", 1},
                                           Case{"0 . 1 sign", "-0,1000000", "-0,1000000", "", 1},
                                           Case{"1 . back .", "1", "1", "", 1},
                                           Case{"1 . 5 back .", "1,,", "1,,", "", 1},
                                           Case{"1 . 5 back . +",
                                                "1,,",
                                                "1,,",
                                                "+",
                                                1,
                                                0.0L,
                                                {"+: EConvertError: '1,,' is not a valid floating point value"}}));

// The key-press table's characters: "," is the point key where the decimal
// symbol is a comma, and nothing under a point; "." is the point under both.
TEST_F(CalculatorTest, CommaKeyTypesTheSymbolOnlyWhereItIsAComma) {
    struct Row {
        char mark;
        char typed;
        std::optional<calc::Key> key;
    };
    const Row rows[] = {
        {.mark = ',', .typed = ',', .key = calc::Key::Point}, {.mark = ',', .typed = '.', .key = calc::Key::Point},
        {.mark = '.', .typed = ',', .key = std::nullopt},     {.mark = '.', .typed = '.', .key = calc::Key::Point},
        {.mark = ',', .typed = ';', .key = std::nullopt},
    };
    for (const Row& r : rows) {
        numbers::DecimalMark = r.mark;
        EXPECT_EQ(calc::KeyFromCharacter(r.typed), r.key) << "'" << r.typed << "' under '" << r.mark << "'";
    }
}

// A "." that is not the mark does not clear the flag when Back copies it.
TEST_F(CalculatorTest, BackClearsPointFlagOnlyForDecimalMark) {
    numbers::DecimalMark = ',';
    calc::State.Display = "1.5";
    calc::State.PointEntered = 1;
    Press("back");
    EXPECT_EQ(calc::State.PointEntered, 1);
    calc::State.Display = "1,5";
    Press("back");
    EXPECT_EQ(calc::State.PointEntered, 0);
}

// Calculate trims before it reads and treats an empty entry as "0".
TEST_F(CalculatorTest, CalculateTrimsEntryAndReadsEmptyAsZero) {
    calc::State.Display = " 12\t";
    calc::Calculate();
    EXPECT_EQ(calc::State.Display.View(), "12");

    calc::State.Accumulator = numbers::RoundToReal6(numbers::Extended(4.0L));
    calc::State.PendingOperator = "-";
    calc::State.Display = "  ";
    calc::Calculate();
    EXPECT_EQ(calc::State.Display.View(), "4");
    EXPECT_EQ(calc::State.PendingOperator, "");
}

TEST_F(CalculatorTest, CalculateFailureKeepsOperationForRetry) {
    calc::State.Accumulator = numbers::RoundToReal6(numbers::Extended(4.0L));
    calc::State.PendingOperator = "/";
    calc::State.Display = " 1.. ";
    EXPECT_THROW(calc::Calculate(), numbers::EConvertError);
    EXPECT_EQ(calc::State.Display.View(), "1..");
    EXPECT_EQ(calc::State.PendingOperator, "/");
    EXPECT_EQ(numbers::ExtendReal6(calc::State.Accumulator).Value(), 4.0L);
}

// The state is process-wide: a second display continues the entry of the first.
TEST_F(CalculatorTest, WindowsShareOneState) {
    calc_test::CoreCalculator other;
    Press("1 2");
    const KeyRun run = PressKeys(other, "3 +");
    EXPECT_EQ(run.shown, "123");
    EXPECT_EQ(numbers::ExtendReal6(calc::State.Accumulator).Value(), 123.0L);
}

}  // namespace
}  // namespace calc_test
