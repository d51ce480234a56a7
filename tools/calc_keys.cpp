// calc-keys: works one calculator window from key names and prints what its
// display shows after each key.  The window is the program's own, on a host
// with no display: each key clicks its button.

#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/Keys.h"
#include "calcwindow/CalculatorStartUp.h"
#include "tools/KeyRunner.h"
#include "tools/WindowCalculator.h"

namespace {

constexpr int kExitUnknownKey = 2;

constexpr std::string_view kUsage =
    "usage: calc-keys [--trace] [--close-on-enter] [KEY...]\n"
    "Presses the keys on one calculator window (Enter keeps it open) and prints\n"
    "the display after each key.  Without KEY arguments the keys are read from\n"
    "standard input, separated by white space.\n"
    "Keys, in any case: 0-9 . + - * / back c ce sign enter\n"
    "  --trace           also print Display, PendingOperator, PointEntered and\n"
    "                    the Accumulator bytes in hexadecimal, tab-separated\n"
    "  --close-on-enter  closing mode: Enter stores the result and hides the\n"
    "                    window; with --trace a last column says \"shown\" or\n"
    "                    \"hidden\"\n"
    "  --help            print this text\n";

struct CommandLine {
    bool trace = false;
    bool closeOnEnter = false;
    bool help = false;
    std::vector<std::string> names;
};

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--trace") {
            line.trace = true;
        } else if (arg == "--close-on-enter") {
            line.closeOnEnter = true;
        } else if (arg == "--help") {
            line.help = true;
        } else {
            line.names.emplace_back(arg);
        }
    }
    return line;
}

std::vector<std::string> ReadNames(std::istream& in) {
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Every name is checked before any key runs, so a typo runs nothing.
std::optional<std::vector<calc::Key>> KeysFromNames(const std::vector<std::string>& names) {
    std::vector<calc::Key> keys;
    for (const std::string& name : names) {
        const std::optional<calc::Key> key = calc::KeyFromName(name);
        if (!key) {
            std::cerr << "calc-keys: unknown key '" << name << "'\n";
            return std::nullopt;
        }
        keys.push_back(*key);
    }
    return keys;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line = ParseCommandLine(argc, argv);
    if (line.help) {
        std::cout << kUsage;
        return 0;
    }
    if (line.names.empty()) {
        line.names = ReadNames(std::cin);
    }
    const std::optional<std::vector<calc::Key>> keys = KeysFromNames(line.names);
    if (!keys) {
        return kExitUnknownKey;
    }
    if (const std::string problem = calcwindow::StartUpCalculator(); !problem.empty())
        std::cerr << "calc-keys: regional settings not read, the decimal symbol is \".\": " << problem << '\n';
    tools::WindowCalculator calculator(line.closeOnEnter ? 1 : 0);
    tools::RunKeys(calculator, *keys, {line.trace, line.closeOnEnter}, std::cout);
    return 0;
}
