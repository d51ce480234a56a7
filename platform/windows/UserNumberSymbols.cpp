#include "platform/windows/UserNumberSymbols.h"

#include <windows.h>

#include "platform/windows/WideText.h"

namespace platform::windows {

namespace {

// The user's own setting, where the regional settings keep it: read there
// first, since a running process may keep what GetLocaleInfoEx gave it the
// first time (Wine does) when the settings change under it.
std::string UserSetting(const wchar_t* name) {
    wchar_t text[16] = {};
    DWORD size = sizeof text - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", name, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS)
        return {};
    return Utf8OfWide(text);
}

std::string LocaleText(LCTYPE what) {
    // The settings allow three characters for either symbol.
    wchar_t text[16] = {};
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, text, int(std::size(text)));
    if (n <= 1) return {};
    return Utf8OfWide(std::wstring_view(text, std::size_t(n - 1)));
}

std::string Symbol(const wchar_t* setting, LCTYPE what) {
    std::string text = UserSetting(setting);
    return text.empty() ? LocaleText(what) : text;
}

}  // namespace

NumberSymbols UserNumberSymbols() {
    return {Symbol(L"sDecimal", LOCALE_SDECIMAL), Symbol(L"sThousand", LOCALE_STHOUSAND)};
}

}  // namespace platform::windows
