// How long opening Member Change and Enter Name takes: the Menu's files read from the sample disc and parsed, the
// module built and its first frame run, within 30 ms; and what a frame of each costs once its screen is up, within
// 0.3 ms and allocating nothing.
#include "AllocationCount.h"
#include "Support/SampleDiscs.h"
#include "kernel/pad/Pad.h"
#include "kernel/state/GameState.h"
#include "menu/files/MenuLoader.h"
#include "menumodules/members/MemberChangeModule.h"
#include "menumodules/naming/EnterNameModule.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

constexpr double kOpeningBudgetMicroseconds = 30'000;
constexpr double kFrameBudgetMicroseconds = 300;

/// The sample's party of three, and a fourth friend on the bench.
struct ModuleBench {
    ModuleBench()
    {
        game.setParty({0, 1, 2});
        game.setJoinedCharacters(0xF);
        game.setAvailableCharacters(0xF);
    }

    MenuServices services(const MenuFiles& files)
    {
        return {.menuFiles = &files, .gameState = &game, .randomSeed = &seed, .pad = &pad};
    }

    sample::OpenedDisc disc = test::openSampleDisc();
    Pad pad;
    GameState game;
    u32 seed = 1;
};

template <typename Module>
void opening(benchmark::State& measure, u8 mode)
{
    ModuleBench bench;
    for (auto _ : measure) {
        Result<MenuFiles> files = loadMenuFiles(bench.disc.image, bench.disc.index, bench.disc.executable);
        if (files.failed())
            return measure.SkipWithError(files.error().c_str());
        Module module(bench.services(*files), {.mode = mode});
        MenuScreen top = module.start();
        top.resume();
        benchmark::DoNotOptimize(module.frameOutput.primitives.data());
    }
    measure.counters["budget_us"] = kOpeningBudgetMicroseconds;
}

/// Frames of a module whose screen has come up and waits for the player.
template <typename Module>
void frames(benchmark::State& measure, u8 mode, bool (*up)(const Module&))
{
    ModuleBench bench;
    Result<MenuFiles> files = loadMenuFiles(bench.disc.image, bench.disc.index, bench.disc.executable);
    if (files.failed())
        return measure.SkipWithError(files.error().c_str());
    Module module(bench.services(*files), {.mode = mode});
    MenuScreen top = module.start();
    top.resume();
    for (s32 frame = 0; frame < 120 && !up(module); ++frame)
        module.resumeHandle.resume();
    if (!up(module))
        return measure.SkipWithError("the screen does not come up");
    size_t allocations = 0;
    for (auto _ : measure) {
        const size_t before = bench::allocations;
        module.resumeHandle.resume();
        allocations += bench::allocations - before;
        benchmark::DoNotOptimize(module.frameOutput.primitives.data());
    }
    measure.counters["primitives"] = static_cast<double>(module.frameOutput.primitives.size());
    measure.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    measure.counters["budget_us"] = kFrameBudgetMicroseconds;
}

void openingMemberChange(benchmark::State& measure)
{
    opening<MemberChangeModule>(measure, 1);
}

void memberChangeFrame(benchmark::State& measure)
{
    frames<MemberChangeModule>(measure, 1, [](const MemberChangeModule& module) {
        return module.panelsReady != 0 && module.benchPanels[0].shown != 0;
    });
}

void openingEnterName(benchmark::State& measure)
{
    opening<EnterNameModule>(measure, 3);
}

void enterNameFrame(benchmark::State& measure)
{
    frames<EnterNameModule>(measure, 3, [](const EnterNameModule& module) { return module.entryShown != 0; });
}

BENCHMARK(openingMemberChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(memberChangeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(openingEnterName)->Unit(benchmark::kMicrosecond);
BENCHMARK(enterNameFrame)->Unit(benchmark::kMicrosecond);

} // namespace
