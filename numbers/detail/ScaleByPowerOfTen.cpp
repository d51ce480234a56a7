#include "numbers/detail/ScaleByPowerOfTen.h"

#include <cassert>

#include "numbers/detail/PowerTables.h"

namespace numbers::detail {

// Each step is one extended operation, rounded to nearest.  The callers keep
// |n| within the tables' reach and look at the result themselves, so the
// operations here are the bare ones and raise nothing.
Extended ScaleByPowerOfTen(Extended x, int n) {
    if (n == 0) return x;
    assert(n >= -PowerTables::kMaxScale && n <= PowerTables::kMaxScale);

    const int k = n < 0 ? -n : n;
    const int mediumIndex = (k / PowerTables::kMediumStep) % PowerTables::kMediumCount;
    const int largeIndex = k / PowerTables::kLargeStep;
    long double v = x.Value();
    if (n > 0) {
        v = v * PowerTables::small[k % PowerTables::kSmallCount];
        if (mediumIndex != 0) v = v * PowerTables::medium[mediumIndex];
        if (largeIndex != 0) v = v * PowerTables::large[largeIndex];
    } else {
        v = v / PowerTables::small[k % PowerTables::kSmallCount];
        if (mediumIndex != 0) v = v / PowerTables::medium[mediumIndex];
        if (largeIndex != 0) v = v / PowerTables::large[largeIndex];
    }
    return Extended(v);
}

}  // namespace numbers::detail
