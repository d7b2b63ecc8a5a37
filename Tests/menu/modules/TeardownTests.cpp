// Tearing a module down: its screens give their frames back whatever they wait in, and the module goes after them.
#include "ShopRig.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

TEST(TeardownTest, ScreensWaitingFourDeepGiveEveryFrameBack)
{
    auto rig = std::make_unique<ShopRig>();
    rig->parts.game.setMoney(100);
    rig->run(rig->shop->runMain());
    rig->runUntil([&] { return rig->shop->lastDrawnTopCursor == 2; });
    rig->act(PadButton::Cross);
    rig->frames(60);
    // The main screen, the top menu, its entry and the buy screen.
    ASSERT_TRUE(rig->shop->listPointer.shown);
    EXPECT_GT(rig->shop->arena().used(), 0u);
    rig->top = {};
    EXPECT_EQ(rig->shop->arena().used(), 0u);
    // A module that kept a fault goes with it.
    rig->shop->stopWithError("a test's fault");
    rig.reset();
}

} // namespace
} // namespace corvath::test
