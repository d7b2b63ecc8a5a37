// How long opening the gear shop takes: the Menu's files read from the sample disc and parsed, the module built, the
// guardian's model files read and its first frame run, within 30 ms; and what a frame of its top list costs with the
// guardian shown and animating, its stat panel and the list on screen, within 0.3 ms and allocating nothing.
#include "Allocations.h"
#include "Support/SampleDiscs.h"
#include "kernel/pad/Pad.h"
#include "kernel/state/GameState.h"
#include "menu/files/MenuLoader.h"
#include "menumodules/gearshop/GearShopModule.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

constexpr double kOpeningBudgetMicroseconds = 30'000;
constexpr double kFrameBudgetMicroseconds = 300;
constexpr MenuRequest kGearShopRequest{.mode = 5};

/// Wren with the guardian, at the smith's.
struct GearShopBench {
    GearShopBench()
    {
        game.setParty({0, 1, 2});
        game.setJoinedCharacters(0x7);
        game.setAvailableCharacters(0x7);
        game.setGearOfCharacter(0, 0);
        game.setMoney(1234);
    }

    MenuServices services(const MenuFiles& files)
    {
        return {.disc = &disc.image,
                .fileIndex = &disc.index,
                .menuFiles = &files,
                .gameState = &game,
                .randomSeed = &seed,
                .pad = &pad};
    }

    sample::OpenedDisc disc = test::openSampleDisc();
    Pad pad;
    GameState game;
    u32 seed = 1;
};

void openingTheGearShop(benchmark::State& measure)
{
    GearShopBench bench;
    for (auto _ : measure) {
        Result<MenuFiles> files = loadMenuFiles(bench.disc.image, bench.disc.index, bench.disc.executable);
        if (files.failed())
            return measure.SkipWithError(files.error().c_str());
        GearShopModule shop(bench.services(*files), kGearShopRequest);
        MenuScreen top = shop.start();
        top.resume();
        if (shop.failed)
            return measure.SkipWithError(shop.errorText.c_str());
        benchmark::DoNotOptimize(shop.frameOutput.primitives.data());
    }
    measure.counters["budget_us"] = kOpeningBudgetMicroseconds;
}

BENCHMARK(openingTheGearShop)->Unit(benchmark::kMicrosecond);

void gearShopTopFrame(benchmark::State& measure)
{
    GearShopBench bench;
    Result<MenuFiles> files = loadMenuFiles(bench.disc.image, bench.disc.index, bench.disc.executable);
    if (files.failed())
        return measure.SkipWithError(files.error().c_str());
    GearShopModule shop(bench.services(*files), kGearShopRequest);
    MenuScreen top = shop.start();
    top.resume();
    // The top list's reveal.
    for (s32 frame = 0; frame < 30; ++frame)
        shop.resumeHandle.resume();
    if (shop.failed)
        return measure.SkipWithError(shop.errorText.c_str());
    if (!shop.gearShown || !shop.panelShown || shop.lastTopCursor != shop.topCursor)
        return measure.SkipWithError("the gear shop's top list does not come up");
    size_t allocations = 0;
    for (auto _ : measure) {
        const size_t before = bench::allocations;
        shop.resumeHandle.resume();
        allocations += bench::allocations - before;
        benchmark::DoNotOptimize(shop.frameOutput.primitives.data());
    }
    measure.counters["primitives"] = static_cast<double>(shop.frameOutput.primitives.size());
    measure.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    measure.counters["budget_us"] = kFrameBudgetMicroseconds;
}

BENCHMARK(gearShopTopFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// The Menu modules' benchmarks share this one executable.
BENCHMARK_MAIN();
