// How long opening the Shop takes: the Menu's files read from the sample disc and parsed, the module built and its
// first frame run, within 30 ms; and what a frame of its buy screen costs with the stock, the faces, the money and
// the description on screen, within 0.3 ms and allocating nothing.
#include "SampleMenu.h"
#include "menu/modules/shop/ShopModule.h"

namespace {

using namespace corvath;
using namespace bench;

constexpr double kOpeningBudgetMicroseconds = 30'000;
constexpr MenuRequest kShopRequest{.mode = 4};

/// The sample's party with some money, at the village shop.
struct ShopBench : SampleMenu {
    ShopBench() { game.setMoney(1234); }
};

void openingTheShop(benchmark::State& measure)
{
    ShopBench bench;
    measureOpening<ShopModule>(measure, bench, kShopRequest, kOpeningBudgetMicroseconds);
}

BENCHMARK(openingTheShop)->Unit(benchmark::kMicrosecond);

void buyScreenFrame(benchmark::State& measure)
{
    ShopBench bench;
    if (!bench.ready(measure))
        return;
    ShopModule shop(bench.services(), kShopRequest);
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
    measureFrames(measure, shop);
}

BENCHMARK(buyScreenFrame)->Unit(benchmark::kMicrosecond);

} // namespace
