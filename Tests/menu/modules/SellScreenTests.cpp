// The sell screens: what a list shows, what a sale pays and takes, and the worn accessories.
#include "ShopRig.h"
#include "kernel/state/CharacterRecord.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

// Runs the shop's sell screens on small made-up item tables and checks the list, the money, the
// stacks and what is on show. SellRig puts the tables in place, own() fills inventory slots,
// openItems() starts the list and sell() plays a whole sale through to its end. Stacks must be
// owned before the list is opened, since opening decides which entries it has. A sale pays half
// the price, rounded down for one piece before it is multiplied by the quantity.
constexpr u8 kTonic = 1;
constexpr u8 kKey = 2;
// Ids count from 1 within their own table, so the tonic and the scarf are both 1; an accessory
// index of 0 is an empty place.
constexpr u8 kScarf = 1;
constexpr u8 kRing = 2;

/// A tonic at 101 and a key that cannot be sold; a scarf at 60 and a ring at 200, which raises the guard by 5.
struct SellRig : ShopRig {
    SellRig(ShopFixes fixes = {}) : ShopRig(Bytes(92, 0), {}, fixes)
    {
        // In these records the value at 2 is the price, and the 0x10 at 6 is what keeps the key
        // from being sold.
        parts.files.dataSection1 = shopTable({shopRecord({{2, 101}}), shopRecord({{2, 500}, {6, 0x10}})});
        parts.files.equipment.accessories = shopTable({shopRecord({{2, 60}}), shopRecord({{2, 200}, {8, 5}})});
    }

    // A view of the game's own inventory, so writing through it changes what the shop will list.
    std::span<u8> ids() { return parts.game.inventoryItems(InventoryKind::Items); }
    std::span<u8> counts() { return parts.game.inventoryCounts(InventoryKind::Items); }
    void own(size_t slot, u8 id, u8 count)
    {
        ids()[slot] = id;
        counts()[slot] = count;
    }

    // `true` lists the inventory; the worn accessories are listed with `false` and their wearer's
    // number.
    void openItems() { openList(shop->runSellList(ids(), counts(), ItemKind::Item, true, 0)); }

    /// Sells `quantity` of the entry under the pointer, and says yes.
    void sell(s32 quantity)
    {
        // The quantity starts at 0 and Right adds one, up to what the stack holds. The list must
        // already be open, with the pointer on the entry.
        for (s32 k = 0; k < quantity; ++k)
            act(PadButton::Right);
        act(PadButton::Cross);
        answer(true);
        framesUntilDone();
    }
};

TEST(SellScreenTest, ThreeAtPrice101Pay150AndLeaveTheRest)
{
    SellRig rig;
    rig.own(0, kTonic, 5);
    rig.parts.game.setMoney(1000);
    rig.openItems();
    rig.sell(3);
    ASSERT_TRUE(rig.top.done());
    // Half of 101 is 50, and three of them make 150. Halving the sum of 303 instead would give
    // 151.
    EXPECT_EQ(rig.parts.game.money(), 1150u);
    EXPECT_EQ(rig.ids()[0], kTonic);
    EXPECT_EQ(rig.counts()[0], 2);
    EXPECT_EQ(rig.cueCount(kShopPaidCue), 1);
}

TEST(SellScreenTest, LeftPutsOneBackBeforeTheSale)
{
    SellRig rig;
    rig.own(0, kTonic, 5);
    rig.parts.game.setMoney(1000);
    rig.openItems();
    for (const PadButton button : {PadButton::Right, PadButton::Right, PadButton::Right, PadButton::Left})
        rig.act(button);
    rig.act(PadButton::Cross);
    rig.answer(true);
    rig.framesUntilDone();
    EXPECT_EQ(rig.parts.game.money(), 1100u);
    EXPECT_EQ(rig.counts()[0], 3);
}

TEST(SellScreenTest, SellingAWholeStackFreesItsSlot)
{
    SellRig rig;
    rig.own(0, kTonic, 2);
    rig.openItems();
    // One more Right than the stack holds: the quantity stops at 2, which pays 2 * 50 = 100.
    rig.sell(3);
    EXPECT_EQ(rig.ids()[0], kNoItem);
    EXPECT_EQ(rig.counts()[0], 0);
    EXPECT_EQ(rig.parts.game.money(), 100u);
}

TEST(SellScreenTest, MoneyStopsAt9999999)
{
    SellRig rig;
    rig.own(0, kTonic, 1);
    rig.parts.game.setMoney(9999990);
    rig.openItems();
    // 9999990 + 50 would be 10000040, so the sum is cut to the limit.
    rig.sell(1);
    EXPECT_EQ(rig.parts.game.money(), 9999999u);
}

