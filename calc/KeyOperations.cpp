#include "calc/KeyOperations.h"

#include <cassert>
#include <optional>
#include <string>

#include "base/TrimBlanks.h"
#include "calc/CalculatorState.h"
#include "numbers/Conversions.h"
#include "numbers/DecimalMark.h"
#include "numbers/Real6.h"

namespace calc {

using numbers::Extended;
using numbers::ExtendReal6;
using numbers::ReadNumber;
using numbers::RoundToReal6;

namespace {

// A result above this is shown as "ERROR".  The test is on the signed value.
constexpr long double kLargestShownResult = 99999999.0L;

// The text a computed result is stored as.  The plain ten-character cut of
// WriteNumber's text can drop the exponent of a scientific result ("9.99999999"
// for 9.99999999999612E-6), showing a wrong number that later keys compute on;
// ResultDisplayText keeps the exponent and the integer digits instead.
void StoreResult(numbers::Real6 result) { State.Display = numbers::ResultDisplayText(ExtendReal6(result)); }

// Steps shared by the four operator keys, up to emptying the entry.
void StartOperation(DisplaySink& sink, const char* op) {
    if (!State.PendingOperator.empty()) {
        Calculate();
        sink.Show(State.Display.View());
    }
    State.PendingOperator = op;
    State.Accumulator = RoundToReal6(ReadNumber(State.Display.View()));
}

bool IsZero(Extended x) { return x == Extended(0.0L); }

// The stored operand is always the left one: Accumulator - x, not x - Accumulator.
Extended Apply(std::string_view op, Extended accumulator, Extended x) {
    if (op == "+") {
        return accumulator + x;
    }
    if (op == "-") {
        return accumulator - x;
    }
    if (op == "*") {
        return accumulator * x;
    }
    return accumulator / x;
}

}  // namespace

void AppendToDisplay(DisplaySink& sink, std::string_view text) {
    if (State.Display == "0") {
        State.Display = "";
    }
    State.Display = State.Display.Str() + std::string(text);
    sink.Show(State.Display.View());
}

void DigitKey(DisplaySink& sink, char digit) {
    assert(digit >= '0' && digit <= '9' && "only the ten digit keys append a digit");
    AppendToDisplay(sink, std::string_view(&digit, 1));
}

// Appends the regional decimal mark, the one ReadNumber expects; a fixed "."
// would make every typed fraction unreadable under a comma locale.
void PointKey(DisplaySink& sink) {
    if (!State.PendingOperator.empty()) {
        State.PointEntered = 0;
    }
    if (State.PointEntered != 0) {
        return;
    }
    const std::string mark(1, numbers::DecimalMark);
    AppendToDisplay(sink, State.Display == "0" ? "0" + mark : mark);
    State.PointEntered = 1;
}

// Only the copied characters clear the point flag; the removed one is not
// looked at, so "1." Back keeps the flag set.
void BackKey(DisplaySink& sink) {
    const std::string_view old = State.Display.View();
    const std::string kept(old.substr(0, old.empty() ? 0 : old.size() - 1));
    for (const char c : kept) {
        if (c == numbers::DecimalMark) {
            State.PointEntered = 0;
        }
    }
    State.Display = kept;
    sink.Show(State.Display.View());
    if (State.Display.Empty()) {
        sink.Show("0");
    }
}

// Accumulator keeps its value: the next operator key replaces it before
// Calculate reads it.
void ClearKey(DisplaySink& sink) {
    InitCalculatorState();
    sink.Show("0");
}

// The pending operation and its left operand stay, so it goes on with a new
// second operand.
void ClearEntryKey(DisplaySink& sink) {
    State.Display = "0";
    State.PointEntered = 0;
    sink.Show("0");
}

// "+" alone leaves PointEntered as it was.
void PlusKey(DisplaySink& sink) {
    StartOperation(sink, "+");
    State.Display = "";
}

void MinusKey(DisplaySink& sink) {
    StartOperation(sink, "-");
    State.PointEntered = 0;
    State.Display = "";
}

void TimesKey(DisplaySink& sink) {
    StartOperation(sink, "*");
    State.Display = "";
    State.PointEntered = 0;
}

void DivideKey(DisplaySink& sink) {
    StartOperation(sink, "/");
    State.PointEntered = 0;
    State.Display = "";
}

// Both roundings to Real6 are needed: the read value is rounded before it is
// negated, and Real6 has no negative zero, so "0" stays "0".
void SignKey(DisplaySink& sink) {
    if (State.Display.Empty()) {
        return;
    }
    const numbers::Real6 v = RoundToReal6(ReadNumber(State.Display.View()));
    StoreResult(RoundToReal6(-ExtendReal6(v)));
    sink.Show(State.Display.View());
}

void Calculate() {
    State.Display = base::TrimBlanks(State.Display.View());
    if (State.Display.Empty()) {
        State.Display = "0";
    }
    if (State.PendingOperator.empty()) {
        return;
    }
    const Extended x = ReadNumber(State.Display.View());
    std::optional<numbers::Real6> result;
    if (State.PendingOperator == "/" && IsZero(x)) {
        State.Display = "ERROR";
    } else {
        result = RoundToReal6(Apply(State.PendingOperator, ExtendReal6(State.Accumulator), x));
        State.Accumulator = numbers::Real6{};
        StoreResult(*result);
    }
    State.PendingOperator.clear();
    if (result && ExtendReal6(*result) > Extended(kLargestShownResult)) {
        State.Display = "ERROR";
    }
}

}  // namespace calc
