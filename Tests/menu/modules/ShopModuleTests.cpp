// The Shop: its stock and layout, its frame step and top menu.
#include "ShopRig.h"
#include "menufiles/ModuleTables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvath::test {
namespace {

template <typename T>
void put(Bytes& program, size_t at, T value)
{
    std::memcpy(program.data() + at, &value, sizeof value);
}

TEST(ShopModuleTest, StockTakesTheFirst48IdsOfWeaponsAccessoriesAndItems)
{
    Bytes table(2 * 92, 0);
    for (size_t j = 0; j < 90; ++j)
        table[92 + j] = static_cast<u8>(j + 1);
    table[92 + 5] = 0;
    const std::vector<StockEntry> stock = readShopStock(table, 1);
    ASSERT_EQ(stock.size(), 48u);
    EXPECT_EQ(stock[0].id, 1);
    // The empty id is left out and the rest close up.
    EXPECT_EQ(stock[5].id, 7);
    EXPECT_EQ(stock[28].kind, ItemKind::Weapon);
    EXPECT_EQ(stock[29].id, 31);
    EXPECT_EQ(stock[29].kind, ItemKind::Accessory);
    EXPECT_EQ(stock[47].id, 49);
    EXPECT_EQ(stock[47].kind, ItemKind::Accessory);
    // A record cut short gives what lies inside; a missing one gives nothing.
    EXPECT_EQ(readShopStock(ByteSpan(table).first(92 + 30), 1).size(), 29u);
    EXPECT_TRUE(readShopStock(table, 2).empty());
}

TEST(ShopModuleTest, LayoutIsTheModuleBlocksLaidEndToEnd)
{
    Bytes program(ShopTables::kMinimumSize, 0);
    put<s32>(program, 53652, 228);      // pointer x of place 0
    put<s32>(program, 53652 + 40, 94);  // pointer y of place 3
    put<u32>(program, 53076, 358);      // the first entry's label
    put<u32>(program, 53100 + 32, 361); // the first category's label
    put<u8>(program, 53200, 158);       // the first category's caption
    put<u8>(program, 53204, 104);       // the first list caption
    put<s32>(program, 53240 + 8, 100);  // small cursor 2's x
    put<s32>(program, 53708 + 40, 330); // face 10's x
    put<u8>(program, 53776, 24);        // the first buy decoration
    put<s32>(program, 53808 + 12, 77);  // the last buy decoration's y
    put<u8>(program, 53781, 31);        // the second sell decoration
    put<s32>(program, 53828, 66);       // the second sell decoration's y
    put<s32>(program, 53832, 224);      // money x of the first figure
    put<s32>(program, 53848, 226);      // money x of the third
    put<s32>(program, 53836, 56);       // money y of the first
    put<s32>(program, 53852, 104);      // money y of the third
    const Result<ShopTables> tables = readShopTables(program);
    ASSERT_TRUE(tables.ok()) << tables.error();
    EXPECT_EQ(shopLayoutBytes(*tables).size(), ShopLayout::kSize);
    const ShopLayout layout = readShopLayout(*tables);
    EXPECT_EQ(layout.pointerX[0], 228);
    EXPECT_EQ(layout.pointerY[3], 94);
    EXPECT_EQ(layout.topEntries[0].labelFrame, 358u);
    EXPECT_EQ(layout.commandPages[1][0].labelFrame, 361u);
    EXPECT_EQ(layout.categoryCaptions[0], 158);
    EXPECT_EQ(layout.listCaptions[0], 104);
    EXPECT_EQ(layout.smallCursorX[2], 100);
    EXPECT_EQ(layout.faceX[10], 330);
    EXPECT_EQ(layout.buyFrames[0], 24);
    EXPECT_EQ(layout.buyY[3], 77);
    EXPECT_EQ(layout.sellFrames[1], 31);
    EXPECT_EQ(layout.sellY[1], 66);
    EXPECT_EQ(layout.moneyX, (std::array<s32, 3>{224, 0, 226}));
    EXPECT_EQ(layout.moneyY, (std::array<s32, 3>{56, 0, 104}));
}

TEST(ShopModuleTest, PadTableHasThirteenRowsAndOnlyTheArrowsRepeat)
{
    const std::span<const PadCommandRow> table = shopPadTable();
    ASSERT_EQ(table.size(), 13u);
    for (size_t row = 0; row < table.size(); ++row)
        EXPECT_EQ(table[row].word == PadCommandRow::PressedOrRepeating, row < 4) << row;
    EXPECT_EQ(table[4].buttons, 0x0020);
    EXPECT_EQ(table[4].command, shop_command::kConfirm);
    EXPECT_EQ(table[4].soundCue, 0);
    EXPECT_EQ(table[5].command, shop_command::kCancel);
    EXPECT_EQ(table[5].soundCue, menu_cue::kCancel);
    // L2 has a row of its own, which gives no command.
    EXPECT_EQ(table[12].buttons, 0x0001);
    EXPECT_EQ(table[12].command, kNoPadCommand);
}

TEST(ShopModuleTest, PointerBesideWordsLiftsOnlyTheTopMenusPlaces)
{
    for (const bool lifted : {false, true}) {
        ShopRig rig({}, MenuFixes{.shopPointerBesideWords = lifted});
        for (s32 place = 0; place < 7; ++place)
            EXPECT_EQ(rig.shop->cursorY[static_cast<size_t>(place)], lifted && place < 3 ? -4 : 0) << place;
    }
}

TEST(ShopModuleTest, ExactlyTheResetButtonsEndTheModule)
{
    struct Case {
        PadButtons held;
        bool ends;
    };
    const PadButtons reset{PadButton::L1, PadButton::R1, PadButton::Start, PadButton::Select};
    for (const Case& c : {Case{reset, true}, Case{reset | PadButton::Cross, false}}) {
        ShopRig rig;
        rig.parts.pad.pushSamples({.buttons = c.held}, 0);
        rig.shop->finishFrame();
        EXPECT_EQ(rig.shop->restartAsked == 1, c.ends);
        EXPECT_EQ(rig.shop->frameOutput.frameNumber == 0, c.ends);
    }
}

TEST(ShopModuleTest, TopMenuStartsOnBuyAndWrapsBothWays)
{
    ShopRig rig;
    rig.run(rig.shop->runTopMenu());
    rig.runUntil([&] { return rig.shop->lastDrawnTopCursor == 2; });
    rig.act(PadButton::Up);
    EXPECT_EQ(rig.shop->topCursor, 0);
    rig.act(PadButton::Down);
    EXPECT_EQ(rig.shop->topCursor, 2);
    rig.act(PadButton::Down);
    EXPECT_EQ(rig.shop->topCursor, 1);
    // The caption beside the cursor is the entry's.
    rig.frame();
    EXPECT_EQ(rig.shop->lastDrawnTopCursor, 1);
    EXPECT_TRUE(rig.shop->shown[shop_shown::kFirstEntryCaption + 1]);
    EXPECT_FALSE(rig.shop->shown[shop_shown::kFirstEntryCaption + 2]);
}

TEST(ShopModuleTest, TopMenuShowsItsEntriesWhileTheyAreRevealed)
{
    ShopRig rig;
    // Labels 100 to 102 and their shadows, told apart by their texture's u.
    for (u32 k = 0; k < 3; ++k) {
        rig.shop->topEntries[k] = {.labelFrame = 100 + k, .shadowFrame = 110 + k};
        rig.parts.files.sheet.setFrame(static_cast<int>(100 + k),
                                       {SpritePart{.u = static_cast<u16>(200 + k), .width = 16, .height = 16}});
    }
    const auto labelsShown = [&] {
        return std::ranges::count_if(rig.shop->frameOutput.primitives, [](const GpuPrimitive& primitive) {
            return primitive.vertices[0].u >= 200 && primitive.vertices[0].u <= 202;
        });
    };
    // The whole list is drawn at once when the reveal is over; before that a new label shows every second frame.
    rig.run(rig.shop->runTopMenu());
    std::vector<s32> counts(1, static_cast<s32>(labelsShown()));
    for (rig.frame(); rig.shop->lastDrawnTopCursor != 2 && counts.size() < 20; rig.frame())
        counts.push_back(static_cast<s32>(labelsShown()));
    EXPECT_EQ(counts.front(), 1);
    EXPECT_NE(std::ranges::find(counts, 2), counts.end());
    EXPECT_NE(std::ranges::find(counts, 3), counts.end());
}

TEST(ShopModuleTest, CancelAndLeaveBothCloseTheShop)
{
    for (const bool byLeave : {false, true}) {
        ShopRig rig;
        rig.run(rig.shop->runTopMenu());
        rig.runUntil([&] { return rig.shop->lastDrawnTopCursor == 2; });
        if (byLeave) {
            rig.act(PadButton::Up);
            rig.act(PadButton::Cross);
        } else {
            rig.act(PadButton::Circle);
        }
        EXPECT_TRUE(rig.top.done()) << (byLeave ? "leave" : "cancel");
    }
}

TEST(ShopModuleTest, MainScreenRunsToTheCloseAndHidesThePicture)
{
    ShopRig rig;
    rig.run(rig.shop->runMain());
    EXPECT_EQ(rig.shop->windowsOn, 1);
    EXPECT_EQ(rig.shop->drawModePacket.drawMode, 0xE1000005u);
    rig.runUntil([&] { return rig.shop->lastDrawnTopCursor == 2; });
    rig.act(PadButton::Circle);
    rig.framesUntilDone();
    EXPECT_TRUE(rig.top.done());
    EXPECT_EQ(rig.shop->windowsOn, 0);
    EXPECT_EQ(rig.shop->frameParity & 1, 0u);
}

} // namespace
} // namespace corvath::test