// The released game took the quantity from every stack of the item, so that a second stack smaller than the sale
// wrapped round. Only the stack that was listed pays.
TEST(SellScreenTest, ASaleTakesOnlyFromTheStackItWasChosenFrom)
{
    SellRig rig;
    rig.own(0, kTonic, 5);
    rig.own(1, kTonic, 1);
    rig.openItems();
    // Two stacks of one item stay two entries and are not added together.
    EXPECT_EQ(rig.shop->sellList.listed, 2u);
    rig.sell(3);
    EXPECT_EQ(rig.counts()[0], 2);
    EXPECT_EQ(rig.counts()[1], 1);
    EXPECT_EQ(rig.ids()[1], kTonic);
}

TEST(SellScreenTest, ListLeavesOutEmptySlotsAndWhatCannotBeSold)
{
    SellRig rig;
    // Three slots that must be left out, each for its own reason: not for sale, no item, and an
    // item with a count of 0.
    rig.own(0, kKey, 1);
    rig.own(1, kNoItem, 0);
    rig.own(2, kTonic, 0);
    rig.own(3, kTonic, 4);
    rig.openItems();
    EXPECT_EQ(rig.shop->sellList.listed, 1u);
    EXPECT_EQ(rig.shop->sellList.ids[0], kTonic);
    // The list is packed, so row 0 stands for inventory slot 3; this is the way back from a row to
    // its stack.
    EXPECT_EQ(rig.shop->sellList.sourceSlots[0], 3u);
    EXPECT_TRUE(rig.shop->rows[0].shown);
    EXPECT_FALSE(rig.shop->rows[1].shown);
    // The sale price stands beside the description.
    EXPECT_TRUE(rig.shop->salePriceShown);
}

TEST(SellScreenTest, QuestionHidesTheDetailsWithTheFacesUnderThem)
{
    // The scarf, which character 0 may wear, in the first accessory slot.
    SellRig rig;
    // Replaces the rig's table, whose scarf has no value at 0. That value is a mask of wearers,
    // and bit 0 is character 0.
    rig.parts.files.equipment.accessories = shopTable({shopRecord({{0, 0x1}, {2, 60}})});
    for (u16 digit = 0; digit < 10; ++digit)
        rig.parts.files.sheet.setFrame(digit, {SpritePart{.u = digit, .width = 8, .height = 8}});
    const std::span<u8> ids = rig.parts.game.inventoryItems(InventoryKind::Accessories);
    const std::span<u8> counts = rig.parts.game.inventoryCounts(InventoryKind::Accessories);
    ids[0] = kScarf;
    counts[0] = 1;
    rig.openList(rig.shop->runSellList(ids, counts, ItemKind::Accessory, true, 0));
    ASSERT_TRUE(rig.shop->faceRowShown);
    ASSERT_TRUE(rig.shop->faceBoxShown[0]);
    rig.act(PadButton::Right);
    rig.act(PadButton::Cross);
    // The message is the yes or no question; the details are checked only once it is up.
    rig.runUntil([&] { return rig.shop->messageShown == 1; });
    EXPECT_FALSE(rig.shop->descriptionShown);
    EXPECT_FALSE(rig.shop->salePriceShown);
    EXPECT_FALSE(rig.shop->faceBoxShown[0]);
    rig.expectOnlyTheTotalQueued();
    // No brings them back.
    rig.answerNo();
    EXPECT_TRUE(rig.shop->faceRowShown);
    EXPECT_TRUE(rig.shop->faceBoxShown[0]);
}

TEST(SellScreenTest, EmptyListLeavesOnCancelAtOnce)
{
    SellRig rig;
    rig.openItems();
    rig.act(PadButton::Right);
    rig.act(PadButton::Cross);
    // Right and Cross on the empty list sound a single refusal between them.
    EXPECT_EQ(rig.cueCount(menu_cue::kRefused), 1);
    rig.act(PadButton::Circle);
    EXPECT_TRUE(rig.top.done());
}

