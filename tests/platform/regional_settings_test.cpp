// Which locale names the decimal symbol: the environment's LC_ALL, then the
// per-user locale.conf, then the rest of the environment; a value from the
// file is only ever a locale name, and a file that cannot be read keeps the
// symbol as it was.

#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "numbers/DecimalMark.h"
#include "platform/forms/RegionalSettings.h"
#include "support/AppFixture.h"

using namespace platform;

namespace {

// The table fixes one order: LC_ALL, the file's LC_NUMERIC, the file's LANG, the environment's
// LC_NUMERIC, its LANG, and at last "C". An empty string counts as not set at each step, so a file
// with both fields empty gives the same answer as no file.
TEST(RegionalSettings, TheRuleAsATable) {
    const LocaleConf fileBoth{"de_DE.UTF-8", "fr_FR.UTF-8"};
    const LocaleConf fileLang{"", "fr_FR.UTF-8"};
    const LocaleConf fileEmpty{"", ""};
    const struct {
        LocaleEnvironment env;
        std::optional<LocaleConf> conf;
        const char* expected;
    } cases[] = {
        {{"C", "en_US.UTF-8", "en_US.UTF-8"}, fileBoth, "C"},           // LC_ALL: this run's override
        {{"", "en_US.UTF-8", "en_GB.UTF-8"}, fileBoth, "de_DE.UTF-8"},  // the edited file beats its log-in copy
        {{"", "en_US.UTF-8", "en_GB.UTF-8"}, fileLang, "fr_FR.UTF-8"},  // the file's LANG as well
        {{"", "en_US.UTF-8", "en_GB.UTF-8"}, fileEmpty, "en_US.UTF-8"},
        {{"", "en_US.UTF-8", "en_GB.UTF-8"}, std::nullopt, "en_US.UTF-8"},
        {{"", "", "en_GB.UTF-8"}, std::nullopt, "en_GB.UTF-8"},
        {{"", "", ""}, fileEmpty, "C"},
        {{"", "", ""}, std::nullopt, "C"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumericLocaleName(c.env, c.conf), c.expected)
            << "LC_ALL=" << c.env.lcAll << " LC_NUMERIC=" << c.env.lcNumeric << " LANG=" << c.env.lang
            << (c.conf ? " file LC_NUMERIC=" + c.conf->lcNumeric + " LANG=" + c.conf->lang : " no file");
    }
}

// One bad value among the two keys in use refuses the whole text, not just its own line: the last
// row has a good LC_NUMERIC, yet the non-ASCII bytes in LANG leave no result at all. Keys not in
// use may hold what they like.
TEST(RegionalSettings, ParsesLocaleConfAndRefusesWhatIsNoLocaleName) {
    const struct {
        const char* text;
        const char* lcNumeric;  // null: refused
        const char* lang;
    } cases[] = {
        {"LANG=en_US.UTF-8\nLC_NUMERIC=de_DE.UTF-8\n", "de_DE.UTF-8", "en_US.UTF-8"},
        {"# comment\n; another\n\n  LC_NUMERIC = \"de_DE.UTF-8\"  \r\nLANG='sr_RS@latin'", "de_DE.UTF-8",
         "sr_RS@latin"},
        {"LC_NUMERIC=de_DE.UTF-8\nLC_NUMERIC=C\n", "C", ""},  // the last assignment wins
        {"LC_NUMERIC=\nLANG=\"\"\n", "", ""},
        {"no equals sign\nLC_TIME=/anything/goes\nLC_NUMERIC=C", "C", ""},  // keys we do not use
        {"LC_NUMERIC=../../tmp/evil\n", nullptr, nullptr},
        {"LANG=/usr/lib/locale/de_DE.utf8\n", nullptr, nullptr},
        {"LC_NUMERIC=.hidden\n", nullptr, nullptr},
        {"LC_NUMERIC=de DE\n", nullptr, nullptr},
        {"LC_NUMERIC=\"de_DE.UTF-8\n", nullptr, nullptr},  // an unclosed quote
        {"LC_NUMERIC=de_DE.UTF-8\nLANG=x\xC3\xA9\n", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // A fresh string for each row, so that a message from an earlier refusal cannot satisfy
        // the search below.
        std::string problem;
        const std::optional<LocaleConf> conf = ParseLocaleConf(c.text, problem);
        // A null lcNumeric marks a row that must be refused; there is no LocaleConf to compare
        // then, hence the continue before the fields are read.
        if (!c.lcNumeric) {
            EXPECT_FALSE(conf) << c.text;
            EXPECT_NE(problem.find("is not a locale name"), std::string::npos) << c.text << ": " << problem;
            continue;
        }
        // ASSERT rather than EXPECT, because the next lines dereference the optional.
        ASSERT_TRUE(conf) << c.text << ": " << problem;
        EXPECT_EQ(conf->lcNumeric, c.lcNumeric) << c.text;
        EXPECT_EQ(conf->lang, c.lang) << c.text;
    }
}

// The real reading, with the environment and a configuration folder of the
// test's own, and the comma locale the tests compile (LOCPATH).
class SettingsFiles : public ::testing::Test {
protected:
    // The old values are saved before anything is changed, and TearDown runs even when the test is
    // skipped below, so the environment is put back in either case.
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* v = std::getenv(name);
            // Copied into a string because a later setenv may invalidate the pointer from getenv;
            // nullopt keeps "unset" apart from "set but empty".
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("regional-settings-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        unsetenv("LC_ALL");
        unsetenv("LC_NUMERIC");
        unsetenv("LANG");
        // Only a probe: newlocale returns 0 when the locale is missing, and then the cases that
        // expect a comma could not pass.
        if (locale_t l = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0)))
            freelocale(l);
        else
            GTEST_SKIP() << "no de_DE.UTF-8 locale (LOCPATH)";
    }
    void TearDown() override {
        // saved_ was filled in the order of kVariables, so one index serves both.
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i])
                setenv(kVariables[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
        std::filesystem::remove_all(folder_);
        // The mark is a global that outlives the fixture; without this a comma or '#' would leak
        // into the tests that follow.
        numbers::DecimalMark = '.';
    }
    std::filesystem::path File() const { return folder_ / "locale.conf"; }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next read. Opening it truncates, so an earlier text is replaced whole.
    void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

    // A variable that a test changes has to be listed here, or TearDown will not restore it; HOME
    // is here for the path test at the end.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG", "XDG_CONFIG_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved_;
    std::filesystem::path folder_;
};

