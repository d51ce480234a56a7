#pragma once
// The value of a parsed number for the texts a display holds, on 64-bit
// significands: the same bits as ComputeInExtended, without its save and
// restore of the floating-point settings.  Always inlined, like ParseNumber:
// for a display text this is a single step of the unit.

#include <array>
#include <cstdint>

#include "numbers/detail/ExtendedBits.h"
#include "numbers/detail/ParseNumber.h"
#include "numbers/detail/PowerTables.h"
#include "numbers/detail/RoundedSignificands.h"
#include "numbers/detail/WorkingSettingsScope.h"

namespace numbers::detail {

namespace compute_on_significands {

// M below this converts to the unit's signed integer load.
inline constexpr std::uint64_t kSignedLimit = std::uint64_t{1} << 63;

// The power tables again, as significand and exponent with the inverse for
// dividing, read once from the extended entries so that both roads use the
// very same numbers.  Built on first use, so that a reading during another
// file's static initialisation finds them ready.
struct PowerOfTen {
    NormalValue value;
    std::uint64_t inverse;
};
template <std::size_t N>
std::array<PowerOfTen, N> AsSignificands(const std::array<long double, N>& powers) {
    std::array<PowerOfTen, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i].value = ToNormalValue(powers[i]);
        out[i].inverse = InverseOf(out[i].value.significand);
    }
    return out;
}
struct SignificandTables {
    std::array<PowerOfTen, PowerTables::kSmallCount> small = AsSignificands(PowerTables::small);
    std::array<PowerOfTen, PowerTables::kMediumCount> medium = AsSignificands(PowerTables::medium);
    std::array<PowerOfTen, PowerTables::kLargeCount> large = AsSignificands(PowerTables::large);
};
inline const SignificandTables& Powers() {
    static const SignificandTables tables;
    return tables;
}

}  // namespace compute_on_significands

// M exact, then each power-of-ten table step as one correctly rounded
// multiplication or division; the magnitude only.  False (`value` untouched)
// when M does not fit in 64 bits or a step leaves the normal range: the
// extended road then decides (overflow, subnormals).
[[gnu::always_inline]] inline bool ComputeOnSignificands(const ParsedNumber& number, long double& value) {
    using namespace compute_on_significands;
    if (number.digitCount > kExactDigits) return false;
    const std::int64_t n = number.Scale();
    if (number.leadingDigits == 0) {
        value = 0.0L;
        return true;
    }
    if (n < -PowerTables::kMaxScale) return false;

    const bool oneStep = n > -PowerTables::kSmallCount && n < PowerTables::kSmallCount;
    if (oneStep && number.leadingDigits < kSignedLimit && WorkingSettingsScope::AlreadyWorkingForInexactOnly()) {
        // The step itself, done by the unit: M is exact, and M times or over a
        // small power of ten stays well inside the normal range, so at most
        // the precision flag is raised, which is no error.
        const auto m = static_cast<long double>(static_cast<std::int64_t>(number.leadingDigits));
        value = n >= 0 ? m * PowerTables::small[n] : m / PowerTables::small[-n];
        return true;
    }
    const SignificandTables& powers = Powers();
    NormalValue v = FromInteger(number.leadingDigits);
    if (oneStep) {
        // One table step at most: the text of every display.  Within this
        // range neither step can leave the normal range.
        if (n > 0)
            v = Multiply(v, powers.small[n].value);
        else if (n < 0)
            v = Divide(v, powers.small[-n].value, powers.small[-n].inverse);
        value = FromFields(ExtendedFields{false, v.exponent + ExtendedFormat::kExponentBias, v.significand});
        return true;
    }
    const int k = static_cast<int>(n < 0 ? -n : n);
    const int indices[] = {k % PowerTables::kSmallCount, (k / PowerTables::kMediumStep) % PowerTables::kMediumCount,
                           k / PowerTables::kLargeStep};
    const PowerOfTen* const tables[] = {powers.small.data(), powers.medium.data(), powers.large.data()};
    for (int i = 0; i < 3; ++i) {
        if (indices[i] == 0) continue;  // 10^0, or a table not needed: multiplying by 1 changes nothing
        const PowerOfTen& factor = tables[i][indices[i]];
        v = n < 0 ? Divide(v, factor.value, factor.inverse) : Multiply(v, factor.value);
        if (!InNormalRange(v)) return false;
    }
    value = FromFields(ExtendedFields{false, v.exponent + ExtendedFormat::kExponentBias, v.significand});
    return true;
}

}  // namespace numbers::detail
