// The play that the gear shop's replay was recorded from: the smith in the keeper's garden fits a better frame to
// the guardian, which leaves its hit points short of the new most, and then mends it for nothing.
#include "Game/Actors.h"
#include "Game/Maps.h"
#include "Playthrough/ReplayRoutes.h"
#include "field/windows/FieldMessageWindows.h"
#include "kernel/state/GameState.h"
#include "menu/modules/gearshop/GearShopModule.h"
#include "menu/program/MenuHost.h"

namespace corvath::test {
namespace {

constexpr s32 kWorkEntry = 3;
constexpr s32 kFrameEntry = 1;
constexpr s32 kServiceEntry = 3;

GearShopModule* gearShopOf(ReplayPilot& pilot)
{
    MenuHost* host = pilot.core().menuFactory().currentHost;
    return host ? dynamic_cast<GearShopModule*>(&host->module()) : nullptr;
}

testing::AssertionResult waitForShop(ReplayPilot& pilot, const std::function<bool(const GearShopModule&)>& ready,
                                     const char* what)
{
    if (pilot.runUntil([&] { return gearShopOf(pilot) && ready(*gearShopOf(pilot)); }, 10 * kSecond))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the gear shop does not come to " << what
                                       << (gearShopOf(pilot) ? "" : ": it is not open");
}

bool topListUp(const GearShopModule& shop)
{
    return shop.shown[3] && !shop.pageShown && shop.lastTopCursor == shop.topCursor;
}

bool subListUp(const GearShopModule& shop)
{
    return shop.pageShown && shop.lastSubCursor == shop.subCursor && shop.placement.moving == 0;
}

bool questionUp(const GearShopModule& shop)
{
    return shop.messageShown && shop.smallCursorShown[3];
}

/// Takes the left answer of the question that shows, yes.
testing::AssertionResult answerYes(ReplayPilot& pilot)
{
    if (testing::AssertionResult up = waitForShop(pilot, questionUp, "a question"); !up)
        return up;
    pilot.wait(kSecond / 4);
    pilot.tap(PadButton::Left);
    pilot.tap(kConfirmButton);
    return testing::AssertionSuccess();
}

} // namespace

void playTheGearShop(ReplayPilot& pilot)
{
    ASSERT_TRUE(pilot.startNewGame());
    ASSERT_TRUE(pilot.walkInto(PadButton::Up, sample::kCottageMap));
    ASSERT_TRUE(pilot.walkInto(PadButton::Up, sample::kGardenMap));
    // The garden stands still a while, and moves again before the hero remarks on it.
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.field().messageWindows->openMask != 0; }, 10 * kSecond));
    ASSERT_TRUE(pilot.readToTheEnd());
    pilot.wait(kSecond);
    ASSERT_TRUE(pilot.walkUpTo(sample::garden::Smith));
    ASSERT_TRUE(pilot.talk());

    ASSERT_TRUE(waitForShop(pilot, topListUp, "its top list"));
    pilot.wait(kSecond / 2);
    // From buying, up to the work on the gear, whose list opens on the service; down twice to the frame.
    pilot.tap(PadButton::Up);
    ASSERT_TRUE(waitForShop(
        pilot, [](const GearShopModule& shop) { return topListUp(shop) && shop.topCursor == kWorkEntry; },
        "its gear work"));
    pilot.tap(kConfirmButton);
    ASSERT_TRUE(waitForShop(pilot, subListUp, "its gear work's list"));
    pilot.tap(PadButton::Down);
    pilot.tap(PadButton::Down);
    ASSERT_TRUE(waitForShop(
        pilot, [](const GearShopModule& shop) { return subListUp(shop) && shop.subCursor == kFrameEntry; },
        "the frames"));
    pilot.tap(kConfirmButton);
    ASSERT_TRUE(waitForShop(
        pilot, [](const GearShopModule& shop) { return shop.faceRowShown && !shop.spriteRow.empty(); },
        "the frames' list"));
    pilot.wait(kSecond / 2);
    pilot.tap(kConfirmButton);
    ASSERT_TRUE(answerYes(pilot));

    ASSERT_TRUE(waitForShop(pilot, subListUp, "its gear work's list again"));
    pilot.tap(PadButton::Up);
    pilot.tap(PadButton::Up);
    ASSERT_TRUE(waitForShop(
        pilot, [](const GearShopModule& shop) { return subListUp(shop) && shop.subCursor == kServiceEntry; },
        "the service"));
    pilot.tap(kConfirmButton);
    ASSERT_TRUE(answerYes(pilot));
    ASSERT_TRUE(waitForShop(pilot, subListUp, "its gear work's list after the service"));
    pilot.wait(kSecond / 2);
    pilot.tap(kCancelButton);
    ASSERT_TRUE(waitForShop(pilot, topListUp, "its top list again"));
    pilot.tap(kCancelButton);
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.core().menuFactory().currentHost == nullptr; }, 10 * kSecond))
        << "the gear shop does not close";
    pilot.wait(kSecond);

    const GameState& game = pilot.core().kernel().gameState;
    const GearRecord& guardian = game.gear(0);
    EXPECT_EQ(guardian.firstPart, 1);
    EXPECT_EQ(guardian.maxHp, 1000u);
    EXPECT_EQ(guardian.hp, guardian.maxHp);
    // 120, and half of the old frame's 40 back, less the new one's 70.
    EXPECT_EQ(game.money(), 120u + 40 / 2 - 70);
}

} // namespace corvath::test
