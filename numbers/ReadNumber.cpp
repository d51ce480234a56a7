#include <cfenv>
#include <cmath>
#include <cstdint>

#include "numbers/Conversions.h"
#include "numbers/DecimalMark.h"
#include "numbers/Exception.h"
#include "numbers/PowerTables.h"

namespace numbers {

namespace {

// The exponent stops taking digits once it has reached this value, so it
// never exceeds 4999 and a longer digit run is refused.
constexpr int kExponentStop = 500;

[[noreturn]] void RaiseNotANumber(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    throw EConvertError(std::move(message));
}

// Reading runs in the working settings (to nearest, 64-bit precision, all
// masked) whatever the caller's, and leaves the caller's settings and flags
// exactly as they were: no flag raised here stays pending.
class WorkingSettingsScope {
public:
    WorkingSettingsScope() {
        std::fegetenv(&saved_);
        std::fesetenv(FE_DFL_ENV);
    }
    ~WorkingSettingsScope() { std::fesetenv(&saved_); }
    WorkingSettingsScope(const WorkingSettingsScope&) = delete;
    WorkingSettingsScope& operator=(const WorkingSettingsScope&) = delete;

private:
    std::fenv_t saved_;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Extended ReadNumber(std::string_view text) {
    const WorkingSettingsScope settings;
    const char* p = text.data();
    const char* const end = p + text.size();

    while (p != end && *p == ' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }

    // The mantissa's digits, mark or not, make one integer M; each step is a
    // multiplication and an addition, both rounded (exact up to 19 digits).
    long double m = 0.0L;
    bool mantissaSeen = false;
    std::int64_t fractionDigits = 0;
    while (p != end && IsDigit(*p)) {
        m = m * 10.0L;
        m = m + static_cast<long double>(*p - '0');
        mantissaSeen = true;
        ++p;
    }
    if (p != end && *p == DecimalMark) {
        mantissaSeen = true;
        ++p;
        while (p != end && IsDigit(*p)) {
            m = m * 10.0L;
            m = m + static_cast<long double>(*p - '0');
            ++fractionDigits;
            ++p;
        }
    }
    if (!mantissaSeen)
        RaiseNotANumber(text);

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
        if (exponentNegative)
            exponent = -exponent;
    }
    while (p != end && *p == ' ')
        ++p;
    if (p != end)
        RaiseNotANumber(text);  // also a digit left over after the exponent stopped

    // Infinity stays infinity through the remaining steps, so one test of
    // the final value catches an overflow of any of them.
    if (!std::isfinite(m))
        RaiseNotANumber(text);

    // Only a mantissa with thousands of digits after the mark pushes n below
    // what the tables reach.  Such a text still has a value (up to about
    // 10^-188 when M is near the top of the range); divide by the largest
    // table entry until the rest is in reach.
    std::int64_t n = exponent - fractionDigits;
    long double v = m;
    constexpr std::int64_t kLargestStep = PowerTables::kLargeStep * (PowerTables::kLargeCount - 1);
    while (n < -PowerTables::kMaxScale && v != 0.0L) {
        v = v / PowerTables::large[PowerTables::kLargeCount - 1];
        n += kLargestStep;
    }
    if (v != 0.0L)
        v = ScaleByPowerOfTen(Extended(v), static_cast<int>(n)).Value();
    if (!std::isfinite(v))
        RaiseNotANumber(text);

    return Extended(negative ? -v : v);
}

}  // namespace numbers
