#pragma once
// The decimal symbol and digit-group separator of the user's regional
// settings (Control Panel, Region), which Windows announces the change of
// with WM_SETTINGCHANGE "intl".

#include <string>

namespace platform::windows {

struct NumberSymbols {
    std::string decimal;    // UTF-8, as the user typed it (it may be more than one character)
    std::string thousands;  // UTF-8; empty when none
};

// The user's settings (HKCU\Control Panel\International), else what
// GetLocaleInfoEx gives for the user's locale; empty texts when neither can
// be read.
NumberSymbols UserNumberSymbols();

}  // namespace platform::windows
