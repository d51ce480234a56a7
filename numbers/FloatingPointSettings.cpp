#include "numbers/FloatingPointSettings.h"

#include <cfenv>

namespace numbers {

void ResetFloatingPointSettings() {
    // The default environment of the C library on x86-64 is exactly this:
    // x87 control word 037F (64-bit precision, to nearest, all masked) and
    // the SSE unit to nearest, all masked, flags clear.
    std::fesetenv(FE_DFL_ENV);
}

}  // namespace numbers
