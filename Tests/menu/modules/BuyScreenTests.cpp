// The buy screen: the cart against the money and the owned count, the questions, paying, and how an item would
// change its wearers' figures.
#include "ShopRig.h"
#include "kernel/state/CharacterRecord.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

constexpr u8 kTonic = 1;
constexpr u8 kOil = 2;

/// Shop 0 sells a tonic at 40 and lamp oil at 15.
struct BuyRig : ShopRig {
    BuyRig() : ShopRig(stock())
    {
        parts.files.dataSection1 = shopTable({shopRecord({{2, 40}}), shopRecord({{2, 15}})});
        parts.game.setMoney(100);
    }

    static Bytes stock()
    {
        Bytes table(92, 0);
        table[60] = kTonic;
        table[61] = kOil;
        return table;
    }

    void own(size_t slot, u8 id, u8 count)
    {
        parts.game.inventoryItems(InventoryKind::Items)[slot] = id;
        parts.game.inventoryCounts(InventoryKind::Items)[slot] = count;
    }

    /// Entry 0, the tonic, under the pointer.
    void open() { openList(shop->runBuyScreen()); }
    u8 cartOfTonic() const { return shop->cart[0]; }
};

TEST(BuyScreenTest, CartTakesWhatTheMoneyCoversAndDimsWhatItNoLongerDoes)
{
    BuyRig rig;
    rig.open();
    ASSERT_TRUE(rig.shop->rows[0].shown);
    rig.act(PadButton::Right);
    rig.act(PadButton::Right);
    EXPECT_EQ(rig.cartOfTonic(), 2);
    rig.frame();
    // 80 in the cart and 20 left: the tonic's row is dimmed, the oil's not.
    EXPECT_EQ(rig.shop->rows[0].name.front.command & gpu::kSemiTransparent, gpu::kSemiTransparent);
    EXPECT_EQ(rig.shop->rows[1].name.front.command & gpu::kSemiTransparent, 0);
    rig.act(PadButton::Right);
    EXPECT_EQ(rig.cartOfTonic(), 2);
    rig.act(PadButton::Left);
    EXPECT_EQ(rig.cartOfTonic(), 1);
    EXPECT_EQ(rig.parts.game.money(), 100u);
}

TEST(BuyScreenTest, OpensItsThreeWindowsWholeWhereTheListDetailsAndFiguresStand)
{
    BuyRig rig;
    rig.open();
    struct Case {
        size_t window;
        s16 x, y;
        u16 width, height;
        u8 sideBar;
    };
    for (const Case& c : {Case{2, 12, 42, 196, 116, 1}, Case{3, 32, 14, 252, 20, 0}, Case{5, 224, 122, 64, 36, 0}}) {
        const MenuWindow& w = rig.shop->windows[c.window];
        // The fill spans the window; corners are kept about the screen's centre (160, 112).
        const auto& fill = w.pieces[MenuWindow::kFill].corners;
        EXPECT_EQ(
            std::tuple(fill[0].x + 160, fill[0].y + 112, fill[3].x - fill[0].x, fill[3].y - fill[0].y, w.hasSideBar),
            std::tuple(c.x, c.y, c.width, c.height, c.sideBar))
            << "window " << c.window;
    }
}

TEST(BuyScreenTest, OwnedCountLimitsTheCartTo99)
{
    BuyRig rig;
    rig.own(3, kTonic, 97);
    rig.parts.game.setMoney(1000);
    rig.open();
    EXPECT_EQ(rig.shop->ownedCount, 97);
    for (s32 k = 0; k < 4; ++k)
        rig.act(PadButton::Right);
    EXPECT_EQ(rig.cartOfTonic(), 2);
}

