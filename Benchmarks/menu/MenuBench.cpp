// How long opening the Menu takes: every file read from the sample disc and parsed, as each opening does. The
// budget is 50 ms, so that the Menu stands up within three frames of the button.
#include "Support/SampleDiscs.h"
#include "menu/files/MenuLoader.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

constexpr double kOpeningBudgetMicroseconds = 50'000;

void loadMenuFilesFromTheSampleDisc(benchmark::State& measure)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    for (auto _ : measure) {
        Result<MenuFiles> files = loadMenuFiles(disc.image, disc.index, disc.executable);
        if (files.failed())
            return measure.SkipWithError(files.error().c_str());
        benchmark::DoNotOptimize(files->sheet.frameCount());
    }
    measure.counters["budget_us"] = kOpeningBudgetMicroseconds;
}

BENCHMARK(loadMenuFilesFromTheSampleDisc)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
