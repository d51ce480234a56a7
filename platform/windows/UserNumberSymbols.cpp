#include "platform/windows/UserNumberSymbols.h"

#include <windows.h>

#include "platform/windows/WideText.h"

namespace platform::windows {

namespace {

std::string LocaleText(LCTYPE what) {
    // The settings allow three characters for either symbol.
    wchar_t text[16] = {};
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, text, int(std::size(text)));
    if (n <= 1) return {};
    return Utf8OfWide(std::wstring_view(text, std::size_t(n - 1)));
}

}  // namespace

NumberSymbols UserNumberSymbols() { return {LocaleText(LOCALE_SDECIMAL), LocaleText(LOCALE_STHOUSAND)}; }

}  // namespace platform::windows