TEST(BuyScreenTest, PayingFillsTheInventoryAndTakesTheMoney)
{
    BuyRig rig;
    // Two stacks of tonics both take the quantity; the oil takes the first slot that is free.
    rig.own(0, kTonic, 3);
    rig.own(1, kNoItem, 0);
    rig.own(2, kTonic, 98);
    rig.open();
    rig.act(PadButton::Right);
    rig.act(PadButton::Down);
    rig.act(PadButton::Right);
    rig.act(PadButton::Right);
    rig.act(PadButton::Cross);
    rig.answer(true);
    rig.framesUntilDone();
    ASSERT_TRUE(rig.top.done());
    GameState& game = rig.parts.game;
    EXPECT_EQ(game.money(), 100u - 40 - 2 * 15);
    EXPECT_EQ(game.inventoryCounts(InventoryKind::Items)[0], 4);
    EXPECT_EQ(game.inventoryCounts(InventoryKind::Items)[2], 99);
    EXPECT_EQ(game.inventoryItems(InventoryKind::Items)[1], kOil);
    EXPECT_EQ(game.inventoryCounts(InventoryKind::Items)[1], 2);
    EXPECT_EQ(rig.cueCount(kShopPaidCue), 1);
    EXPECT_EQ(rig.shop->totalCostState, 0);
}

TEST(BuyScreenTest, NoToThePurchaseKeepsBrowsingAndChangesNothing)
{
    BuyRig rig;
    rig.open();
    rig.act(PadButton::Right);
    rig.act(PadButton::Cross);
    rig.runUntil([&] { return rig.shop->messageShown == 1; });
    EXPECT_EQ(rig.shop->totalCostState, 1);
    EXPECT_FALSE(rig.shop->windowShown[2]);
    rig.answerNo();
    EXPECT_FALSE(rig.top.done());
    EXPECT_TRUE(rig.shop->windowShown[2]);
    EXPECT_TRUE(rig.shop->listPointer.shown);
    EXPECT_EQ(rig.cartOfTonic(), 1);
    EXPECT_EQ(rig.parts.game.money(), 100u);
}

TEST(BuyScreenTest, QuestionHidesTheDetailsWithTheFiguresUnderTheFaces)
{
    // Shop 0 sells a staff of figure 12 that character 0 may carry, and he carries nothing.
    Bytes stock(92, 0);
    stock[0] = 1;
    ShopRig rig(stock);
    rig.parts.files.equipment.weapons = shopTable({shopRecord({{0, 0x1}, {4, 30}, {12, 12}})});
    for (u16 digit = 0; digit < 10; ++digit)
        rig.parts.files.sheet.setFrame(digit, {SpritePart{.u = digit, .width = 8, .height = 8}});
    rig.parts.game.setMoney(100);
    rig.openList(rig.shop->runBuyScreen());
    ASSERT_TRUE(rig.shop->faceBoxShown[0]);
    EXPECT_EQ(rig.shop->statDifferences[0][0].size(), 2u);
    rig.act(PadButton::Right);
    rig.act(PadButton::Cross);
    rig.runUntil([&] { return rig.shop->messageShown == 1; });
    EXPECT_FALSE(rig.shop->descriptionShown);
    EXPECT_FALSE(rig.shop->faceBoxShown[0]);
    EXPECT_TRUE(rig.shop->statDifferences[0][0].empty());
    rig.expectOnlyTheTotalQueued();
    // No brings them back.
    rig.answerNo();
    EXPECT_TRUE(rig.shop->faceBoxShown[0]);
    EXPECT_EQ(rig.shop->statDifferences[0][0].size(), 2u);
}

TEST(BuyScreenTest, ConfirmAndCancelWithAnEmptyCart)
{
    BuyRig rig;
    rig.open();
    rig.act(PadButton::Cross);
    EXPECT_EQ(rig.cueCount(menu_cue::kRefused), 1);
    EXPECT_FALSE(rig.shop->messageShown);
    rig.act(PadButton::Circle);
    rig.frame();
    EXPECT_TRUE(rig.top.done());
}

TEST(BuyScreenTest, CancelWithACartAsksWhetherToStopAndDropsIt)
{
    BuyRig rig;
    rig.open();
    rig.act(PadButton::Right);
    rig.act(PadButton::Circle);
    rig.runUntil([&] { return rig.shop->messageShown == 1; });
    EXPECT_EQ(rig.shop->totalCostState, 0);
    rig.answer(true);
    rig.framesUntilDone();
    EXPECT_TRUE(rig.top.done());
    EXPECT_EQ(rig.parts.game.money(), 100u);
    EXPECT_EQ(rig.parts.game.inventoryCounts(InventoryKind::Items)[0], 0);
}

