// How long opening the Shop takes: the Menu's files read from the sample disc and parsed, the module built and its
// first frame run, within 30 ms; and what a frame of its buy screen costs with the stock, the faces, the money and
// the description on screen, within 0.3 ms and allocating nothing.
#include "AllocationCount.h"
#include "Support/SampleDiscs.h"
#include "kernel/pad/Pad.h"
#include "kernel/state/GameState.h"
#include "menu/files/MenuLoader.h"
#include "menumodules/shop/ShopModule.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

constexpr double kOpeningBudgetMicroseconds = 30'000;
constexpr double kFrameBudgetMicroseconds = 300;

/// The sample's party with some money, at the village shop.
struct ShopBench {
    ShopBench()
    {
        game.setParty({0, 1, 2});
        game.setJoinedCharacters(0x7);
        game.setAvailableCharacters(0x7);
        game.setMoney(1234);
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

void openingTheShop(benchmark::State& measure)
{
    ShopBench bench;
    for (auto _ : measure) {
        Result<MenuFiles> files = loadMenuFiles(bench.disc.image, bench.disc.index, bench.disc.executable);
        if (files.failed())
            return measure.SkipWithError(files.error().c_str());
        ShopModule shop(bench.services(*files), {.mode = 4});
        MenuScreen top = shop.start();
        top.resume();
        benchmark::DoNotOptimize(shop.frameOutput.primitives.data());
    }
    measure.counters["budget_us"] = kOpeningBudgetMicroseconds;
}

BENCHMARK(openingTheShop)->Unit(benchmark::kMicrosecond);

void buyScreenFrame(benchmark::State& measure)
{
    ShopBench bench;
    Result<MenuFiles> files = loadMenuFiles(bench.disc.image, bench.disc.index, bench.disc.executable);
    if (files.failed())
        return measure.SkipWithError(files.error().c_str());
    ShopModule shop(bench.services(*files), {.mode = 4});
    shop.loadPartyPortraits();
    shop.setUpLayout();
    shop.initFadeOverlay();
    shop.windowsOn = 1;
    MenuScreen top = shop.runBuyScreen();
    top.resume();
    // The reveal of the faces and the transition in.
    for (s32 frame = 0; frame < 60; ++frame)
        shop.resumeHandle.resume();
    if (!shop.listPointer.shown || !shop.moneyShown)
        return measure.SkipWithError("the buy screen does not come up");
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

BENCHMARK(buyScreenFrame)->Unit(benchmark::kMicrosecond);

} // namespace
