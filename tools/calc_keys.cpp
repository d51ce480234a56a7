// calc-keys: works one calculator window from key names and prints what its
// display shows after each key.  The window is the program's own, on a host
// with no display: each key clicks its button.

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/EchoedText.h"
#include "calc/Keys.h"
#include "calcwindow/CalculatorStartUp.h"
#include "platform/posix/StandardStreams.h"
#include "tools/KeyReader.h"
#include "tools/KeyRunner.h"
#include "tools/WindowCalculator.h"

namespace {

constexpr int kExitWriteFailed = 1;
constexpr int kExitReadFailed = 1;
constexpr int kExitUnknownKey = 2;

constexpr std::string_view kUsage =
    "usage: calc-keys [--trace] [--close-on-enter] [KEY...]\n"
    "Presses the keys on one calculator window (Enter keeps it open) and prints\n"
    "the display after each key.  Without KEY arguments the keys are read from\n"
    "standard input, separated by white space, and each is run as it is read,\n"
    "so it works as a filter.  An unknown key name stops the run with exit\n"
    "code 2: among the arguments before any key runs, on standard input when\n"
    "it is reached (the keys before it have run and printed).  Standard input\n"
    "that cannot be read, or a failed write of the output, gives exit code 1.\n"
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

void ReportUnknownKey(std::string_view name, bool cut = false) {
    std::cerr << "calc-keys: unknown key '" << base::Echoed(name, cut) << "'\n";
}

// Every argument is checked before any key runs, so a typo runs nothing.
std::optional<std::vector<calc::Key>> KeysFromNames(const std::vector<std::string>& names) {
    std::vector<calc::Key> keys;
    for (const std::string& name : names) {
        const std::optional<calc::Key> key = calc::KeyFromName(name);
        if (!key) {
            ReportUnknownKey(name);
            return std::nullopt;
        }
        keys.push_back(*key);
    }
    return keys;
}

// Keys from standard input run as they are read; the output is flushed
// whenever reading would wait, so a filter's reader sees each line as soon
// as its key has run.
int RunStandardInput(tools::KeyTarget& target, const tools::RunOptions& options, bool inputClosed) {
    if (inputClosed) {
        std::cerr << "calc-keys: cannot read standard input: Bad file descriptor\n";
        return kExitReadFailed;
    }
    tools::KeyReader reader(std::cin, &std::cout);
    while (std::cout) {
        const std::optional<tools::KeyToken> token = reader.Next();
        if (!token && !reader.Error().empty()) {
            std::cerr << "calc-keys: cannot read standard input: " << reader.Error() << '\n';
            return kExitReadFailed;
        }
        if (!token) break;
        const std::optional<calc::Key> key = token->cut ? std::nullopt : calc::KeyFromName(token->text);
        if (!key) {
            ReportUnknownKey(token->text, token->cut);
            return kExitUnknownKey;
        }
        tools::RunKey(target, *key, options, std::cout);
    }
    return 0;
}

// Output that could not be written is a failure, not a quiet success.
int CheckOutputWritten(int exitCode, bool outputClosed) {
    std::cout.flush();
    if (std::cout && !outputClosed) return exitCode;
    std::cerr << "calc-keys: cannot write to standard output\n";
    return kExitWriteFailed;
}

}  // namespace

int main(int argc, char** argv) {
    const platform::ClosedStandardStreams closed = platform::KeepStandardStreamsTaken();
    // Standard input gets a buffer of its own, which tells when more is waiting.
    std::ios::sync_with_stdio(false);
    const CommandLine line = ParseCommandLine(argc, argv);
    if (line.help) {
        std::cout << kUsage;
        return CheckOutputWritten(0, closed.output);
    }
    const std::optional<std::vector<calc::Key>> keys = KeysFromNames(line.names);
    if (!keys) {
        return kExitUnknownKey;
    }
    for (const std::string& line : calcwindow::StartUpCalculator()) std::cerr << "calc-keys: " << line << '\n';
    tools::WindowCalculator calculator(line.closeOnEnter ? 1 : 0);
    const tools::RunOptions options{line.trace, line.closeOnEnter};
    if (line.names.empty()) {
        return CheckOutputWritten(RunStandardInput(calculator, options, closed.input), closed.output);
    }
    tools::RunKeys(calculator, *keys, options, std::cout);
    return CheckOutputWritten(0, closed.output);
}