TEST(BuyScreenTest, PointerWalksEightRowsOverAShortStock)
{
    BuyRig rig;
    rig.open();
    for (s32 k = 0; k < 9; ++k)
        rig.act(PadButton::Down);
    rig.frame();
    EXPECT_EQ(rig.shop->listPointer.quad.vertices[0].y, 50 + 13 * 7);
    // Past the stock: no description and no face boxes.
    EXPECT_FALSE(rig.shop->descriptionShown);
    EXPECT_EQ(std::count(rig.shop->faceBoxShown.begin(), rig.shop->faceBoxShown.end(), 1), 0);
}

/// Weapons of types 1, 2, 1 and 5 with figures 10, 20, 30 and 40, and a new one of type 1 with figure 25.
TEST(BuyScreenTest, PairedWeaponsCountTheNewFigureInEachSlotOfItsType)
{
    ShopRig rig;
    rig.parts.files.equipment.weapons =
        shopTable({shopRecord({{6, 1}, {12, 10}}), shopRecord({{6, 2}, {12, 20}}), shopRecord({{6, 1}, {12, 30}}),
                   shopRecord({{6, 5}, {12, 40}}), shopRecord({{6, 1}, {12, 25}})});
    CharacterRecord& four = rig.parts.game.character(4);
    four.firstPairedWeaponIndex = 1;
    four.carried112 = {2, 3};
    four.secondPairedWeaponIndex = 4;
    const EquipmentComparison change = rig.shop->compareEquipment(5, ItemKind::Weapon, 4);
    // 100 before; 25 + 20 + 25 + 40 = 110 after.
    EXPECT_EQ(change.weapon, 10u);
    EXPECT_FALSE(change.weaponDecreases);
    EXPECT_EQ(change.accessory, 0u);
    // Anyone else: his attack and his one weapon against the new one.
    CharacterRecord& wren = rig.parts.game.character(0);
    wren.attack = 7;
    wren.weaponIndex = 4;
    const EquipmentComparison single = rig.shop->compareEquipment(5, ItemKind::Weapon, 0);
    EXPECT_EQ(single.weapon, 15u);
    EXPECT_TRUE(single.weaponDecreases);
}

TEST(BuyScreenTest, AccessoryReplacesItsGroupOrElseTheWeakestSlot)
{
    ShopRig rig;
    // 1: group 3, figure 4; 2: no group, figure 6; 3: group 3, figure 9; 4: no group, figure 1.
    rig.parts.files.equipment.accessories = shopTable(
        {shopRecord({{8, 4}, {14, 3}}), shopRecord({{8, 6}}), shopRecord({{8, 9}, {14, 3}}), shopRecord({{8, 1}})});
    CharacterRecord& wren = rig.parts.game.character(0);
    wren.defence = 10;
    wren.accessoryIndices = {1, 2, 0};
    // The group-3 one in slot 0 gives way: 10 + 9 + 6 against 10 + 4 + 6.
    const EquipmentComparison grouped = rig.shop->compareEquipment(3, ItemKind::Accessory, 0);
    EXPECT_EQ(grouped.accessory, 5u);
    EXPECT_FALSE(grouped.accessoryDecreases);
    // No group in common: the empty slot 2 is the weakest.
    const EquipmentComparison ungrouped = rig.shop->compareEquipment(4, ItemKind::Accessory, 0);
    EXPECT_EQ(ungrouped.accessory, 1u);
    // Three worn, none sharing: slot 0 (4) is weaker than slot 1 (6) and slot 2 (6).
    wren.accessoryIndices = {1, 2, 2};
    const EquipmentComparison weakest = rig.shop->compareEquipment(4, ItemKind::Accessory, 0);
    EXPECT_EQ(weakest.accessory, 3u);
    EXPECT_TRUE(weakest.accessoryDecreases);
    EXPECT_EQ(rig.shop->compareEquipment(1, ItemKind::Item, 0).accessory, 0u);
}

} // namespace
} // namespace corvath::test
