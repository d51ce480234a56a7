// The time of one operator key that evaluates: "12" entered with "+"
// pending on an accumulator of 3, then "*" (read, add, round, write, read).

#include <benchmark/benchmark.h>

#include <string_view>

#include "calc/CalculatorState.h"
#include "calc/DisplaySink.h"
#include "calc/KeyOperations.h"
#include "numbers/FloatingPointSettings.h"
#include "numbers/Real6.h"

namespace {

class NullSink final : public calc::DisplaySink {
public:
    void Show(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
};

void OperatorKeyEvaluates(benchmark::State& state) {
    numbers::ResetFloatingPointSettings();
    NullSink sink;
    const calc::CalculatorState start{
        .Display = numbers::DisplayText("12"),
        .Accumulator = numbers::RoundToReal6(numbers::Extended(3.0L)),
        .PendingOperator = "+",
    };
    for (auto _ : state) {
        calc::State = start;
        calc::TimesKey(sink);
        benchmark::DoNotOptimize(calc::State.Accumulator);
    }
}
BENCHMARK(OperatorKeyEvaluates);

}  // namespace

BENCHMARK_MAIN();
