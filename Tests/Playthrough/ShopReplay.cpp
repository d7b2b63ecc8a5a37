// The play that the Shop's replay was recorded from: the shopkeeper on the square opens his shop, where the party
// buys a honey cake and then sells three of its tonics.
#include "Game/Actors.h"
#include "Playthrough/ReplayRoutes.h"
#include "kernel/state/GameState.h"
#include "menu/modules/shop/ShopModule.h"
#include "menu/program/MenuHost.h"

namespace corvath::test {
namespace {

/// The shop's ninth entry, two rows past the first page: weapons and accessories come first.
constexpr int kHoneyCakeEntry = 9;
constexpr u8 kMintTonic = 1;

// Null while no menu is open, and also while the open one runs another module.
ShopModule* shopOf(ReplayPilot& pilot)
{
    MenuHost* host = pilot.core().menuFactory().currentHost;
    return host ? dynamic_cast<ShopModule*>(&host->module()) : nullptr;
}

testing::AssertionResult waitForShop(ReplayPilot& pilot, const std::function<bool(const ShopModule&)>& ready,
                                     const char* what)
{
    // The shop is looked up again on each check, as it may open or close in between; ready is
    // called only once there is one.
    if (pilot.runUntil([&] { return shopOf(pilot) && ready(*shopOf(pilot)); }, 10 * kSecond))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the Shop does not come to " << what
                                       << (shopOf(pilot) ? "" : ": it is not open");
}

bool topMenuUp(const ShopModule& shop)
{
    // Labels alone are not enough: the cursor last drawn must be the current one, so that a frame
    // has shown the menu as it now stands.
    return shop.shown[shop_shown::kCommandLabels] && shop.lastDrawnTopCursor == shop.topCursor;
}

bool listUp(const ShopModule& shop)
{
    return shop.listPointer.shown && shop.moneyShown && shop.transitionState == TransitionState::Idle;
}

/// Says yes to the question that the list asks on confirm.
testing::AssertionResult agree(ReplayPilot& pilot)
{
    pilot.tap(kConfirmButton);
    // An ASSERT_ macro returns nothing and so cannot stand in a function with a result; a failed
    // wait is handed to the caller instead.
    if (testing::AssertionResult asked = waitForShop(
            pilot, [](const ShopModule& shop) { return shop.smallCursorShown[3] == 1; }, "its question");
        !asked)
        return asked;
    pilot.tap(PadButton::Left);
    pilot.tap(kConfirmButton);
    return waitForShop(pilot, topMenuUp, "its top menu again");
}

u32 tonicsOwned(ReplayPilot& pilot)
{
    GameState& game = pilot.core().kernel().gameState;
    // The slot indexes the counts of the same inventory kind. An item without a slot counts as
    // none.
    const std::optional<size_t> slot = game.findItem(InventoryKind::Items, kMintTonic);
    return slot ? game.inventoryCounts(InventoryKind::Items)[*slot] : 0;
}

} // namespace

// The steps build on each other, since each tap starts from the cursor that the last one left. A
// failed ASSERT_ ends this function alone, so the caller must look for the failure itself.
void playTheShop(ReplayPilot& pilot)
{
    ASSERT_TRUE(pilot.startNewGame());
    // North past the greeter first, and then west to the shopkeeper.
    ASSERT_TRUE(pilot.walkTo(-60, 20));
    ASSERT_TRUE(pilot.walkUpTo(sample::square::Shopkeeper));
    ASSERT_TRUE(pilot.talk());
    ASSERT_TRUE(waitForShop(pilot, topMenuUp, "its top menu"));
    pilot.wait(kSecond / 2);
    // Both money checks count from here: with 1000 at first, the cake leaves 980 and the three
    // tonics bring it to 1130, at 50 each.
    const u32 money = pilot.core().kernel().gameState.money();

    pilot.tap(kConfirmButton);
    ASSERT_TRUE(waitForShop(pilot, listUp, "its stock"));
    for (int entry = 0; entry < kHoneyCakeEntry; ++entry)
        pilot.tap(PadButton::Down);
    // The amount starts at zero, so one Right asks for one cake.
    pilot.tap(PadButton::Right);
    ASSERT_TRUE(agree(pilot));
    EXPECT_EQ(pilot.core().kernel().gameState.money(), money - 20);

    pilot.tap(PadButton::Down);
    pilot.tap(kConfirmButton);
    // Selling has a menu of its own between the top menu and the list.
    ASSERT_TRUE(waitForShop(
        pilot,
        [](const ShopModule& shop) { return shop.shown[shop_shown::kPageLabels] && shop.lastDrawnCategory == 3; },
        "its sell menu"));
    pilot.tap(kConfirmButton);
    ASSERT_TRUE(waitForShop(pilot, listUp, "the items it buys"));
    // Counted before the sale, as the check afterwards is on the difference.
    const u32 tonics = tonicsOwned(pilot);
    for (int k = 0; k < 3; ++k)
        pilot.tap(PadButton::Right);
    pilot.tap(kConfirmButton);
    // The steps of agree are written out here because a sale ends at the sell menu; agree would
    // wait in vain for the top menu.
    ASSERT_TRUE(waitForShop(
        pilot, [](const ShopModule& shop) { return shop.smallCursorShown[3] == 1; }, "its question"));
    pilot.tap(PadButton::Left);
    pilot.tap(kConfirmButton);
    ASSERT_TRUE(waitForShop(
        pilot, [](const ShopModule& shop) { return shop.shown[shop_shown::kPageLabels] != 0; }, "its sell menu again"));
    EXPECT_EQ(tonicsOwned(pilot), tonics - 3);
    EXPECT_EQ(pilot.core().kernel().gameState.money(), money - 20 + 150);

    pilot.wait(kSecond / 2);
    pilot.tap(kCancelButton);
    ASSERT_TRUE(waitForShop(pilot, topMenuUp, "its top menu at the end"));
    pilot.wait(kSecond / 2);
    pilot.tap(kCancelButton);
    // waitForShop needs an open shop, so the closing is seen by the menu host going away.
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.core().menuFactory().currentHost == nullptr; }, 5 * kSecond))
        << "the Shop does not close";
    pilot.wait(kSecond);
}

} // namespace corvath::test
