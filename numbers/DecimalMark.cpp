#include "numbers/DecimalMark.h"

#if __has_include(<langinfo.h>)
#include <langinfo.h>
#include <locale.h>
#define NUMBERS_HAVE_LANGINFO 1
#endif

namespace numbers {

char DecimalMark = '.';
std::string DigitGroupSeparator;

char DecimalMarkFromSymbol(std::string_view decimalPoint) {
    if (decimalPoint.size() != 1) return '.';
    const char mark = decimalPoint.front();
    // A mark the number grammar already gives a meaning to would make texts
    // ambiguous (and "1" unreadable under a mark of '1'); no real locale has
    // one, so such a setting counts as unreadable.
    const bool clashes = static_cast<unsigned char>(mark) <= ' ' || (mark >= '0' && mark <= '9') || mark == '+' ||
                         mark == '-' || mark == 'E' || mark == 'e';
    return clashes ? '.' : mark;
}

void ReadDecimalMarkFromSettings() { ReadDecimalMarkOfLocale(""); }

bool ReadDecimalMarkOfLocale(const char* localeName) {
#ifdef NUMBERS_HAVE_LANGINFO
    // A locale object of our own: the process-wide locale, which other code
    // relies on for its own formatting, stays as it is.
    locale_t settings = newlocale(LC_NUMERIC_MASK, localeName, static_cast<locale_t>(0));
    if (settings == static_cast<locale_t>(0)) {
        DecimalMark = '.';
        DigitGroupSeparator.clear();
        return false;
    }
    const char* symbol = nl_langinfo_l(RADIXCHAR, settings);
    DecimalMark = DecimalMarkFromSymbol(symbol != nullptr ? std::string_view(symbol) : std::string_view());
    const char* separator = nl_langinfo_l(THOUSEP, settings);
    DigitGroupSeparator = separator != nullptr ? separator : "";
    freelocale(settings);
    return true;
#else
    (void)localeName;
    DecimalMark = '.';
    DigitGroupSeparator.clear();
    return true;
#endif
}

}  // namespace numbers
