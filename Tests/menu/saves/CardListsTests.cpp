/*
 * Fills temporary save folders and checks the lists that the saves menu builds from them. The
 * usual path seals a save, stores it under a folder slot, reads the cards of one page, builds the
 * rows and then asks where a new save or a copy would go. Other tests set the lists by hand to
 * reach one rule directly. A folder slot counts through cards of 15, while the lists hold just two
 * cards, the right one's rows starting at 16.
 */
#include "Support/Mutation.h"
#include "Support/TestFiles.h"
#include "menu/base/TestModule.h"
#include "menu/saves/CardLists.h"
#include "saves/data/SaveData.h"
#include "saves/folder/SaveFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace corvath {
namespace {

using test::ModuleParts;
using test::TemporaryFolder;
using test::TestModule;

// Byte 35 holds the slot within its card, 0 to 14. The start kind needs both the tag at 7004 and
// its own byte at 7930; kind 0 writes neither. Sealing has to come last, because a byte changed
// afterwards would no longer agree with the checksum.
SaveData saveWithSlot(u8 slot, u8 startKind = 0)
{
    SaveData save;
    save.bytes[35] = slot;
    if (startKind != 0) {
        std::ranges::copy(kExtensionTag, save.bytes.begin() + 7004);
        save.bytes[7930] = startKind;
    }
    return sealSaveData(save);
}

/// Reads and builds both sides as the saves screen does.
void readBoth(SaveCardLists& lists, const SaveFolder& folder, s32 cardPage, ModuleParts& parts)
{
    TestModule module(parts.services);
    resetCardLists(lists);
    readCardsIfDue(lists, &folder, cardPage, 2);
    rebuildCardRows(module, lists, &folder, cardPage, 2);
}

TEST(CardLists, ReadsACardsSlotsIntoRowsInSlotOrder)
{
    const TemporaryFolder temporary;
    const SaveFolder folder(temporary.path());
    ModuleParts parts;
    // Page 2 shows the third card on the left, whose first folder slot is 2 * 15 = 30. Slot 4 is
    // stored before slot 1 so that the row order cannot come from the order of writing.
    ASSERT_FALSE(folder.saveToSlot(30 + 4, saveWithSlot(4, 1)).failed());
    ASSERT_FALSE(folder.saveToSlot(30 + 1, saveWithSlot(1)).failed());
    temporary.write("Card3/No03.sav", "damaged");
    SaveCardLists lists;
    readBoth(lists, folder, 2, parts);

    // The damaged seven-byte file counts too: slots 1, 2 and 4 make three saves.
    EXPECT_EQ(lists.cardSaveCount, (std::array<u8, 2>{3, 0}));
    EXPECT_EQ(lists.rows[0].fileName, "BASLUS-081521");
    EXPECT_EQ(lists.rows[1].fileName, "BASLUS-081522");
    EXPECT_EQ(lists.rows[2].fileName, "BASLUS-081524");
    EXPECT_EQ(lists.rows[2].startKind, 1);
    EXPECT_EQ(lists.rows[1].startKind, 0);
    EXPECT_EQ(lists.cardBlocksUsed, (std::array<s32, 2>{3, 0}));
    EXPECT_EQ(lists.blockMap[0], 0);
    EXPECT_EQ(lists.blockMap[2], 2);
    EXPECT_EQ(lists.blockMap[3], kEmptyBlock);
    EXPECT_EQ(lists.ownSave[2], 1);
    // This array is indexed by the slot on the card, unlike the rows, which are packed: slot 4 is
    // in row 2.
    EXPECT_EQ(lists.slotInUse[0][4], 1);
    // The title's digits name the folder slot, a one-frame icon shows its first picture six times.
    EXPECT_EQ(lists.rows[2].header[33], 0x4F + 5);
    EXPECT_EQ(lists.rows[2].iconSequence, (std::array<u8, 6>{128, 128, 128, 128, 128, 128}));
    // The save's own first bytes follow the 256 bytes of title and pictures, so its byte 35 is
    // found at 291.
    EXPECT_EQ(lists.rows[2].header[256 + 35], 4);

    // A new save takes the first free slot of the card, wherever the chosen block is.
    EXPECT_EQ(slotForNewSave(lists, 0, kEmptyBlock), 0);
    // Any free slot would do for kEmptyBlock, and 0 is the first; given 9, the answer is 9
    // although slot 0 is still free.
    EXPECT_EQ(slotForNewSave(lists, 0, 9), 9);
    EXPECT_EQ(slotForNewSave(lists, 1, kEmptyBlock), 0);
    EXPECT_TRUE(lists.rows[2].imagesBuilt);
    EXPECT_FALSE(lists.rows[3].imagesBuilt);
    EXPECT_EQ(lists.cardRowsBuilt, (std::array<u8, 2>{3, 0}));

    // Nothing is read again until the card is marked for it, and not while the state byte is clear.
    ASSERT_FALSE(folder.saveToSlot(30 + 6, saveWithSlot(6)).failed());
    readCardsIfDue(lists, &folder, 2, 2);
    EXPECT_EQ(lists.cardSaveCount[0], 3);
    lists.cardRead[0] = 0;
    readCardsIfDue(lists, &folder, 2, 0);
    EXPECT_EQ(lists.cardSaveCount[0], 3);
    // The call with state 0 left the mark in place, so this one still finds the card due and
    // counts slot 6.
    readCardsIfDue(lists, &folder, 2, 1);
    EXPECT_EQ(lists.cardSaveCount[0], 4);
}

TEST(CardLists, ASlotThatCannotBeReadIsNeverTakenForANewSave)
{
    const TemporaryFolder temporary;
    const SaveFolder folder(temporary.path());
    ModuleParts parts;
    ASSERT_FALSE(folder.saveToSlot(0, saveWithSlot(0)).failed());
    ASSERT_FALSE(folder.saveToSlot(1, saveWithSlot(1)).failed());
    // Slot 2 exists but cannot be read: a folder stands where its file should be.
    std::filesystem::create_directories(temporary / "Card1/No03.sav");
    SaveCardLists lists;
    readBoth(lists, folder, 0, parts);

    EXPECT_EQ(lists.cardSaveCount[0], 3);
    EXPECT_TRUE(lists.rows[2].unreadable);
    EXPECT_EQ(lists.blockMap[2], 2);
    // Slots 0 and 1 hold saves and slot 2 counts as used though its row has no readable bytes,
    // which leaves 3.
    EXPECT_EQ(slotForNewSave(lists, 0, kEmptyBlock), 3);

    ASSERT_FALSE(folder.saveToSlot(3, saveWithSlot(3)).failed());
    // The empty folder has to go first, since it stands at the very path that slot 2's file needs.
    std::filesystem::remove(temporary / "Card1/No03.sav");
    ASSERT_FALSE(folder.saveToSlot(2, saveWithSlot(2)).failed());
    readBoth(lists, folder, 0, parts);
    EXPECT_FALSE(lists.rows[2].unreadable);
    EXPECT_EQ(slotForNewSave(lists, 0, kEmptyBlock), 4);
}

TEST(CardLists, SlotForNewSaveFillsTheCardThenSlotFourteen)
{
    SaveCardLists lists;
    lists.slotInUse[0].fill(0);
    std::fill_n(lists.slotInUse[0].begin(), 14, u8{1});
    EXPECT_EQ(slotForNewSave(lists, 0, kEmptyBlock), 14);
    lists.slotInUse[0][14] = 1;
    // A full card gives 0, the same answer as a card whose slot 0 is free, so the result alone
    // does not tell the two apart.
    EXPECT_EQ(slotForNewSave(lists, 0, kEmptyBlock), 0);
}

TEST(CardLists, ACopyKeepsTheSlotOnTheOtherCard)
{
    const TemporaryFolder temporary;
    const SaveFolder folder(temporary.path());
    ModuleParts parts;
    ASSERT_FALSE(folder.saveToSlot(3, saveWithSlot(3)).failed());
    SaveCardLists lists;
    readBoth(lists, folder, 0, parts);
    const CopyPlan plan = planCopy(lists, 0, 0, 0);
    // The save is in entry 0 but came from slot 3, and the slot is what counts: 15 + 3 = 18 on the
    // second card.
    EXPECT_EQ(plan.slot, 18u);
    EXPECT_EQ(plan.notice, 0);

    ASSERT_FALSE(folder.saveToSlot(18, saveWithSlot(3)).failed());
    readBoth(lists, folder, 0, parts);
    EXPECT_EQ(planCopy(lists, 0, 0, 0).notice, kSlotTakenFromLeftNotice);
    // Entry 16 is the right card's first row, which now holds slot 18; copying it left would land
    // on slot 3.
    EXPECT_EQ(planCopy(lists, 0, 1, 16).notice, kSlotTakenFromRightNotice);
    EXPECT_EQ(planCopy(lists, 0, 0, 0).slot, std::nullopt);

    // A full card refuses once, then its count reads 0 until the card is read again.
    lists.cardBlocksUsed[1] = 15;
    // Slot 18 is still taken, so this notice also shows that the block count is looked at before
    // the slot.
    EXPECT_EQ(planCopy(lists, 0, 0, 0).notice, kOtherCardFullNotice);
    EXPECT_EQ(lists.cardBlocksUsed[1], 0);
}

TEST(CardLists, ARowsPicturesGoToItsCardsPlacesAndAnimateByItsIconFlag)
{
    ModuleParts parts;
    TestModule module(parts.services);
    SaveCardLists lists;
    // Row 17: block 1 of the right card. Its palette goes to (272, 450), its three pictures to x 324 and rows 144,
    // 176 and 208, from header bytes 128, 256 and 384.
    SaveRow& row = lists.rows[17];
    row.header[3] = 2;
    // The palette's last colour and each picture's last four pixels.
    for (const auto& [at, value] : {std::pair<size_t, u8>{126, 0x11}, {254, 0x21}, {382, 0x32}, {510, 0x43}})
        row.header[at] = row.header[at + 1] = value;
    // The palette is 16 two-byte colours in bytes 96 to 127, low byte first: 0x5A alone reads as
    // 0x005A, and bytes 126 and 127 give colour 15 as 0x1111.
    row.header[96] = 0x5A;
    row.header[128] = 0x01;
    struct Case {
        u8 flag;
        std::array<u8, 6> sequence;
    };
    // The order matters, since all cases share one row: 0x14 expects what 0x11 left behind, and
    // after 0x13 it would find three rows instead.
    const Case cases[] = {
        {0x13, {144, 176, 208, 144, 176, 208}},
        {0x12, {144, 176, 144, 176, 144, 176}},
        {0x11, {144, 144, 144, 144, 144, 144}},
        {0x14, {144, 144, 144, 144, 144, 144}}, // another flag keeps the last sequence
    };
    for (const Case& c : cases) {
        row.header[2] = c.flag;
        loadRowImages(module, lists, 17);
        EXPECT_EQ(row.iconSequence, c.sequence) << int(c.flag);
    }
    // Each load adds header byte 3 to its card's count, so four loads of 2 give 8. Loading a row
    // again without a reset counts its blocks twice.
    EXPECT_EQ(lists.cardBlocksUsed, (std::array<s32, 2>{0, 8}));
    EXPECT_EQ(module.vram.pixel(272, 450), 0x005A);
    EXPECT_EQ(module.vram.pixel(272 + 15, 450), 0x1111);
    EXPECT_EQ(module.vram.pixel(324, 144), 0x0001);
    // A picture's 128 bytes fill 16 lines of four 16-bit pixels, so its last pixel is 3 to the
    // right and 15 down.
    EXPECT_EQ(module.vram.pixel(324 + 3, 144 + 15), 0x2121);
    EXPECT_EQ(module.vram.pixel(324 + 3, 176 + 15), 0x3232);
    EXPECT_EQ(module.vram.pixel(324 + 3, 208 + 15), 0x4343);
    EXPECT_EQ(module.vram.pixel(324 + 4, 144), 0);
}

TEST(CardLists, DamagedSaveFilesAreShownWithoutHarm)
{
    ModuleParts parts;
    TestModule module(parts.services);
    const SaveData save = saveWithSlot(2, 4);
    // Each damaged copy goes straight into row 0 of fresh lists, so nothing carries over from one
    // case to the next.
    test::forEachMutation(save.bytes, [&](const Bytes& mutated) {
        SaveCardLists lists;
        resetCardLists(lists);
        lists.rows[0].fileBytes = mutated;
        buildSaveRow(lists, parts.files, 0, 0);
        loadRowImages(module, lists, 0);
        markOwnSaves(lists, 0);
        EXPECT_EQ(lists.blockMap[0], 0);
        EXPECT_LE(lists.entryFill, 16);
        return lists.rows[0].startKind == 4;
    });
}

TEST(CardLists, CardPagesTurnRoundTheEightCards)
{
    // Pages are named by their left card and move by two: 0, 2, 4, 6, then 0 again.
    EXPECT_EQ(turnedCardPage(0, 1), 2);
    EXPECT_EQ(turnedCardPage(6, 1), 0);
    EXPECT_EQ(turnedCardPage(0, -1), 6);
    // (6 + 1) * 15 + 14 = 119, the last slot there is.
    EXPECT_EQ(slotNumber(6, 1, 14), 119u);

    const TemporaryFolder temporary;
    const SaveFolder folder(temporary.path());
    EXPECT_EQ(cardPageOfLastSaved(nullptr), 0);
    EXPECT_EQ(cardPageOfLastSaved(&folder), 0);
    ASSERT_FALSE(folder.saveToSlot(119, saveWithSlot(14)).failed());
    EXPECT_EQ(test::readText(temporary / "LastSaved.txt"), "120");
    // The text file counts from 1, so 120 means slot 119. That is on card 119 / 15 = 7, the
    // right-hand card of page 6.
    EXPECT_EQ(cardPageOfLastSaved(&folder), 6);
}

} // namespace
} // namespace corvath
