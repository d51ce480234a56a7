#include "numbers/detail/ComputeInExtended.h"

#include <cmath>
#include <cstdint>

#include "numbers/detail/PowerTables.h"
#include "numbers/detail/ScaleByPowerOfTen.h"
#include "numbers/detail/WorkingSettingsScope.h"

namespace numbers::detail {

std::optional<long double> ComputeInExtended(ParsedNumber number, char mark) {
    const WorkingSettingsScope settings;

    long double m = static_cast<long double>(number.leadingDigits);  // exact
    const char* p = number.digits;
    for (std::int64_t i = 0; i < number.digitCount; ++p) {
        if (*p == mark) continue;
        if (i >= kExactDigits) {
            m = m * 10.0L;
            m = m + static_cast<long double>(*p - '0');
        }
        ++i;
    }
    // Infinity stays infinity through the remaining steps, so one test of
    // the final value catches an overflow of any of them.
    if (!std::isfinite(m)) {
        WorkingSettingsScope::Complete(m);
        return std::nullopt;
    }

    // Only a mantissa with thousands of digits after the mark pushes n below
    // what the tables reach.  Such a text still has a value (up to about
    // 10^-188 when M is near the top of the range); divide by the largest
    // table entry until the rest is in reach.
    std::int64_t n = number.Scale();
    long double v = m;
    constexpr std::int64_t kLargestStep = PowerTables::kLargeStep * (PowerTables::kLargeCount - 1);
    while (n < -PowerTables::kMaxScale && v != 0.0L) {
        v = v / PowerTables::large[PowerTables::kLargeCount - 1];
        n += kLargestStep;
    }
    if (v != 0.0L) v = ScaleByPowerOfTen(Extended(v), static_cast<int>(n)).Value();
    WorkingSettingsScope::Complete(v);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace numbers::detail
