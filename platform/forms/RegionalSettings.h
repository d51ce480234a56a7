#pragma once
// The regional settings that matter here (the decimal symbol) as a Linux
// user sets them: the environment, and the per-user locale.conf of systemd's
// format in $XDG_CONFIG_HOME (default ~/.config), which a running program
// can see change.  One rule at start-up and on every change:
//
//   1. LC_ALL in the environment, when set and not empty (an override the
//      user gave this one run);
//   2. otherwise LC_NUMERIC from locale.conf, then LANG from locale.conf
//      (the file is the user's setting; the environment only a copy of it
//      taken at log-in, so an edited file wins);
//   3. otherwise LC_NUMERIC, then LANG from the environment;
//   4. otherwise "C".
//
// A name from the file is only ever a locale name (newlocale), never a
// path: a value with anything but letters, digits and "_ . @ -", or not
// starting with a letter or digit, is refused.  An unreadable file, one over
// 64 KiB or a refused value keeps the decimal symbol as it was and is
// reported (main() says it at start-up, the loop on standard error on a
// change); a missing file is no error, the environment decides.  A locale
// the file names that is not installed gives ".", as any unknown locale
// does, and is worth telling.  The windowing hosts watch the file
// (FileChangeWatcher.h) and announce each burst of changes as
// WM_SETTINGCHANGE, on which the loop reads it again.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/LocaleConfPath.h"

namespace platform {

// The environment's locale variables; empty means unset.
struct LocaleEnvironment {
    std::string lcAll;
    std::string lcNumeric;
    std::string lang;
    static LocaleEnvironment Current();
};

// What locale.conf says about numbers; empty means not given.
struct LocaleConf {
    std::string lcNumeric;
    std::string lang;
};

// The rule above; `conf` is none when there is no file.
std::string NumericLocaleName(const LocaleEnvironment& env, const std::optional<LocaleConf>& conf);

// Whether a value may be used as a locale name.
bool IsLocaleName(std::string_view value);

// Parses the file's text: KEY=VALUE lines, blanks and comments ("#", ";"),
// optional quotes around the value, the last assignment winning.  A refused
// value of LC_NUMERIC or LANG sets `problem` and gives none.
std::optional<LocaleConf> ParseLocaleConf(std::string_view text, std::string& problem);

struct RegionalSettingsRead {
    // What was wrong with the file (DecimalMark then unchanged), or "".
    std::string problem;
    // The locale the file names when it is not installed (DecimalMark then
    // "."): given once, not again for the same name until another has
    // counted in between; "" otherwise.
    std::string notInstalled;
    // What to tell the user, a line each, without the program's name.
    std::vector<std::string> Lines() const;
};

// Sets numbers::DecimalMark by the rule.
RegionalSettingsRead ReadRegionalSettings();

}  // namespace platform
