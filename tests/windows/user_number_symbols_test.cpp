// The decimal symbol as the user sets it, read again after a change made by
// another program (written straight to the user's settings, past this
// process's own copy of them).

#include "platform/windows/UserNumberSymbols.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace platform::windows {
namespace {

class UserSettings : public ::testing::Test {
protected:
    void SetUp() override { saved_ = UserNumberSymbols().decimal; }
    void TearDown() override { Write(saved_ == "," ? L"," : L"."); }
    static void Write(const wchar_t* symbol) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"sDecimal", REG_SZ, symbol,
                                  DWORD((wcslen(symbol) + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

private:
    std::string saved_;
};

// GetLocaleInfoEx under Wine keeps what it read first in a process: the
// change never showed while the program ran.
TEST_F(UserSettings, AChangeMadeElsewhereIsSeenAtTheNextReading) {
    Write(L".");
    EXPECT_EQ(UserNumberSymbols().decimal, ".");
    wchar_t first[8] = {};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, first, 8);
    Write(L",");
    EXPECT_EQ(UserNumberSymbols().decimal, ",");
    Write(L"\u066B");  // the Arabic decimal separator, two bytes in UTF-8
    EXPECT_EQ(UserNumberSymbols().decimal, "\xD9\xAB");
}

}  // namespace
}  // namespace platform::windows
