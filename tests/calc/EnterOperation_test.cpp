// The window-free Enter: evaluation, the stored result and the two modes.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "calc/CalculatorState.h"
#include "calc/DisplaySink.h"
#include "calc/EnterOperation.h"
#include "numbers/Conversions.h"
#include "numbers/Real6.h"
#include "tests/calc/KeyPresses.h"

namespace calc_test {
namespace {

constexpr std::int32_t kClosingMode = 1;
constexpr std::int32_t kStayingMode = 0;

struct RecordingSink final : calc::DisplaySink {
    std::vector<std::string> shown;
    void Show(std::string_view text) override { shown.emplace_back(text); }
};

numbers::Real6 Real6Of(long double v) { return numbers::RoundToReal6(numbers::Extended(v)); }

class EnterTest : public CalculatorTest {
protected:
    // A result left by an earlier Enter, which a failing Enter must keep.
    calc::CalculatorResult result{Real6Of(42.0L), "42"};
    RecordingSink sink;
};

TEST_F(EnterTest, ClosingModeStoresResultResetsStateAndAsksToClose) {
    Press("1 2 + 3 .");
    EXPECT_EQ(calc::EnterKey(sink, result, kClosingMode), calc::EnterOutcome::Close);
    EXPECT_EQ(sink.shown, std::vector<std::string>{"15"});
    EXPECT_EQ(result.ResultValue, Real6Of(15.0L));
    EXPECT_EQ(result.ResultText, "15");
    EXPECT_EQ(calc::State.Display.View(), "0");
    EXPECT_EQ(calc::State.PendingOperator, "");
    EXPECT_EQ(calc::State.PointEntered, 0);
}

TEST_F(EnterTest, OtherModesStayAndKeepResultInDisplay) {
    for (const std::int32_t mode : {kStayingMode, 2, -1}) {
        SCOPED_TRACE(mode);
        calc::InitCalculatorState();
        Press("1 . 5 + 2");
        EXPECT_EQ(calc::EnterKey(sink, result, mode), calc::EnterOutcome::Stay);
        EXPECT_EQ(result.ResultText, "3.5");
        EXPECT_EQ(result.ResultValue, Real6Of(3.5L));
        EXPECT_EQ(calc::State.Display.View(), "3.5");
        EXPECT_EQ(calc::State.PointEntered, 1);
    }
}

TEST_F(EnterTest, SecondEnterStoresSameResultAgain) {
    Press("2 / 3");
    static_cast<void>(calc::EnterKey(sink, result, kStayingMode));
    const calc::CalculatorResult first = result;
    static_cast<void>(calc::EnterKey(sink, result, kStayingMode));
    EXPECT_EQ(result.ResultText, "0.66666666");
    EXPECT_EQ(result.ResultValue, first.ResultValue);
    EXPECT_EQ(result.ResultText, first.ResultText);
}

// The value stored is the shown text read again, not the unrounded result.
TEST_F(EnterTest, ResultValueIsReadFromDisplay) {
    Press("1 / 3");
    static_cast<void>(calc::EnterKey(sink, result, kStayingMode));
    EXPECT_EQ(result.ResultText, "0.33333333");
    EXPECT_EQ(result.ResultValue, numbers::RoundToReal6(numbers::ReadNumber("0.33333333")));
}

// Reading the shown result fails: it stays shown, the old result is kept and
// the closing mode is not reached, so the window stays open.
TEST_F(EnterTest, UnreadableResultKeepsOldResultAndStaysOpen) {
    Press("7 / 0");
    EXPECT_THROW(static_cast<void>(calc::EnterKey(sink, result, kClosingMode)), numbers::EConvertError);
    EXPECT_EQ(sink.shown, std::vector<std::string>{"ERROR"});
    EXPECT_EQ(result.ResultValue, Real6Of(42.0L));
    EXPECT_EQ(result.ResultText, "42");
    EXPECT_EQ(calc::State.Display.View(), "ERROR");
    EXPECT_EQ(calc::State.PendingOperator, "");
}

TEST_F(EnterTest, ResultBeyondReal6RaisesOverflowAndKeepsOldResult) {
    Press("1 0 0 0 0 0 0 0 0 sign * 1 0 0 0 0 0 0 0 0 0 enter 9");
    EXPECT_THROW(static_cast<void>(calc::EnterKey(sink, result, kClosingMode)), numbers::EOverflow);
    EXPECT_EQ(sink.shown, std::vector<std::string>{"-1E179"});
    EXPECT_EQ(result.ResultText, "42");
    EXPECT_EQ(calc::State.Display.View(), "-1E179");
}

// A failing evaluation shows nothing and leaves the operation pending.
TEST_F(EnterTest, FailingEvaluationShowsNothing) {
    Press("5 + 1 . .");
    EXPECT_THROW(static_cast<void>(calc::EnterKey(sink, result, kClosingMode)), numbers::EConvertError);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(result.ResultText, "42");
    EXPECT_EQ(calc::State.PendingOperator, "+");
}

}  // namespace
}  // namespace calc_test
