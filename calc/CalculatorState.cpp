/*
 * Defines the shared state and the reset that ClearKey and a closing EnterKey run.
 */
#include "calc/CalculatorState.h"

namespace calc {

CalculatorState State;

void InitCalculatorState() {
    State.PendingOperator.clear();
    State.Display = "0";
    State.PointEntered = 0;
}

}  // namespace calc
