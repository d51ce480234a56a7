// ReadNumber: a text to an extended value, in two steps.
//
// Parse checks the grammar (blanks, a sign, digits with at most one mark, an
// optional exponent) and gathers the mantissa's digits as one run, the scale
// and the first 19 digits as an integer M.  The value M * 10^n is then made on
// one of two roads that give the very same bits:
//
// - on the significands (ComputeOnSignificands), for the texts a display
//   holds: at most 19 digits, so M is exact, and each power-of-ten table step
//   is one correctly rounded multiplication or division of 64-bit
//   significands, as the unit would round it;
// - in the extended format itself (ComputeInExtended), for everything else:
//   longer mantissas digit by digit, scales beyond the tables' normal range,
//   overflow (refused as not a number) and subnormal results.
//
// The first road declines (returns false) wherever the second one is needed.

#include <array>
#include <cmath>
#include <cstdint>

#include "numbers/Conversions.h"
#include "numbers/DecimalMark.h"
#include "numbers/Exception.h"
#include "numbers/ExtendedBits.h"
#include "numbers/PowerTables.h"
#include "numbers/RoundedSignificands.h"
#include "numbers/WorkingSettingsScope.h"

namespace numbers {

namespace {

// The exponent stops taking digits once it has reached this value, so it
// never exceeds 4999 and a longer digit run is refused.
constexpr int kExponentStop = 500;

// Up to 19 digits M stays below 10^19 < 2^64: every step of M * 10 + d is
// exact in the extended format, so an integer gives the same M.
constexpr int kExactDigits = 19;

// M below this converts to the unit's signed integer load.
constexpr std::uint64_t kSignedLimit = std::uint64_t{1} << 63;

[[noreturn]] void RaiseNotANumber(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    throw EConvertError(std::move(message));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What the grammar found: the mantissa's digits as one run, the scale and the sign.
struct ParsedNumber {
    const char* digits = nullptr;  // every mantissa digit, the mark skipped
    std::int64_t digitCount = 0;
    std::int64_t fractionDigits = 0;
    int exponent = 0;
    bool negative = false;
    // The first (up to) 19 digits as an integer.
    std::uint64_t leadingDigits = 0;
};

// Takes a run of digits into the first 19 of M; returns the end of the run.
// Locals, not the output struct, so that the loop keeps them in registers.
const char* TakeDigits(const char* p, const char* end, std::uint64_t& leading, std::int64_t& count) {
    std::uint64_t m = leading;
    std::int64_t n = count;
    for (; p != end && IsDigit(*p); ++p, ++n) {
        if (n < kExactDigits) m = m * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    leading = m;
    count = n;
    return p;
}

// False when the text does not have the form of a number.
bool Parse(std::string_view text, char mark, ParsedNumber& out) {
    const char* p = text.data();
    const char* const end = p + text.size();

    while (p != end && *p == ' ') ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }

    const char* const digits = p;
    std::uint64_t leading = 0;
    std::int64_t count = 0;
    p = TakeDigits(p, end, leading, count);
    bool mantissaSeen = p != digits;
    std::int64_t fractionDigits = 0;
    if (p != end && *p == mark) {
        mantissaSeen = true;
        const char* const fraction = p + 1;
        p = TakeDigits(fraction, end, leading, count);
        fractionDigits = p - fraction;
    }
    if (!mantissaSeen) return false;

    int exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool exponentNegative = false;
        if (p != end && (*p == '+' || *p == '-')) {
            exponentNegative = *p == '-';
            ++p;
        }
        while (p != end && IsDigit(*p) && exponent < kExponentStop) {
            exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        if (exponentNegative) exponent = -exponent;
    }
    while (p != end && *p == ' ') ++p;
    if (p != end) return false;  // also a digit left over after the exponent stopped

    out.digits = digits;
    out.digitCount = count;
    out.fractionDigits = fractionDigits;
    out.exponent = exponent;
    out.negative = negative;
    out.leadingDigits = leading;
    return true;
}

// The value computation step by step in the extended format, for any text:
// M digit by digit, then ScaleByPowerOfTen.  Returns false on an overflow.
bool ComputeInExtended(const ParsedNumber& number, char mark, long double& value) {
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
        return false;
    }

    // Only a mantissa with thousands of digits after the mark pushes n below
    // what the tables reach.  Such a text still has a value (up to about
    // 10^-188 when M is near the top of the range); divide by the largest
    // table entry until the rest is in reach.
    std::int64_t n = number.exponent - number.fractionDigits;
    long double v = m;
    constexpr std::int64_t kLargestStep = PowerTables::kLargeStep * (PowerTables::kLargeCount - 1);
    while (n < -PowerTables::kMaxScale && v != 0.0L) {
        v = v / PowerTables::large[PowerTables::kLargeCount - 1];
        n += kLargestStep;
    }
    if (v != 0.0L) v = ScaleByPowerOfTen(Extended(v), static_cast<int>(n)).Value();
    WorkingSettingsScope::Complete(v);
    value = v;
    return std::isfinite(v);
}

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
const SignificandTables& Powers() {
    static const SignificandTables tables;
    return tables;
}

// The same computation for the usual texts, on the significands: M exact,
// then each table step as one rounded multiplication or division.  Returns
// false when M does not fit in 64 bits or a step leaves the normal range;
// the extended road then decides (overflow, subnormals).
bool ComputeOnSignificands(const ParsedNumber& number, long double& value) {
    if (number.digitCount > kExactDigits) return false;
    const std::int64_t n = number.exponent - number.fractionDigits;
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

}  // namespace

Extended ReadNumber(std::string_view text) {
    const char mark = DecimalMark;
    ParsedNumber number;
    if (!Parse(text, mark, number)) RaiseNotANumber(text);

    long double v = 0.0L;
    if (ComputeOnSignificands(number, v)) return Extended(number.negative ? -v : v);

    if (!ComputeInExtended(number, mark, v)) RaiseNotANumber(text);
    return Extended(number.negative ? -v : v);
}

}  // namespace numbers
