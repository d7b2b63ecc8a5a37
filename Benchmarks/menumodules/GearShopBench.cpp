// How long opening the gear shop takes: the Menu's files read from the sample disc and parsed, the module built, the
// guardian's model files read and its first frame run, within 30 ms; and what a frame of its top list costs with the
// guardian shown and animating, its stat panel and the list on screen, within 0.3 ms and allocating nothing.
#include "Allocations.h"
#include "SampleMenu.h"
#include "menu/modules/gearshop/GearShopModule.h"

namespace {

using namespace corvath;
using namespace bench;

constexpr double kOpeningBudgetMicroseconds = 30'000;
constexpr MenuRequest kGearShopRequest{.mode = 5};

/// Wren with the guardian, at the smith's.
struct GearShopBench : SampleMenu {
    GearShopBench()
    {
        game.setGearOfCharacter(0, 0);
        game.setMoney(1234);
    }
};

void openingTheGearShop(benchmark::State& measure)
{
    GearShopBench bench;
    measureOpening<GearShopModule>(measure, bench, kGearShopRequest, kOpeningBudgetMicroseconds);
}

BENCHMARK(openingTheGearShop)->Unit(benchmark::kMicrosecond);

void gearShopTopFrame(benchmark::State& measure)
{
    GearShopBench bench;
    if (!bench.ready(measure))
        return;
    GearShopModule shop(bench.services(), kGearShopRequest);
    MenuScreen top = shop.start();
    top.resume();
    // The top list's reveal.
    for (s32 frame = 0; frame < 30; ++frame)
        shop.resumeHandle.resume();
    if (shop.failed)
        return measure.SkipWithError(shop.errorText.c_str());
    if (!shop.gearShown || !shop.panelShown || shop.lastTopCursor != shop.topCursor)
        return measure.SkipWithError("the gear shop's top list does not come up");
    measureFrames(measure, shop);
}

BENCHMARK(gearShopTopFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// The Menu modules' benchmarks share this one executable.
BENCHMARK_MAIN();
