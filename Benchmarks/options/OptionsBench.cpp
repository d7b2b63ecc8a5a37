// What the settings pages cost in the frame where the player changes a value: the change and the rebuild of all of
// the page's rows, within the 0.3 ms of a page's frame. Custom Fixes, with its 74 rows, is the longest page; Display
// has the most kinds of row.
#include "options/pages/OptionPages.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

constexpr double kFrameBudgetMicroseconds = 300;

void changeAndRebuild(benchmark::State& measure, OptionPageKind kind, s32 row)
{
    OptionsState state;
    state.displayChoices = {
        .windowSizes = {{1280, 720}, {1920, 1080}}, .defaultSize = {1280, 720}, .offersFullScreen = true};
    const OptionPageContext context = state.pageContext();
    s32 direction = 1;
    for (auto _ : measure) {
        changeOptionPageRow(kind, row, direction, state.settings, state.customFixesChosen, context);
        direction = -direction;
        state.rows.clear();
        const s32 count = optionPageRowCount(kind, context);
        for (s32 n = 0; n < count; ++n)
            state.rows.push_back(buildOptionPageRow(kind, n, state.settings, state.customFixesChosen, context));
        benchmark::DoNotOptimize(state.rows.data());
    }
    measure.counters["budget_us"] = kFrameBudgetMicroseconds;
}

void changeACustomFix(benchmark::State& measure)
{
    changeAndRebuild(measure, OptionPageKind::CustomFixes, 1);
}

void changeTheResolution(benchmark::State& measure)
{
    changeAndRebuild(measure, OptionPageKind::Display, 1);
}

BENCHMARK(changeACustomFix)->Unit(benchmark::kMicrosecond);
BENCHMARK(changeTheResolution)->Unit(benchmark::kMicrosecond);

} // namespace

// The Options' benchmarks share this one executable.
BENCHMARK_MAIN();
