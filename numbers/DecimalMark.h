#pragma once
// The process-wide decimal symbol used by ReadNumber and WriteNumber.

#include <string>
#include <string_view>

namespace numbers {

// Read by the conversions only; set at start-up and on a settings change.
extern char DecimalMark;

// The locale's digit-group separator ("," or "." or a no-break space, in the
// locale's encoding: UTF-8 in a UTF-8 locale), "" when it has none.  The
// conversions never group digits; a pasted number may come grouped.  Set
// together with DecimalMark.
extern std::string DigitGroupSeparator;

// Sets DecimalMark from the regional settings: the decimal point of the
// locale LC_NUMERIC names in the environment, "." when that is not a single
// character or cannot be read.
void ReadDecimalMarkFromSettings();

// Sets DecimalMark from the decimal point of the locale of that name
// ("de_DE.UTF-8"), by the same rule, and DigitGroupSeparator from its
// thousands separator; "" is the environment's choice.  Which
// name counts is the caller's business (platform::ReadRegionalSettings).
// False when there is no such locale (not installed): "." then.
bool ReadDecimalMarkOfLocale(const char* localeName);

// The rule itself, for one locale's decimal point text.
char DecimalMarkFromSymbol(std::string_view decimalPoint);

}  // namespace numbers
