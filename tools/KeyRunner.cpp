/*
 * Presses keys in order and writes a line after each press, so the line shows the state the key
 * left behind. The shown text comes from the target, but the trace columns come from the shared
 * calc::State.
 */
#include "tools/KeyRunner.h"

#include <optional>
#include <ostream>
#include <string>

#include "base/Hex.h"
#include "calc/CalculatorState.h"

namespace tools {

namespace {

void PrintLine(const KeyTarget& target, const RunOptions& options, std::ostream& out) {
    out << target.ShownText();
    if (options.trace) {
        const calc::CalculatorState& s = calc::State;
        out << '\t' << s.Display.View() << '\t' << s.PendingOperator << '\t' << s.PointEntered << '\t'
            << base::Hex(s.Accumulator.bytes);
        if (options.showWindowState) out << '\t' << (target.Shown() ? "shown" : "hidden");
    }
    out << '\n';
}

}  // namespace

void RunKey(KeyTarget& target, calc::Key key, const RunOptions& options, std::ostream& out) {
    const std::optional<std::string> error = target.Press(key);
    PrintLine(target, options, out);
    // The error follows the key's normal line, so a failing key gives two lines of output.
    if (error) {
        out << "error: " << *error << '\n';
    }
}

void RunKeys(KeyTarget& target, std::span<const calc::Key> keys, const RunOptions& options, std::ostream& out) {
    for (const calc::Key key : keys) {
        RunKey(target, key, options, out);
    }
}

}  // namespace tools
