#include "numbers/DecimalMark.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace numbers {
namespace {

TEST(DecimalMark, StartsAsPoint) {
    // Nothing in the tests reads the settings before this one runs.
    EXPECT_EQ(DecimalMark, '.');
}

TEST(DecimalMark, OneCharacterSymbolOrPoint) {
    const struct {
        std::string symbol;
        char mark;
    } cases[] = {
        {".", '.'},
        {",", ','},
        {"'", '\''},
        {"", '.'},
        {",,", '.'},
        {"\xD9\xAB", '.'},  // a two-byte UTF-8 decimal separator
        {"5", '.'},         // symbols the number grammar already uses
        {"-", '.'},
        {"E", '.'},
        {" ", '.'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalMarkFromSymbol(c.symbol), c.mark) << '"' << c.symbol << '"';
}

// The environment names the locale; one that does not exist, or the C
// locale, gives the point.  The test sets the environment itself, so the
// machine's own settings do not matter.
class SettingsEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("LC_ALL"))
            saved_ = v, hadValue_ = true;
    }
    void TearDown() override {
        if (hadValue_)
            setenv("LC_ALL", saved_.c_str(), 1);
        else
            unsetenv("LC_ALL");
        DecimalMark = '.';
    }

private:
    std::string saved_;
    bool hadValue_ = false;
};

TEST_F(SettingsEnvironment, UnknownOrCLocaleGivesPoint) {
    for (const char* locale : {"C", "POSIX", "xx_NOWHERE.UTF-8"}) {
        setenv("LC_ALL", locale, 1);
        DecimalMark = '#';
        ReadDecimalMarkFromSettings();
        EXPECT_EQ(DecimalMark, '.') << locale;
    }
}

}  // namespace
}  // namespace numbers
