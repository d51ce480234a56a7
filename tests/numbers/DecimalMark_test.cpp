#include "numbers/DecimalMark.h"

#include <gtest/gtest.h>

#include <locale.h>

#include <cstdlib>
#include <string>

namespace numbers {
namespace {

void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

void UnsetVariable(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

TEST(DecimalMark, StartsAsPoint) {
    // Nothing in the tests reads the settings before this one runs.
    EXPECT_EQ(DecimalMark, '.');
}

TEST(DecimalMark, OneCharacterSymbolOrPoint) {
    const struct {
        std::string symbol;
        char mark;
    } cases[] = {
        {".", '.'}, {",", ','},  {"'", '\''},
        {"", '.'},  {",,", '.'}, {"\xD9\xAB", '.'},  // a two-byte UTF-8 decimal separator
        {"5", '.'},                                  // symbols the number grammar already uses
        {"-", '.'}, {"E", '.'},  {" ", '.'},
    };
    for (const auto& c : cases) EXPECT_EQ(DecimalMarkFromSymbol(c.symbol), c.mark) << '"' << c.symbol << '"';
}

// The environment names the locale; one that does not exist, or the C
// locale, gives the point.  The test sets the environment itself, so the
// machine's own settings do not matter.
class SettingsEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("LC_ALL")) saved_ = v, hadValue_ = true;
    }
    void TearDown() override {
        if (hadValue_)
            SetVariable("LC_ALL", saved_.c_str());
        else
            UnsetVariable("LC_ALL");
        DecimalMark = '.';
    }

private:
    std::string saved_;
    bool hadValue_ = false;
};

TEST_F(SettingsEnvironment, UnknownOrCLocaleGivesPoint) {
    for (const char* locale : {"C", "POSIX", "xx_NOWHERE.UTF-8"}) {
        SetVariable("LC_ALL", locale);
        DecimalMark = '#';
        DigitGroupSeparator = "#";
        ReadDecimalMarkFromSettings();
        EXPECT_EQ(DecimalMark, '.') << locale;
        EXPECT_EQ(DigitGroupSeparator, "") << locale;
    }
}

// Where a locale with a comma is installed, the environment's choice reaches
// DecimalMark, and the process-wide locale stays as it was.
TEST_F(SettingsEnvironment, CommaLocaleGivesComma) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names no locales in the environment: its host reads the decimal symbol";
#else
    const char* const candidates[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
    const char* found = nullptr;
    for (const char* name : candidates) {
        if (locale_t l = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0))) {
            freelocale(l);
            found = name;
            break;
        }
    }
    if (found == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";

    SetVariable("LC_ALL", found);
    ReadDecimalMarkFromSettings();
    EXPECT_EQ(DecimalMark, ',');
    // German groups with points, French with a narrow no-break space.
    EXPECT_EQ(DigitGroupSeparator, std::string_view(found).substr(0, 2) == "de" ? "." : "\u202F");
    EXPECT_STREQ(localeconv()->decimal_point, ".");
#endif
}

}  // namespace
}  // namespace numbers
