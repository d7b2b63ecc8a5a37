// The whole sample story, from the boot to the ending and on into New Game+, played on the stepped clock without a
// window. The budgets: at least 50 times faster than the game's own time, 400 MB resident at most, and no growth
// from the first play-through to the second.
#include "Playthrough/Harness/WholeStory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

using corvath::test::Playthrough;

double residentMegabytes()
{
    double totalPages = 0, residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

/// The most the process has held resident since it started, as the kernel counts it: a peak between two
/// checkpoints is not missed.
double peakResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            return std::stod(line.substr(6)) * 1024 / 1e6;
    }
    return 0;
}

/// The game's seconds that one play took.
double playOnce()
{
    Playthrough game({.discs = {1, 2}, .window = false});
    const auto nothingToLookAt = [](std::string_view, std::span<const std::int16_t>) {};
    if (const testing::AssertionResult played = corvath::test::playTheWholeStory(game, nothingToLookAt); !played)
        std::cerr << "The story stops: " << played.message() << '\n';
    return game.clock.now();
}

void wholeStory(benchmark::State& state)
{
    double gameSeconds = 0, realSeconds = 0, afterFirst = 0, afterSecond = 0;
    for (auto _ : state) {
        for (int play = 0; play < 2; ++play) {
            const auto started = std::chrono::steady_clock::now();
            const double played = playOnce();
            realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            gameSeconds += played;
            (play == 0 ? afterFirst : afterSecond) = residentMegabytes();
        }
    }
    state.counters["game_s"] = gameSeconds / 2;
    state.counters["speed_x"] = gameSeconds / realSeconds;
    state.counters["budget_speed_x"] = 50;
    state.counters["resident_mb"] = peakResidentMegabytes();
    state.counters["budget_mb"] = 400;
    state.counters["growth_mb"] = afterSecond - afterFirst;
}

BENCHMARK(wholeStory)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
