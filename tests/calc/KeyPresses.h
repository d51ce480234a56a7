#pragma once
// Drives the calculator core by key names ("1 2 + 3 enter") for the tests,
// recording every error a key raises instead of stopping at the first.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/CalculatorState.h"
#include "calc/Keys.h"
#include "numbers/DecimalMark.h"
#include "numbers/Exception.h"
#include "numbers/FloatingPointSettings.h"
#include "tests/calc/CoreCalculator.h"

namespace calc_test {

struct KeyRun {
    std::string shown;                // what the display control shows at the end
    std::vector<std::string> errors;  // "<key>: <class>: <message>" for each key that raised
};

inline KeyRun PressKeys(CoreCalculator& calculator, std::string_view keys) {
    KeyRun run;
    std::istringstream names{std::string(keys)};
    for (std::string name; names >> name;) {
        const auto key = calc::KeyFromName(name);
        if (!key) {
            ADD_FAILURE() << "no key named " << name;
            continue;
        }
        try {
            calculator.Press(*key);
        } catch (const numbers::Exception& e) {
            numbers::ResetFloatingPointSettings();
            run.errors.push_back(name + ": " + e.ClassName() + ": " + e.Message());
        }
    }
    run.shown = std::string(calculator.ShownText());
    return run;
}

// Every case starts from the start-up state, including the accumulator that
// start-up itself never sets, with "." as the decimal mark.
class CalculatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        numbers::ResetFloatingPointSettings();
        numbers::DecimalMark = '.';
        calc::State = calc::CalculatorState{};
    }
    void TearDown() override { numbers::DecimalMark = savedMark_; }

    KeyRun Press(std::string_view keys) { return PressKeys(calculator_, keys); }

private:
    char savedMark_ = numbers::DecimalMark;
    CoreCalculator calculator_;
};

}  // namespace calc_test
