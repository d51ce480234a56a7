// The program's own part of a key press in a calculator: the key posted as
// the keyboard sends it, the message loop's stages, the calculator's
// operation and the repaint of the display, on the headless host at the
// 1024 x 768 screen bench/compare.sh measures on (no server, no put).  The
// X11 host adds its event reading and the put to this; bench/compare.sh
// measures the whole from outside.

#include <benchmark/benchmark.h>

#include "calcwindow/TCalculator.h"
#include "platform/forms/Application.h"
#include "platform/hostapi/Message.h"
#include "platform/host/headless/HeadlessHost.h"

namespace {

using namespace platform;

void KeyToDisplay(benchmark::State& state) {
    HeadlessHost host;
    host.SetScreen({1024, 768, 96});
    host.SetFrame({1, 20, 1, 1});
    Application app(host);
    auto& calculator = app.CreateForm<calcwindow::TCalculator>();
    calculator.Show();
    app.ProcessMessages(1000);
    int typed = 0;
    for (auto _ : state) {
        // Eight digits, then eight Backspaces, as compare.sh types them.
        if ((typed++ / 8) % 2 == 0)
            host.TypeChar('1' + char(typed % 8), 0, calculator.Handle());
        else
            host.PressKey(VK_BACK, 0, 0, calculator.Handle());
        app.ProcessMessages(1000);
    }
}
BENCHMARK(KeyToDisplay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