TEST(SellScreenTest, WornAccessoriesListFromTheFirstRowAndRecomputeByTheFix)
{
    for (const bool recomputes : {false, true}) {
        SellRig rig(ShopFixes{.shopSaleRecomputesEquipment = recomputes});
        GameState& game = rig.parts.game;
        CharacterRecord& isa = game.character(2);
        isa.accessoryIndices = {0, kScarf, kRing};
        // A marker that neither accessory could produce, as the ring adds 5 and the scarf nothing,
        // so any fresh calculation replaces it.
        isa.bonuses.defence = 77;
        std::array<u8, 8> ids{kScarf, kRing};
        std::array<u8, 8> counts{};
        // The blank ids have a count of 1 too, yet only two entries are listed: an id of 0 is
        // enough to leave one out.
        counts.fill(1);
        rig.openList(rig.shop->runSellList(ids, counts, ItemKind::Accessory, false, 2));
        ASSERT_EQ(rig.shop->sellList.listed, 2u);
        EXPECT_EQ(rig.shop->sellList.ids[0], kScarf);
        rig.act(PadButton::Down);
        rig.sell(1);
        // The ring's place is emptied where it is and the scarf does not move up. The 100 paid is
        // half of the ring's 200.
        EXPECT_EQ(isa.accessoryIndices, (std::array<u8, 3>{0, kScarf, 0}));
        EXPECT_EQ(game.money(), 100u);
        // Worked out afresh from the scarf alone, or left as it stood.
        EXPECT_EQ(isa.bonuses.defence != 77, recomputes);
    }
}

TEST(SellScreenTest, SellMenuShowsItsCategoriesOneMoreEachFrame)
{
    SellRig rig;
    rig.parts.files.sheet.setFrame(0, {SpritePart{.width = 16, .height = 16}});
    rig.run(rig.shop->runSellMenu());
    std::vector<size_t> seen;
    for (s32 k = 0; k < 6; ++k) {
        rig.frame();
        // A frame without the labels adds nothing, so the six sizes expected below also require
        // them to be on show from the first frame.
        if (rig.shop->shown[shop_shown::kPageLabels])
            seen.push_back(rig.shop->pageLabels.labels.size());
    }
    // Four labels of one part each, all in view from the first.
    EXPECT_EQ(seen, (std::vector<size_t>{1, 2, 3, 4, 4, 4}));
}

TEST(SellScreenTest, TheCategoryCursorWrapsBothWaysOverTheFourCategories)
{
    SellRig rig;
    rig.parts.files.sheet.setFrame(0, {SpritePart{.width = 16, .height = 16}});
    rig.run(rig.shop->runSellMenu());
    rig.frames(6);
    std::vector<s32> seen;
    // From category 3, where the menu starts.
    const PadButton down = PadButton::Down, up = PadButton::Up;
    for (const PadButton button : {down, down, down, down, up, up}) {
        rig.act(button);
        rig.frame();
        seen.push_back(rig.shop->selection);
    }
    // Down lowers the category and Up raises it: the fourth Down goes from 0 to 3, and the first
    // Up from 3 back to 0.
    EXPECT_EQ(seen, (std::vector<s32>{2, 1, 0, 3, 0, 1}));
}

TEST(SellScreenTest, WearerChoiceCancelledHidesTheFacesAgain)
{
    SellRig rig;
    rig.run(rig.shop->runSellCategory(0));
    // The message asks who the wearer is; the faces are looked at a few frames after it appears.
    ASSERT_TRUE(rig.runUntil([&] { return rig.shop->messageShown == 1; }));
    rig.frames(3);
    EXPECT_TRUE(rig.shop->faceRowShown);
    EXPECT_TRUE(rig.shop->faceBoxShown[0]);
    rig.act(PadButton::Right);
    rig.frame();
    EXPECT_TRUE(rig.shop->faceBoxShown[1]);
    EXPECT_FALSE(rig.shop->faceBoxShown[0]);
    rig.act(PadButton::Circle);
    rig.framesUntilDone();
    EXPECT_TRUE(rig.top.done());
    EXPECT_FALSE(rig.shop->faceRowShown);
    // Cancelling takes away only the choice of wearer, and the category labels are still there.
    EXPECT_TRUE(rig.shop->shown[shop_shown::kPageLabels]);
}

TEST(SellScreenTest, WearerChoiceListsThatCharactersAccessories)
{
    SellRig rig;
    rig.parts.game.character(1).accessoryIndices = {0, 0, kRing};
    rig.run(rig.shop->runSellCategory(0));
    rig.runUntil([&] { return rig.shop->messageShown == 1; });
    rig.frames(3);
    // Right moves the choice from character 0 to character 1, who wears the ring in the last
    // place.
    rig.act(PadButton::Right);
    rig.act(PadButton::Cross);
    // Time for the choice to close and the list to open.
    rig.frames(70);
    ASSERT_EQ(rig.shop->sellList.listed, 1u);
    EXPECT_EQ(rig.shop->sellList.ids[0], kRing);
    // A worn accessory counts as a stack of one.
    EXPECT_EQ(rig.shop->sellList.remaining[0], 1);
}

} // namespace
} // namespace corvath::test
