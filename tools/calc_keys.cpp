// calc-keys: works one calculator in staying mode from key names and prints
// what its display shows after each key.

#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/CalculatorState.h"
#include "numbers/DecimalMark.h"
#include "numbers/FloatingPointSettings.h"
#include "tools/CoreCalculator.h"
#include "tools/KeyNames.h"
#include "tools/KeyRunner.h"

namespace {

constexpr int kExitUnknownKey = 2;

constexpr std::string_view kUsage =
    "usage: calc-keys [--trace] [KEY...]\n"
    "Presses the keys on one calculator (Enter keeps it open) and prints the\n"
    "display after each key.  Without KEY arguments the keys are read from\n"
    "standard input, separated by white space.\n"
    "Keys, in any case: 0-9 . + - * / back c ce sign enter\n"
    "  --trace  also print Display, PendingOperator, PointEntered and the\n"
    "           Accumulator bytes in hexadecimal, tab-separated\n"
    "  --help   print this text\n";

struct CommandLine {
    bool trace = false;
    bool help = false;
    std::vector<std::string> names;
};

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--trace") {
            line.trace = true;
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
std::optional<std::vector<tools::Key>> KeysFromNames(const std::vector<std::string>& names) {
    std::vector<tools::Key> keys;
    for (const std::string& name : names) {
        const std::optional<tools::Key> key = tools::KeyFromName(name);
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
    const std::optional<std::vector<tools::Key>> keys = KeysFromNames(line.names);
    if (!keys) {
        return kExitUnknownKey;
    }
    numbers::ResetFloatingPointSettings();
    numbers::ReadDecimalMarkFromSettings();
    calc::InitCalculatorState();
    tools::CoreCalculator calculator;
    tools::RunKeys(calculator, *keys, line.trace, std::cout);
    return 0;
}
