#include "tools/KeyRunner.h"

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "calc/CalculatorState.h"
#include "numbers/Exception.h"
#include "numbers/FloatingPointSettings.h"

namespace tools {

namespace {

std::string Hex(const numbers::Real6& r) {
    std::string text;
    for (const std::uint8_t byte : r.bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(byte));
        text += digits;
    }
    return text;
}

void PrintLine(const KeyTarget& target, bool trace, std::ostream& out) {
    out << target.ShownText();
    if (trace) {
        const calc::CalculatorState& s = calc::State;
        out << '\t' << s.Display.View() << '\t' << s.PendingOperator << '\t' << s.PointEntered << '\t'
            << Hex(s.Accumulator);
    }
    out << '\n';
}

// The error box shows the message with a "." added, whatever it ends in.
std::optional<std::string> PressReportingErrors(KeyTarget& target, Key key) {
    try {
        target.Press(key);
        return std::nullopt;
    } catch (const numbers::Exception& e) {
        numbers::ResetFloatingPointSettings();
        return e.Message() + ".";
    }
}

}  // namespace

void RunKey(KeyTarget& target, Key key, bool trace, std::ostream& out) {
    const std::optional<std::string> error = PressReportingErrors(target, key);
    PrintLine(target, trace, out);
    if (error) {
        out << "error: " << *error << '\n';
    }
}

void RunKeys(KeyTarget& target, std::span<const Key> keys, bool trace, std::ostream& out) {
    for (const Key key : keys) {
        RunKey(target, key, trace, out);
    }
}

}  // namespace tools
