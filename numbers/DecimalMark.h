#pragma once
// The process-wide decimal symbol used by ReadNumber and WriteNumber.

#include <string_view>

namespace numbers {

// Read by the conversions only; set at start-up and on a settings change.
extern char DecimalMark;

// Sets DecimalMark from the regional settings: the decimal point of the
// locale LC_NUMERIC names in the environment, "." when that is not a single
// character or cannot be read.
void ReadDecimalMarkFromSettings();

// Sets DecimalMark from the decimal point of the locale of that name
// ("de_DE.UTF-8"), by the same rule; "" is the environment's choice.  Which
// name counts is the caller's business (platform::ReadRegionalSettings).
void ReadDecimalMarkOfLocale(const char* localeName);

// The rule itself, for one locale's decimal point text.
char DecimalMarkFromSymbol(std::string_view decimalPoint);

}  // namespace numbers