// A locale named by the file settles the matter even if it does not exist: the xx_NOWHERE row
// gives '.', although the environment's de_DE would have given a comma.
TEST_F(SettingsFiles, TheFileAndTheEnvironmentSetTheMark) {
    const struct {
        const char* file;  // null: no file
        const char* lcAll;
        const char* lcNumeric;
        char expected;
    } cases[] = {
        {"LC_NUMERIC=de_DE.UTF-8\n", "", "", ','},
        {"LANG=de_DE.UTF-8\n", "", "C", ','},
        {"LC_NUMERIC=C\n", "", "de_DE.UTF-8", '.'},
        {"LC_NUMERIC=de_DE.UTF-8\n", "C", "", '.'},
        {"LC_NUMERIC=xx_NOWHERE.UTF-8\n", "", "de_DE.UTF-8", '.'},  // a locale that does not exist
        {nullptr, "", "de_DE.UTF-8", ','},
        {"# nothing about numbers\n", "", "de_DE.UTF-8", ','},
    };
    for (const auto& c : cases) {
        // The rows share one path, so a row without a file would otherwise read the file of the
        // row before.
        std::filesystem::remove(File());
        if (c.file) Write(c.file);
        *c.lcAll ? setenv("LC_ALL", c.lcAll, 1) : unsetenv("LC_ALL");
        *c.lcNumeric ? setenv("LC_NUMERIC", c.lcNumeric, 1) : unsetenv("LC_NUMERIC");
        // '#' is no row's expected mark, so a read that left the mark alone would show up as a
        // failure.
        numbers::DecimalMark = '#';
        EXPECT_EQ(ReadRegionalSettings().problem, "") << (c.file ? c.file : "no file");
        EXPECT_EQ(numbers::DecimalMark, c.expected)
            << (c.file ? c.file : "no file") << " LC_ALL=" << c.lcAll << " LC_NUMERIC=" << c.lcNumeric;
    }
}

TEST_F(SettingsFiles, AFileThatCannotBeUsedKeepsThePreviousMarkAndSaysWhy) {
    // The environment alone would give '.', so a comma that survives proves that a refused file
    // does not fall through to the environment.
    setenv("LC_NUMERIC", "C", 1);
    // The first line is valid and the rest is one long comment, so only the size, 70023 bytes, can
    // be the reason for refusal. As its locale would give a comma too, the check on the problem
    // text is what shows that the file was refused.
    const std::string huge = "LC_NUMERIC=de_DE.UTF-8\n" + std::string(70000, '#');
    for (const std::string& text : {std::string("LC_NUMERIC=../../de_DE.UTF-8\n"), huge}) {
        Write(text);
        numbers::DecimalMark = ',';
        const std::string problem = ReadRegionalSettings().problem;
        EXPECT_NE(problem.find(File().string()), std::string::npos) << problem;
        EXPECT_EQ(numbers::DecimalMark, ',') << problem;
    }
    std::filesystem::remove(File());
    // A directory in the file's place fails to read whatever the user's permissions are; it must
    // not be taken for a missing file, which is no problem.
    std::filesystem::create_directory(File());  // unreadable as a file
    numbers::DecimalMark = ',';
    EXPECT_NE(ReadRegionalSettings().problem.find(File().string()), std::string::npos);
    EXPECT_EQ(numbers::DecimalMark, ',');
}

