/*
 * Each row of a table goes through Calculate, and ResultDisplayText turns the result into a text
 * that must match in full. One group covers texts where a plain cut would change the number,
 * another those where the result must equal DisplayText applied to WriteNumber's text, and the
 * last a comma as the mark.
 */
#include <gtest/gtest.h>

#include <string>

#include "Calculation.h"
#include "NumbersTestSupport.h"
#include "numbers/Conversions.h"
#include "numbers/DecimalMark.h"
#include "numbers/DisplayText.h"

namespace numbers {
namespace {

using testing::Calculate;

struct ResultCase {
    const char* left;
    char op;
    const char* right;
    const char* shown;
};

// Cutting WriteNumber's text to ten characters used to drop the exponent
// ("9.99999999" for 9.99999999999612E-6) or integer digits ("-999999999"
// for -9999999999): the stored text then means another number.
TEST(ResultDisplayText, KeepsTheExponentAndTheIntegerDigits) {
    // The exponent is counted first and the mantissa gets what is left of the ten characters:
    // "E15" takes three, so "-1.2345" has seven, sign and mark included. Digits are cut, not
    // rounded, hence 9.99999E-6 and not 1E-5.
    const ResultCase cases[] = {
        {"0.00001", '*', "1", "9.99999E-6"},
        {"0.0001", '*', "1", "9.99999E-5"},
        {"1", '/', "30000", "3.33333E-5"},
        {"-123456789", '*', "10000000", "-1.2345E15"},
        {"-999999999", '*', "9999999999", "-9.9999E18"},
        {"-9999999999", '*', "1", "-9.99999E9"},
        {"123456789", '*', "1000000", "1.23456E14"},
        {"1", '*', "1.2000009E20", "1.2E20"},  // the cut leaves zeros: they go
        {"1", '*', "1.000001E20", "1E20"},     // and then the mark alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + ' ' + c.op + ' ' + c.right);
        EXPECT_EQ(ResultDisplayText(Calculate(c.left, c.op, c.right)), c.shown);
    }
}

TEST(ResultDisplayText, OtherTextsAreCutAsBefore) {
    // Zeros at the end of a cut without an exponent stay, as in 0.30000000.
    const ResultCase cases[] = {
        {"0.1", '+', "0.2", "0.30000000"},
        {"2", '/', "3", "0.66666666"},
        {"-0.1", '*', "1", "-0.1000000"},
        {"12345.678", '+', "1", "12346.6780"},
        {"-100000000", '*', "1000000000", "-1E17"},
        {"-0.0000111", '*', "1", "-1.11E-5"},
        {"-99999999", '-', "99999999", "-199999998"},
        {"99999999", '+', "1", "100000000"},
        {"1234567890", '+', "0.5", "1234567890"},  // ten integer digits still fit
        {"0", '*', "5", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + ' ' + c.op + ' ' + c.right);
        const Extended v = Calculate(c.left, c.op, c.right);
        EXPECT_EQ(ResultDisplayText(v), c.shown);
        // The literal pins the text itself; this second check ties it to the plain cut.
        EXPECT_EQ(ResultDisplayText(v), DisplayText(WriteNumber(v)).Str());
    }
}

TEST(ResultDisplayText, UsesTheDecimalMark) {
    const testing::DecimalMarkScope comma(',');
    EXPECT_EQ(ResultDisplayText(Extended(1.0L / 30000)), "3,33333E-5");
}

}  // namespace
}  // namespace numbers
