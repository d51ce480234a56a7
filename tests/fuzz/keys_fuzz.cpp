// Arbitrary key sequences on the calculator core: no crash, no undefined
// behaviour, and no error escapes a key other than the conversion and
// overflow errors.  The state's invariants hold after every key.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/CalculatorState.h"
#include "calc/DisplaySink.h"
#include "calc/EnterOperation.h"
#include "calc/KeyOperations.h"
#include "numbers/DecimalMark.h"
#include "numbers/Exception.h"
#include "numbers/FloatingPointSettings.h"

namespace {

// Behaves as the window's display control: at most ten characters shown.
class CheckedSink final : public calc::DisplaySink {
public:
    void Show(std::string_view text) override {
        if (text.size() > numbers::DisplayText::kCapacity) {
            std::abort();
        }
        shown_ = text;
    }

private:
    std::string shown_ = "0";
};

void Press(std::uint8_t byte, CheckedSink& sink, calc::CalculatorResult& result) {
    constexpr int kKeys = 20;
    const int key = byte % kKeys;
    if (key < 10) {
        calc::DigitKey(sink, static_cast<char>('0' + key));
        return;
    }
    switch (key) {
        case 10: calc::PointKey(sink); return;
        case 11: calc::BackKey(sink); return;
        case 12: calc::ClearKey(sink); return;
        case 13: calc::ClearEntryKey(sink); return;
        case 14: calc::PlusKey(sink); return;
        case 15: calc::MinusKey(sink); return;
        case 16: calc::TimesKey(sink); return;
        case 17: calc::DivideKey(sink); return;
        case 18: calc::SignKey(sink); return;
        default: static_cast<void>(calc::EnterKey(sink, result, byte >= 128 ? 1 : 0)); return;
    }
}

void CheckInvariants() {
    const calc::CalculatorState& s = calc::State;
    const std::string& op = s.PendingOperator;
    const bool knownOperator = op.empty() || op == "+" || op == "-" || op == "*" || op == "/";
    if (s.Display.Length() > numbers::DisplayText::kCapacity || !knownOperator ||
        (s.PointEntered != 0 && s.PointEntered != 1)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    numbers::ResetFloatingPointSettings();
    // The first byte picks the decimal mark, so both the point key's "." and
    // a comma locale's mark meet the conversions.
    numbers::DecimalMark = (data[0] & 1) != 0 ? ',' : '.';
    calc::State = calc::CalculatorState{};
    CheckedSink sink;
    calc::CalculatorResult result;
    for (std::size_t i = 1; i < size; ++i) {
        try {
            Press(data[i], sink, result);
        } catch (const numbers::EConvertError&) {
            numbers::ResetFloatingPointSettings();
        } catch (const numbers::EOverflow&) {
            numbers::ResetFloatingPointSettings();
        }
        CheckInvariants();
    }
    return 0;
}
