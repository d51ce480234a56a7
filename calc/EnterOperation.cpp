/*
 * Turns the shared display into a window's stored result, once Calculate has finished any pending
 * operation.
 */
#include "calc/EnterOperation.h"

#include "calc/CalculatorState.h"
#include "calc/KeyOperations.h"
#include "numbers/Conversions.h"

namespace calc {

EnterOutcome EnterKey(DisplaySink& sink, CalculatorResult& result, std::int32_t closeOnEnter) {
    Calculate();
    sink.Show(State.Display.View());
    result.ResultValue = numbers::RoundToReal6(numbers::ReadNumber(State.Display.View()));
    result.ResultText = State.Display.Str();
    if (closeOnEnter != 1) {
        return EnterOutcome::Stay;
    }
    // Comes after both result fields are filled, because it puts Display back to "0".
    InitCalculatorState();
    return EnterOutcome::Close;
}

}  // namespace calc
