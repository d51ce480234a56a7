// ReadNumber: a text to an extended value, in two steps.
//
// ParseNumber checks the grammar and gathers the mantissa's digits as one
// run, the scale and the first 19 digits as an integer M.  The value
// M * 10^n is then made on one of two roads that give the very same bits:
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

#include <optional>
#include <string>

#include "numbers/Conversions.h"
#include "numbers/DecimalMark.h"
#include "numbers/Exception.h"
#include "numbers/detail/ComputeInExtended.h"
#include "numbers/detail/ComputeOnSignificands.h"
#include "numbers/detail/ParseNumber.h"

namespace numbers {

namespace {

[[noreturn]] void RaiseNotANumber(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    throw EConvertError(std::move(message));
}

}  // namespace

Extended ReadNumber(std::string_view text) {
    const char mark = DecimalMark;
    detail::ParsedNumber number;
    if (!detail::ParseNumber(text, mark, number)) RaiseNotANumber(text);

    long double v = 0.0L;
    if (detail::ComputeOnSignificands(number, v)) return Extended(number.negative ? -v : v);

    const std::optional<long double> value = detail::ComputeInExtended(number, mark);
    if (!value) RaiseNotANumber(text);
    return Extended(number.negative ? -*value : *value);
}

}  // namespace numbers
