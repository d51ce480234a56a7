#pragma once
// The one scaling step both the reading and the writing of numbers share.

#include "numbers/Extended.h"

namespace numbers::detail {

// x * 10^n (x / 10^-n for negative n) through the three power tables, one
// rounded operation per table; |n| at most 5119, the tables' reach.  Raises
// nothing: the callers look at the result.
Extended ScaleByPowerOfTen(Extended x, int n);

}  // namespace numbers::detail
