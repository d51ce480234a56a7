// Arbitrary pasted text: either nothing, or keys that are only digits, at
// most one point and a sign key at the end, which typed after CE fail in no
// step and leave a number in the display.  The first byte picks how numbers
// are written (the mark and the locale's separator).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/CalculatorState.h"
#include "calc/DisplaySink.h"
#include "calc/Keys.h"
#include "calc/PastedNumber.h"
#include "numbers/Conversions.h"
#include "numbers/DecimalMark.h"
#include "numbers/Exception.h"
#include "numbers/FloatingPointSettings.h"

namespace {

class Sink final : public calc::DisplaySink {
public:
    void Show(std::string_view text) override {
        if (text.size() > numbers::DisplayText::kCapacity) std::abort();
    }
};

struct Writing {
    char mark;
    const char* separator;
};
constexpr Writing kWritings[] = {{'.', ""}, {',', "."}, {',', "\u202F"}, {'.', ","}, {',', ""}, {'.', "'"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Writing& w = kWritings[data[0] % (sizeof kWritings / sizeof kWritings[0])];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto keys = calc::KeysOfPastedNumber(text, {w.mark, w.separator});
    if (!keys) return 0;
    if (text.size() > calc::kMaxPastedBytes || keys->empty() || keys->size() > numbers::DisplayText::kCapacity)
        std::abort();
    int points = 0;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const calc::Key k = (*keys)[i];
        const bool digit = static_cast<int>(k) <= static_cast<int>(calc::Key::Digit9);
        if (k == calc::Key::Point) ++points;
        if (k == calc::Key::Sign && i + 1 != keys->size()) std::abort();
        if (!digit && k != calc::Key::Point && k != calc::Key::Sign) std::abort();
    }
    if (points > 1) std::abort();

    numbers::ResetFloatingPointSettings();
    numbers::DecimalMark = w.mark;
    calc::State = calc::CalculatorState{};
    Sink sink;
    try {
        calc::RunKey(calc::Key::ClearEntry, sink);
        for (const calc::Key k : *keys) calc::RunKey(k, sink);
        (void)numbers::ReadNumber(calc::State.Display.View());
    } catch (const numbers::Exception&) {
        std::abort();
    }
    return 0;
}
