#include "calc/CalculatorState.h"

namespace calc {

CalculatorState State;

void InitCalculatorState() {
    State.PendingOperator.clear();
    // Built, then moved in: g++ 12 at -O2 wrongly flags the inlined
    // assignment of a one-character literal with -Wrestrict.
    State.Display = numbers::DisplayText("0");
    State.PointEntered = 0;
}

}  // namespace calc
