#pragma once
// The value of any parsed number, step by step in the extended format.

#include <optional>

#include "numbers/detail/ParseNumber.h"

namespace numbers::detail {

// M digit by digit, then ScaleByPowerOfTen, in the working settings; the
// magnitude only (the caller applies the sign).  Nothing on an overflow.
// The number by value: its caller's copy then stays in registers on the
// road that does not come here.
std::optional<long double> ComputeInExtended(ParsedNumber number, char mark);

}  // namespace numbers::detail
