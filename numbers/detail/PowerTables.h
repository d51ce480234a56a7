#pragma once
// The powers of ten that ScaleByPowerOfTen multiplies or divides by, each
// rounded to the extended format (to nearest, ties to even).  The compiler
// rounds long double literals correctly, so the tables are plain literals.

#include <array>

namespace numbers::detail {

struct PowerTables {
    static constexpr int kSmallCount = 32;   // 10^0 .. 10^31
    static constexpr int kMediumCount = 16;  // 10^(32k), k = 1 .. 15; index 0 unused
    static constexpr int kLargeCount = 10;   // 10^(512j), j = 1 .. 9; index 0 unused
    static constexpr int kMediumStep = 32;
    static constexpr int kLargeStep = 512;
    // The largest |n| the three tables reach: 31 + 15 * 32 + 9 * 512.
    static constexpr int kMaxScale =
        (kSmallCount - 1) + (kMediumCount - 1) * kMediumStep + (kLargeCount - 1) * kLargeStep;

    static const std::array<long double, kSmallCount> small;
    static const std::array<long double, kMediumCount> medium;
    static const std::array<long double, kLargeCount> large;
};
static_assert(PowerTables::kMaxScale == 5119);

}  // namespace numbers::detail