// A locale the file names that is not installed gives ".", as before, and
// is told once: not again for each save of the same file, again after
// another locale counted.  The environment's choice is never told.
TEST_F(SettingsFiles, ALocaleTheFileNamesThatIsNotInstalledIsToldOnce) {
    // The steps depend on their order, since what was told is remembered between reads: step 2 is
    // silent because step 1 told the same name, and step 5 tells it again because other locales
    // counted in steps 3 and 4.
    const struct {
        const char* file;  // null: no file
        const char* lcNumeric;
        const char* told;  // "": nothing
    } steps[] = {
        {"LC_NUMERIC=xx_NOWHERE.UTF-8\n", "", "xx_NOWHERE.UTF-8"},
        {"LC_NUMERIC=xx_NOWHERE.UTF-8\n# saved again\n", "", ""},
        {"LANG=yy_ELSEWHERE\n", "", "yy_ELSEWHERE"},
        {"LC_NUMERIC=de_DE.UTF-8\n", "", ""},
        {"LC_NUMERIC=xx_NOWHERE.UTF-8\n", "", "xx_NOWHERE.UTF-8"},
        {nullptr, "zz_FROM_THE_ENVIRONMENT", ""},
        {"# nothing about numbers\n", "zz_FROM_THE_ENVIRONMENT", ""},
    };
    for (const auto& step : steps) {
        std::filesystem::remove(File());
        if (step.file) Write(step.file);
        *step.lcNumeric ? setenv("LC_NUMERIC", step.lcNumeric, 1) : unsetenv("LC_NUMERIC");
        numbers::DecimalMark = '#';
        // Read once and kept, because a second read would count as a repeat and have nothing to
        // tell.
        const RegionalSettingsRead read = ReadRegionalSettings();
        const std::string what = step.file ? step.file : "no file";
        EXPECT_EQ(read.problem, "") << what;
        EXPECT_EQ(read.notInstalled, step.told) << what;
        // The expected mark follows from the file's text alone, which works because no step puts
        // de_DE into the environment.
        EXPECT_EQ(numbers::DecimalMark, std::string(step.file ? step.file : "").find("de_DE") != std::string::npos ? ',' : '.')
            << what;
        if (*step.told) {
            // The count is asserted first because the next line indexes the first element.
            ASSERT_EQ(read.Lines().size(), 1u) << what;
            EXPECT_EQ(read.Lines()[0], "locale.conf names the locale \"" + std::string(step.told) +
                                           "\", which this system lacks (see locale -a): the decimal symbol is \".\"");
        } else {
            EXPECT_TRUE(read.Lines().empty()) << what;
        }
    }
}

// The settings-changed message reads by the same rule, and a bad file then
// leaves the mark the last good one gave.
TEST_F(SettingsFiles, TheSettingsChangedMessageAppliesTheRule) {
    testsupport::AppRig rig;
    // With "C" in the environment, the second step tells the two outcomes apart: a comma means the
    // last good mark was kept, '.' would mean the environment was used.
    setenv("LC_NUMERIC", "C", 1);
    Message changed;
    changed.target = rig.app.Handle();
    changed.code = WM_SETTINGCHANGE;
    const struct {
        const char* file;
        char expected;
    } steps[] = {
        {"LC_NUMERIC=de_DE.UTF-8\n", ','},
        {"LC_NUMERIC=de_DE/../../x\n", ','},
        {"LANG=C\n", '.'},
    };
    for (const auto& step : steps) {
        Write(step.file);
        rig.host.Post(changed);
        // The message is only queued by Post; the mark can be checked once the loop has handled
        // it. Run gives false if the loop never settles.
        ASSERT_TRUE(rig.Run());
        EXPECT_EQ(numbers::DecimalMark, step.expected) << step.file;
    }
}

// The path follows the environment at the time of the call. With XDG_CONFIG_HOME unusable it is
// built from HOME and ".config"; only paths are compared, so that folder need not exist.
TEST_F(SettingsFiles, TheFileIsFoundByTheBaseDirectoryRules) {
    EXPECT_EQ(LocaleConfPath(), File());
    setenv("XDG_CONFIG_HOME", "relative/config", 1);  // not absolute: counts as unset
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(LocaleConfPath(), std::filesystem::path("/home/someone/.config/locale.conf"));
}

}  // namespace
