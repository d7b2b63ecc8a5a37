// The items screen and the ether list on the sample disc's Menu files and texts.
#include "menu/main/SampleMenu.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

// The saves page's command pages: the field Menu's with and without a save to write (10 and 7), the start screen's
// (7), and that of the story's save prompts at the change of discs and at the end (0) each name their four entries.
TEST(SampleSavesPage, EveryPageOfTheSavesPageNamesItsFourEntries)
{
    SampleMenu sample;
    MainMenu& menu = *sample.menu;
    menu.cursorBase = menu.commandPageBase;
    menu.entryCount = 4;
    for (const s32 page : {0, 7, 10}) {
        menu.drawCommandPage(page);
        EXPECT_EQ(menu.pageLabels.labels.size(), 4u) << "page " << page;
    }
}

TEST(SampleItemsTest, CellsShowTheNewGamesItemsWithTheirCounts)
{
    SampleMenu sample;
    sample.menu->drawItemCells(0);
    const ItemsView& view = sample.menu->itemsView;
    EXPECT_EQ(view.cellShown[0], 1);
    EXPECT_EQ(view.cellShown[1], 1);
    EXPECT_EQ(view.cellShown[2], 0);
    EXPECT_GT(view.names[0].width, 0);
    // A blank for the tens, then the 3.
    EXPECT_GT(view.counts[0].width, 0);
    // Both heal in the Menu, so both are in full colour.
    EXPECT_EQ(view.names[1].front.command, gpu::kTexturedQuad);
}

TEST(SampleItemsTest, WrensMendCanBeCastAndHerEmberIsDimmed)
{
    SampleMenu sample;
    sample.menu->buildEtherList(0, EtherListKind::Ethers);
    const EtherView& view = sample.menu->etherView;
    EXPECT_EQ(view.rowFlags[0], 0x01);
    EXPECT_EQ(view.rowFlags[1], 0x81);
    EXPECT_EQ(view.rowFlags[2], 0);
    EXPECT_GT(view.names[1].width, 0);
    EXPECT_GT(view.numbers[1].width, 0);
    EXPECT_EQ(sample.menu->commandCost(0, 1, EtherListKind::Ethers), 3);
}

TEST(SampleItemsTest, GearEthersTakeTheEtherPointsLabelsAndAbilitiesTheFuels)
{
    // The sample's label 6 reads "EP" in the first list and "Fuel" in the second.
    SampleMenu sample;
    std::array<s32, 3> widths{};
    for (const EtherListKind kind : {EtherListKind::Ethers, EtherListKind::GearEthers, EtherListKind::GearAbilities}) {
        sample.menu->resetEtherView(kind);
        widths[static_cast<size_t>(kind)] = sample.menu->labelSprites[6].width;
    }
    EXPECT_GT(widths[0], 0);
    EXPECT_EQ(widths[1], widths[0]);
    EXPECT_NE(widths[2], widths[0]);
}

TEST(SampleItemsTest, WrensGuardianOffersItsRepairForOneGearAtTwentyFuel)
{
    // The repair of a gear of 900 most HP costs 2 x (900 / 90) fuel, and Wren's 240 pay for it.
    SampleMenu sample;
    sample.menu->buildEtherList(0, EtherListKind::GearAbilities);
    const EtherView& view = sample.menu->etherView;
    EXPECT_EQ(view.rowFlags[0], 0x81);
    EXPECT_GT(view.names[0].width, 0);
    EXPECT_EQ(view.rowFlags[2], 0);
    EXPECT_EQ(sample.menu->commandCost(0, 0, EtherListKind::GearAbilities), 20);
    const ByteSpan repair = sample.menu->commandEntry(0, 0, EtherListKind::GearAbilities);
    ASSERT_GE(repair.size(), 2u);
    EXPECT_EQ(repair[0] & 1, 1) << "the repair is for one gear";
}

} // namespace
} // namespace corvath::test
