// The whole application on the sample game, drawn in software at 1280 x 720. The budgets are one second from the start
// to the first picture, 400 MB resident, and no growth over ten minutes of frames.
#include "Playthrough/Harness/Playthrough.h"

#include <benchmark/benchmark.h>

#include <fstream>

#include <unistd.h>

namespace {

using corvath::test::Playthrough;

constexpr platform::Size kWindowSize{1280, 720};

double residentMegabytes()
{
    double totalPages = 0, residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

void firstPicture(benchmark::State& state)
{
    // A first start has no compiled shaders to reuse.
    const corvath::test::ScopedVariable noShaderCache("MESA_SHADER_CACHE_DISABLE", "true");
    Playthrough game({.windowSize = kWindowSize});
    for (auto _ : state) {
        game.start();
        while (game.runner().bootNotice()->count == 0)
            game.runFrames(1);
        benchmark::DoNotOptimize(game.picture());
    }
    state.counters["budget_ms"] = 1000;
}

/// Through the opening and on, for `range(0)` seconds of the game's time. The first fifth is for settling.
void longRun(benchmark::State& state)
{
    Playthrough game({.windowSize = kWindowSize});
    game.start();
    double settled = 0, most = 0;
    for (auto _ : state) {
        for (int second = 0; second < state.range(0); ++second) {
            game.runSeconds(1);
            game.audio.take();
            most = std::max(most, residentMegabytes());
            if (second == state.range(0) / 5)
                settled = residentMegabytes();
        }
    }
    state.counters["resident_mb"] = most;
    state.counters["budget_mb"] = 400;
    state.counters["growth_mb"] = residentMegabytes() - settled;
}

BENCHMARK(firstPicture)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(longRun)->Arg(600)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
