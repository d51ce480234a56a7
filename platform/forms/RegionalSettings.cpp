/*
 * Settles the decimal symbol that the numbers code shares as a global. On Windows the user's
 * symbols are copied straight in; elsewhere locale.conf is parsed, weighed against the environment
 * to give one locale name, and that locale is asked for its mark. A read that fails returns before
 * the globals are touched, so the earlier symbol stays. The returned value carries only what there
 * is to tell, which Lines() turns into text.
 */
#include "platform/forms/RegionalSettings.h"

#include "base/EchoedText.h"
#include "base/Environment.h"
#include "base/TrimBlanks.h"
#include "numbers/DecimalMark.h"
#include "base/BoundedFile.h"
#include "platform/posix/LocaleConfPath.h"
#ifdef _WIN32
#include "platform/windows/UserNumberSymbols.h"
#endif

namespace platform {

namespace {

// A locale.conf holds a handful of short lines.
constexpr std::size_t kMaxLocaleConfBytes = 64 * 1024;
constexpr std::size_t kMaxLocaleNameLength = 255;

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

LocaleEnvironment LocaleEnvironment::Current() {
    return {base::EnvironmentValue("LC_ALL"), base::EnvironmentValue("LC_NUMERIC"), base::EnvironmentValue("LANG")};
}

// LC_ALL beats everything, but the file comes before the environment's other two: LANG=de_DE.UTF-8
// in the file wins over LC_NUMERIC=en_US.UTF-8 in the environment. An empty value counts as unset.
std::string NumericLocaleName(const LocaleEnvironment& env, const std::optional<LocaleConf>& conf) {
    if (!env.lcAll.empty()) return env.lcAll;
    if (conf && !conf->lcNumeric.empty()) return conf->lcNumeric;
    if (conf && !conf->lang.empty()) return conf->lang;
    if (!env.lcNumeric.empty()) return env.lcNumeric;
    if (!env.lang.empty()) return env.lang;
    return "C";
}

// Accepts names such as "de_DE.UTF-8" or "sr_RS@latin"; a slash, a blank or a leading dot is
// refused.
bool IsLocaleName(std::string_view value) {
    if (value.empty() || value.size() > kMaxLocaleNameLength || !IsAsciiAlnum(value.front())) return false;
    for (char c : value)
        if (!IsAsciiAlnum(c) && c != '_' && c != '.' && c != '@' && c != '-') return false;
    return true;
}

// One bad value for either key rejects the whole file, with its line number in `problem`.
// Comments, other keys and lines without "=" are passed over. A later assignment replaces an
// earlier one, even with an empty value.
std::optional<LocaleConf> ParseLocaleConf(std::string_view text, std::string& problem) {
    LocaleConf conf;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = base::TrimBlanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = base::TrimBlanks(line.substr(0, eq));
        std::string_view value = base::TrimBlanks(line.substr(eq + 1));
        std::string* target = key == "LC_NUMERIC" ? &conf.lcNumeric : key == "LANG" ? &conf.lang : nullptr;
        if (!target) continue;
        // The size test keeps a lone quote from matching itself, which would make size() - 2 wrap
        // around; it stays in the value and fails the name check.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (!value.empty() && !IsLocaleName(value)) {
            problem = "line " + std::to_string(lineNumber) + ": " + std::string(key) + " '" + base::Echoed(value) +
                      "' is not a locale name";
            return std::nullopt;
        }
        *target = std::string(value);
    }
    return conf;
}

std::vector<std::string> RegionalSettingsRead::Lines() const {
    std::vector<std::string> lines;
    if (!problem.empty())
        lines.push_back(std::string("regional settings not read, the decimal symbol stays \"") + numbers::DecimalMark +
                        "\": " + problem);
    if (!notInstalled.empty())
        lines.push_back("locale.conf names the locale \"" + base::Echoed(notInstalled) +
                        "\", which this system lacks (see locale -a): the decimal symbol is \".\"");
    return lines;
}

#ifdef _WIN32
// Windows keeps the symbols themselves, not a locale name: the user's own,
// as Control Panel set them.
RegionalSettingsRead ReadRegionalSettings() {
    const windows::NumberSymbols symbols = windows::UserNumberSymbols();
    // Leaves before either global is assigned, so the mark and the separator change together or
    // not at all.
    if (symbols.decimal.empty()) return {"the user's regional settings give no decimal symbol", {}};
    numbers::DecimalMark = numbers::DecimalMarkFromSymbol(symbols.decimal);
    numbers::DigitGroupSeparator = symbols.thousands;
    return {};
}
#else
RegionalSettingsRead ReadRegionalSettings() {
    // The name last told of, so that each save of the same file is not
    // another line.
    static std::string told;
    // Stays without a value when there is no path or no file, which is no error: the environment
    // alone then decides.
    std::optional<LocaleConf> conf;
    const std::filesystem::path file = LocaleConfPath();
    if (!file.empty()) {
        const base::BoundedFile read = base::ReadBoundedFile(file, kMaxLocaleConfBytes);
        switch (read.status) {
            case base::FileStatus::Missing: break;
            case base::FileStatus::NotRegular:
            case base::FileStatus::Failed:
            case base::FileStatus::TooLarge: return {read.error, {}};
            case base::FileStatus::Read: {
                std::string problem;
                conf = ParseLocaleConf(
                    std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()), problem);
                if (!conf) return {file.string() + ", " + problem, {}};
                break;
            }
        }
    }
    const LocaleEnvironment env = LocaleEnvironment::Current();
    const std::string name = NumericLocaleName(env, conf);
    const bool installed = numbers::ReadDecimalMarkOfLocale(name.c_str());
    // Only the file's choice is told: it is the user's own setting, where
    // the environment's may be a copy of another machine's.
    const bool fromFile = env.lcAll.empty() && conf && (!conf->lcNumeric.empty() || !conf->lang.empty());
    RegionalSettingsRead result;
    // Forgetting the name here lets it be reported afresh: a missing locale is told once, stays
    // silent on repeated reads, and is told again if an installed one was chosen in between.
    if (installed || !fromFile) {
        told.clear();
    } else if (name != told) {
        told = name;
        result.notInstalled = name;
    }
    return result;
}

#endif

}  // namespace platform
