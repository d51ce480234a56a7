#pragma once
// The floating-point unit's settings that every calculation assumes.

namespace numbers {

// 64-bit precision, rounding to nearest with ties to even, every exception
// masked (the arithmetic tests its results instead of trapping) and no flag
// pending.  Call at start-up and after catching an error of the arithmetic.
void ResetFloatingPointSettings();

}  // namespace numbers
