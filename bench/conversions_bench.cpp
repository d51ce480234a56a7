// Our number conversions against the C library's on the same values:
// WriteNumber against snprintf("%.15Lg") and ReadNumber against strtold.
// The values are what a calculator session produces: typed display texts,
// and results rounded to Real6.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "numbers/Conversions.h"
#include "numbers/Real6.h"

namespace {

using namespace numbers;

const std::vector<std::string>& DisplayTexts() {
    static const std::vector<std::string> texts = {
        "0",          "7",          "12",         "0.1",        "0.2",        "3.5",        "12345.678",  "99999999",
        "9999999999", "1000000000", "0.30000000", "0.66666666", "-0.1000000", "-123.45600", "-1E17",      "-1E179",
        ".0000111",   "-1.11E-5",   "3.14159265", "2.5",        "100000000",  "-150000000", "12346.6780", "0.00099999",
    };
    return texts;
}

// Results the way the calculator makes them: each text rounded to Real6,
// and some products and quotients of them.
const std::vector<Extended>& Real6Results() {
    // The lambda runs once, on the first call. Both writing benchmarks call this before their
    // timed loop, so neither measures the building.
    static const std::vector<Extended> values = [] {
        std::vector<Extended> v;
        const auto& texts = DisplayTexts();
        for (const auto& t : texts) {
            const Extended x = ReadNumber(t);
            // Of the texts only -1E179 falls outside these bounds and is left out; -1E17 stays,
            // which leaves 23 values.
            if (x.Value() > -1e30L && x.Value() < 1e30L) v.push_back(ExtendReal6(RoundToReal6(x)));
        }
        // Taken before the loop because the loop appends to v: only the rounded texts serve as
        // operands, and the loop comes to an end.
        const std::size_t n = v.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The index wraps round: with n = 23, i = 18 divides by v[0], which comes from "0", so
            // that quotient is skipped while the product below is still added.
            if (v[(i + 5) % n].Value() != 0.0L) v.push_back(ExtendReal6(RoundToReal6(v[i] / v[(i + 5) % n])));
            v.push_back(ExtendReal6(RoundToReal6(v[i] * v[(i + 3) % n])));
        }
        return v;
    }();
    return values;
}

void BM_WriteNumber(benchmark::State& state) {
    const auto& values = Real6Results();
    for (auto _ : state)
        for (const Extended& x : values) benchmark::DoNotOptimize(WriteNumber(x));
    // One iteration converts the whole list, so multiplying by its size makes the reported rate
    // count single numbers.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_WriteNumber);

void BM_SnprintfLg(benchmark::State& state) {
    const auto& values = Real6Results();
    char buf[64];
    for (auto _ : state)
        for (const Extended& x : values) {
            // A sign, 15 digits, a point and an exponent such as e-4932 stay well below 64 bytes,
            // so nothing is cut off.
            std::snprintf(buf, sizeof buf, "%.15Lg", x.Value());
            benchmark::DoNotOptimize(std::string(buf));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_SnprintfLg);

void BM_ReadNumber(benchmark::State& state) {
    const auto& texts = DisplayTexts();
    for (auto _ : state)
        for (const std::string& t : texts) benchmark::DoNotOptimize(ReadNumber(t));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_ReadNumber);

void BM_Strtold(benchmark::State& state) {
    const auto& texts = DisplayTexts();
    // strtold needs the terminating zero that c_str() supplies; the null pointer means that where
    // parsing stopped is not reported.
    for (auto _ : state)
        for (const std::string& t : texts) benchmark::DoNotOptimize(std::strtold(t.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_Strtold);

}  // namespace

BENCHMARK_MAIN();
