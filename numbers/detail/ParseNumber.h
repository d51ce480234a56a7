#pragma once
// The grammar of a number's text, apart from the computation of its value:
// blanks, a sign, digits with at most one mark, an optional exponent.  It
// gathers all that either computation needs, in one pass and without
// allocating.  Always inlined into its one caller, ReadNumber, as a function
// of that file would be: reading a display text is mostly this pass, and a
// call with the result in memory costs a good part of it.

#include <cstdint>
#include <string_view>

namespace numbers::detail {

// Up to 19 digits M stays below 10^19 < 2^64: every step of M * 10 + d is
// exact in the extended format, so an integer gives the same M.
inline constexpr int kExactDigits = 19;

// What the grammar found: the mantissa's digits as one run, the scale and the sign.
struct ParsedNumber {
    const char* digits = nullptr;  // every mantissa digit, the mark among them
    std::int64_t digitCount = 0;   // the mark not counted
    std::int64_t fractionDigits = 0;
    int exponent = 0;
    bool negative = false;
    // The first (up to) kExactDigits digits as an integer M.
    std::uint64_t leadingDigits = 0;

    // The value is M * 10^Scale() when there are at most kExactDigits digits.
    std::int64_t Scale() const { return exponent - fractionDigits; }
};

namespace parse_number {

// The exponent stops taking digits once it has reached this value, so it
// never exceeds 4999 and a longer digit run is refused.
inline constexpr int kExponentStop = 500;

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes a run of digits into the first 19 of M; returns the end of the run.
// Locals, not the output struct, so that the loop keeps them in registers.
inline const char* TakeDigits(const char* p, const char* end, std::uint64_t& leading, std::int64_t& count) {
    std::uint64_t m = leading;
    std::int64_t n = count;
    for (; p != end && IsDigit(*p); ++p, ++n) {
        if (n < kExactDigits) m = m * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    leading = m;
    count = n;
    return p;
}

}  // namespace parse_number

// False when the text does not have the form of a number; `out` is then
// left as it was.
[[gnu::always_inline]] inline bool ParseNumber(std::string_view text, char mark, ParsedNumber& out) {
    using namespace parse_number;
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

}  // namespace numbers::detail
