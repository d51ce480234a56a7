#pragma once
// The window-free part of the Enter key: evaluate, show, and store the
// result in the calculator window's own result fields.

#include <cstdint>
#include <string>

#include "calc/DisplaySink.h"
#include "numbers/Real6.h"

namespace calc {

// The result fields each calculator window keeps for itself.
struct CalculatorResult {
    numbers::Real6 ResultValue{};
    std::string ResultText;
};

enum class EnterOutcome { Stay, Close };

// Calculate, show Display, then ResultValue and ResultText from Display.  In
// closing mode (closeOnEnter == 1) the state is reset and the caller is told
// to close its window; nothing more is shown.  When reading the result fails
// the error escapes with both result fields unchanged and the mode unread.
[[nodiscard]] EnterOutcome EnterKey(DisplaySink& sink, CalculatorResult& result, std::int32_t closeOnEnter);

}  // namespace calc
