// How reading a layout and building, painting and destroying a form grow
// with the number of controls.  Google Benchmark fits the growth: the
// "BigO" rows must say N (or N lgN), never N^2.  Duplicate names were once
// found by comparing each name with every earlier one, and painting a button
// searched every control for the emphasis button.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/layout/FormLayout.h"

namespace {

using namespace platform;

// Long names sharing a prefix make each comparison of two names slow.
std::string LayoutText(int controls) {
    const std::string prefix(100, 'C');
    std::string text = "[form]\nname = \"F\"\nleft = 1\ntop = 2\nclient_width = 30\nclient_height = 40\n";
    for (int i = 0; i < controls; ++i)
        text += "[[control]]\nname = \"" + prefix + std::to_string(i) +
                "\"\nkind = \"label\"\nleft = 0\ntop = 0\nwidth = 1\nheight = 1\n";
    return text;
}

void ReadLayout(benchmark::State& state) {
    const std::string text = LayoutText(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ParseFormLayout(text, "many.toml").controls.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadLayout)->RangeMultiplier(2)->Range(1250, 10000)->Complexity()->Unit(benchmark::kMillisecond);

class ManyButtons final : public Form {
public:
    ManyButtons(Component& owner, const FormLayout& layout) : Form(owner) {
        RegisterHandler("Click", NotifyEvent([](Component*) {}));
        Load(layout);
    }
};

// No button takes the focus, so each painted button looks for the emphasis.
void BuildPaintAndDestroy(benchmark::State& state) {
    FormLayout layout;
    layout.source = "many.toml";
    layout.name = "Many";
    layout.clientSize = {200, 100};
    layout.font = {"DejaVu Sans", 13, false, {0, 0, 0}};
    for (int i = 0; i < state.range(0); ++i) {
        ControlLayout c;
        c.name = "Button" + std::to_string(i);
        c.kind = ControlKind::Button;
        c.bounds = {0, 0, 4, 4};
        c.onClick = "Click";
        layout.controls.push_back(c);
    }
    HeadlessHost host;
    for (auto _ : state) {
        Application app(host);
        ManyButtons& form = app.CreateForm<ManyButtons>(layout);
        form.Show();
        form.PaintPending();
        form.Destroy();
        app.ProcessMessages(10);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BuildPaintAndDestroy)->RangeMultiplier(2)->Range(5000, 40000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
