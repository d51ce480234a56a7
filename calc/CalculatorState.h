#pragma once
// The calculator's memory: one instance for the whole process, shared by
// every calculator window and reset only by the operations that say so.

#include <cstdint>
#include <string>

#include "numbers/DisplayText.h"
#include "numbers/Real6.h"

namespace calc {

struct CalculatorState {
    numbers::DisplayText Display{"0"};  // the entry being typed or the last result
    numbers::Real6 Accumulator{};       // left operand stored by the last operator key
    std::string PendingOperator;        // "", "+", "-", "*" or "/"
    std::int32_t PointEntered = 0;      // 1 once the point key has appended a mark
};

// The process-wide state.  Its initial values are the start-up values, so it
// is usable before InitCalculatorState has run; Accumulator is never reset.
extern CalculatorState State;

// PendingOperator := "", Display := "0", PointEntered := 0; shows nothing.
void InitCalculatorState();

}  // namespace calc
