/*
 * Tests the saves page directly, without the hub, against real files in a temporary folder. The
 * page moves between three modes: confirm() goes from the list to the folder and, once a file
 * yields saves, on to the import, while back() returns one mode at a time. Rows are built afresh
 * by buildRows(), so a test reads them again after each action. Results are checked both in the
 * help text of the row concerned and in the slot files, numbered 0 to 119 as card times 15 plus
 * slot. confirm() returning true means that the press was handled, not that it succeeded.
 */
#include "PlatformSupport/ScopedVariable.h"
#include "SavesFixture.h"
#include "Support/Results.h"
#include "options/saves/SavesTexts.h"

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvath::test {
namespace {

using testing::ElementsAre;

// Lines left out become empty strings, so a comparison also proves that the page shows nothing
// below the expected text.
HelpLines lines(std::string_view a, std::string_view b = {}, std::string_view c = {})
{
    return {std::string(a), std::string(b), std::string(c)};
}

TEST(SavesPage, ListsImportAndExportAndTurnsTheExportCardRound)
{
    SavesRig rig;
    EXPECT_EQ(rig.page.title(), "Saves");
    const std::vector<OptionRow> rows = rig.page.buildRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].label, "Import saves");
    EXPECT_EQ(rows[0].help, lines("Copies saves from a memory", "card image or save file into", "one of your cards."));
    EXPECT_EQ(rows[1].label, "Export card");
    EXPECT_EQ(rows[1].value, "Card 1");
    EXPECT_EQ(rows[1].help, lines("Saves a card as a memory card", "image for emulators, in the", "Cards folder."));

    EXPECT_TRUE(rig.page.adjust(1, -1));
    EXPECT_EQ(rig.row(1).value, "Card 8");
    EXPECT_TRUE(rig.page.adjust(1, 1));
    EXPECT_EQ(rig.page.exportCardNumber(), 0u);
    EXPECT_FALSE(rig.page.adjust(0, 1));
    // False hands Cancel on to the caller; in the other modes back() deals with it and returns
    // true.
    EXPECT_FALSE(rig.page.back()) << "Cancel in the list is the hub's";
}

TEST(SavesPage, ImportsACardImageToTheFirstCardWhereEverySlotIsFree)
{
    SavesRig rig;
    // Play time counts 60ths of a second, so an hour is 216000 and a minute 3600. This save has
    // 100 hours and 60 ticks, shown as 100:00:01; the next has 61 minutes and 59 seconds, shown as
    // 1:01:59.
    const SaveData third = saveIn(2, 216000 * 100 + 60);
    const SaveData first = saveIn(0, 3600 * 61 + 59 * 60);
    rig.offer("my_card.mcr", rawCardOf({third, first}));
    rig.fillSlot(2); // card 1's No.03
    // Card 2's No.01 cannot be read as a file: it counts as taken all the same.
    std::filesystem::create_directories(rig.home / "Saves/Card2/No01.sav");
    const s32 counter = rig.page.changeCounter();
    ASSERT_TRUE(rig.pick("my card.mcr"));
    EXPECT_EQ(rig.page.mode(), SavesPageMode::Import);
    EXPECT_GT(rig.page.changeCounter(), counter);
    EXPECT_EQ(rig.page.title(), "Import");
    // Card numbers count from 0 in the code and from 1 on screen, so 2 is the "Card 3" below.
    EXPECT_EQ(rig.page.targetCardNumber(), 2u);
    EXPECT_EQ(rig.saveFolder.importFolder(), (rig.home / "Cards to import").native());

    const std::vector<OptionRow> rows = rig.page.buildRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].label, "Into");
    EXPECT_EQ(rows[0].value, "Card 3");
    EXPECT_EQ(rows[1].label, "Copy 2 saves");
    EXPECT_EQ(rows[1].value, "");
    EXPECT_EQ(rows[1].help, lines("Press Confirm to copy."));
    // Hours do not wrap at 100.
    EXPECT_EQ(rows[2].label, "No.03");
    EXPECT_EQ(rows[2].value, "100:00:01");
    EXPECT_EQ(rows[2].help, lines("Slot No.03, play time", "100:00:01."));
    EXPECT_EQ(rows[3].value, "1:01:59");

    EXPECT_TRUE(rig.page.confirm(1));
    // The import chooses only the card; the slot within it comes from the save. Slot 2 on the
    // third card is file 2 * 15 + 2 = 32.
    EXPECT_TRUE(rig.slotHolds(2 * 15 + 2, third));
    EXPECT_TRUE(rig.slotHolds(2 * 15 + 0, first));
    EXPECT_EQ(rig.page.messageRow(), 1);
    EXPECT_EQ(rig.row(1).help, lines("Copied 2 saves into", "Card 3."));
    EXPECT_EQ(rig.page.mode(), SavesPageMode::Import);

    // Cancel goes back to the same folder, then to the list.
    EXPECT_TRUE(rig.page.back());
    EXPECT_EQ(rig.page.mode(), SavesPageMode::Folder);
    EXPECT_EQ(rig.page.title(), "Cards to import");
    EXPECT_TRUE(rig.page.back());
    EXPECT_EQ(rig.page.mode(), SavesPageMode::List);
}

TEST(SavesPage, OverwritingTakesTwoConfirmsAfterEveryChange)
{
    SavesRig rig;
    const SaveData save = saveIn(4, 60);
    rig.offer("one.gme", behind("123-456-STD", 3904, rawCardOf({save})));
    // Slot 4 is taken on each card, so the search for a free card fails and the target falls back
    // to the first.
    for (u32 card = 0; card < 8; ++card)
        rig.fillSlot(card * 15 + 4);
    ASSERT_TRUE(rig.pick("one.gme"));
    EXPECT_EQ(rig.page.targetCardNumber(), 0u) << "every card has the slot taken";
    EXPECT_EQ(rig.row(1).value, "Overwrites 1");
    EXPECT_EQ(rig.row(1).help, lines("This overwrites in Card 1:", "No.05", "Press Confirm twice to copy."));

    EXPECT_TRUE(rig.page.confirm(1));
    EXPECT_FALSE(rig.slotHolds(4, save));
    EXPECT_EQ(rig.row(1).help, lines("Confirm again to overwrite", "No.05", "in Card 1. Cancel keeps them."));
    // A card change, or a move of the cursor, asks again.
    EXPECT_TRUE(rig.page.adjust(0, -1));
    EXPECT_EQ(rig.row(0).value, "Card 8");
    // Turning back to Card 1 does not restore the first Confirm, so the next one only asks again.
    EXPECT_TRUE(rig.page.adjust(0, 1));
    EXPECT_TRUE(rig.page.confirm(1));
    // The hub's part when the cursor moves, played by hand: clearing the message also withdraws
    // the pending overwrite.
    rig.page.clearMessage();
    EXPECT_TRUE(rig.page.confirm(1));
    EXPECT_FALSE(rig.slotHolds(4, save));
    EXPECT_TRUE(rig.page.confirm(1));
    EXPECT_TRUE(rig.slotHolds(4, save));
    EXPECT_EQ(rig.row(1).help, lines("Copied 1 save into", "Card 1."));
    // The "Into" row is changed with adjust(); Confirm has nothing to do there.
    EXPECT_FALSE(rig.page.confirm(0));
}

TEST(SavesPage, NamesAtMostFourOverwrittenSlotsOfSixOrMore)
{
    // Five labels with spaces take 29 characters and fit a help line of 30; six would take 35.
    // From six on, four are named and the rest counted, so "+1" does not occur.
    for (const auto& [count, text] : {std::pair<u8, std::string>{5, "No.01 No.02 No.03 No.04 No.05"},
                                      {6, "No.01 No.02 No.03 No.04 +2"},
                                      {7, "No.01 No.02 No.03 No.04 +3"}}) {
        SavesRig rig;
        std::vector<SaveData> saves;
        for (u8 slot = 0; slot < count; ++slot)
            saves.push_back(saveIn(slot));
        rig.offer("many.mcd", rawCardOf(saves));
        ASSERT_TRUE(rig.pick("many.mcd"));
        // The save folder is still empty when the file is picked, which is why the first card is
        // chosen. The slots are filled only afterwards, to show that the text is worked out from
        // the folder as it is now.
        ASSERT_EQ(rig.page.targetCardNumber(), 0u);
        // The slots are counted afresh each time.
        for (u32 slot = 0; slot < count; ++slot)
            rig.fillSlot(slot);
        EXPECT_EQ(rig.page.overwrittenSlotsText(), text);
    }
}

TEST(SavesPage, ReadsEverySortOfCardImageAndSingleSave)
{
    const SaveData save = saveIn(6, 600);
    const Bytes raw = rawCardOf({save});
    const CardSave block = cardSaveOf(save);
    // A single save's directory frame: 128 bytes with the name from byte 10. Byte 127, where a
    // card's frames keep their checksum, stays 0, and the save must still be read.
    Bytes frame(128);
    frame[0] = 0x51;
    std::ranges::copy(std::string_view("BASLUS-08152 SAVE"), frame.begin() + 10);
    const struct {
        const char* name;
        Bytes file;
    } files[] = {
        {"raw.mcr", raw},
        {"tool.gme", behind("123-456-STD", 3904, raw)},
        {"tool.vgs", behind("VgsM", 64, raw)},
        {"tool.psm", behind("PSV", 256, raw)},
        {"single.mcs", behind({}, 0,
                              [&] {
                                  Bytes file = frame;
                                  // Appends to a copy, since frame is captured by reference and
                                  // has to keep its 128 bytes.
                                  file.insert(file.end(), block.bytes.begin(), block.bytes.end());
                                  return file;
                              }())},
        {"single.psx", behind("BASLUS-08152", 54, block.bytes)},
    };
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        SavesRig rig;
        rig.offer(name, file);
        ASSERT_TRUE(rig.pick(name));
        ASSERT_EQ(rig.page.importedSaves().size(), 1u);
        EXPECT_EQ(rig.page.importedSaves()[0], save);
        // One Confirm is enough here, as each rig starts with no slot files and nothing is
        // overwritten.
        EXPECT_TRUE(rig.page.confirm(1));
        EXPECT_TRUE(rig.slotHolds(6, save));
    }
}

TEST(SavesPage, TellsWhyAFileGivesNoSavesAndStaysInTheFolder)
{
    SaveData damaged = saveIn(1);
    // Flipping a bit after saveIn() has stored the sum leaves a sound card image with a save whose
    // checksum no longer fits.
    damaged.bytes[100] ^= 1;
    Bytes otherGame = rawCardOf({saveIn(1)});
    otherGame[128 + 10] = 'S'; // the first save's directory name now begins "SASLUS"
    // One byte over the limit, the smallest size that must be refused.
    Bytes tooLarge(SavesPage::kLargestImportFile + 1);
    const struct {
        const char* name;
        Bytes file;
        HelpLines message;
    } cases[] = {
        {"text.mcr", Bytes(8192, 'x'), lines("Not a memory card image", "or save file.")},
        {"damaged.mcr", rawCardOf({damaged}), lines("No Tessarine saves found.")},
        {"other.mcr", otherGame, lines("No Tessarine saves found.")},
        {"huge.mcr", tooLarge, lines("Too big for a memory card", "image or save (over 1 MB).")},
    };
    for (const auto& [name, file, message] : cases) {
        SCOPED_TRACE(name);
        SavesRig rig;
        rig.offer(name, file);
        // "another.mcr" sorts before each of the case names and takes row 1. A message put on a
        // fixed row instead of the picked one would then show up here.
        rig.offer("another.mcr", file);
        EXPECT_TRUE(rig.pick(name)) << "handled, with a message";
        EXPECT_EQ(rig.page.mode(), SavesPageMode::Folder);
        ASSERT_EQ(rig.page.messageRow(), 2) << "the file's own row, below the way up and another.mcr";
        EXPECT_EQ(rig.row(2).help, message);
        rig.page.clearMessage();
        EXPECT_NE(rig.row(2).help, message);
    }

    SavesRig rig;
    // Called directly, importFile() returns false on failure, whereas confirm() returns true for a
    // failed import because it has shown a message.
    EXPECT_FALSE(rig.page.importFile((rig.home / "missing.mcr").native(), 0));
    EXPECT_EQ(rig.page.message(), lines("Couldn't read the file."));
    // A named pipe that nothing writes to would keep the game waiting for ever. The import runs in a child that an
    // alarm ends, so that a wait fails the test instead of hanging it.
    const std::filesystem::path pipe = rig.home / "pipe.mcr";
    // Opening a pipe for reading normally blocks until something opens it for writing, so the page
    // has to turn it down without waiting.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(5);
        const bool refused = !rig.page.importFile(pipe.native(), 0);
        // _exit() skips destructors and exit handlers, so the child neither deletes the temporary
        // folder the parent still uses nor reports test results of its own.
        _exit(refused && rig.page.message() == lines("Couldn't read the file.") ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // If the alarm ends the child, it dies by a signal and WIFEXITED is false; a wrong result or
    // message gives exit status 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(SavesPage, RefusesASlotPastTheCardAndTwoSavesOfOneSlot)
{
    const struct {
        const char* name;
        std::vector<SaveData> saves;
        HelpLines message;
    } cases[] = {
        // Slot byte 15 would land on the next card's first slot.
        {"past.mcr",
         {saveIn(0), saveIn(15)},
         lines("A save is in slot No.16, but", "a card has 15 slots.", "Nothing was imported.")},
        {"shared.mcr",
         {saveIn(3, 60), saveIn(3, 120)},
         lines("Two saves are both in slot", "No.04: one would overwrite", "the other. Nothing imported.")},
    };
    for (const auto& [name, saves, message] : cases) {
        SCOPED_TRACE(name);
        SavesRig rig;
        rig.offer(name, rawCardOf(saves));
        EXPECT_TRUE(rig.pick(name));
        EXPECT_EQ(rig.page.mode(), SavesPageMode::Folder);
        EXPECT_TRUE(rig.page.importedSaves().empty());
        EXPECT_EQ(rig.row(1).help, message);
        // Checks all 8 * 15 slots: the valid save in slot 0 must not be written either, since an
        // import is all or nothing.
        for (u32 slot = 0; slot < 120; ++slot)
            EXPECT_FALSE(*rig.saveFolder.readSlotFile(slot)) << slot;
    }
}

TEST(SavesPage, ExportsACardAsARawImageInTheCardsFolder)
{
    SavesRig rig;
    ASSERT_OK(rig.saveFolder.writeSlotFile(0, saveIn(0).bytes));
    // Slots 0 and 14 are the two ends of a card. The gap between them shows that saves are packed
    // into successive blocks and that only the name keeps the slot.
    ASSERT_OK(rig.saveFolder.writeSlotFile(14, saveIn(14, 60).bytes));
    EXPECT_TRUE(rig.page.confirm(1));
    EXPECT_EQ(rig.row(1).help, lines("Saved as Card 1.mcr in", "the Cards folder."));
    const Bytes image = readBytes(rig.home / "Saves/Cards/Card 1.mcr");
    // Sixteen blocks of 8192 bytes. Block 0 holds the directory in frames of 128 bytes, which
    // leaves fifteen blocks, one for each slot.
    ASSERT_EQ(image.size(), 131072u);
    // Frame 0 is "MC" and zeros: its checksum is 0x4D ^ 0x43.
    EXPECT_EQ(image[127], 0x0E);
    // Slot 14's save is the second on the card, in block 2, named by the slot: '0' + 14.
    EXPECT_EQ(std::string(image.begin() + 2 * 128 + 10, image.begin() + 2 * 128 + 23), "BASLUS-08152>");
    const SaveData last = saveIn(14, 60);
    // Skips the block's first 256 bytes, which the card browser shows, and compares the 7936 bytes
    // of save data after them.
    EXPECT_EQ(Bytes(image.begin() + 2 * 8192 + 256, image.begin() + 3 * 8192),
              Bytes(last.bytes.begin(), last.bytes.end()));

    // A damaged slot writes nothing.
    rig.home.write("Saves/Card2/No01.sav", "short");
    EXPECT_TRUE(rig.page.adjust(1, 1));
    EXPECT_TRUE(rig.page.confirm(1));
    EXPECT_EQ(rig.row(1).help, lines("A save on the card is", "damaged. Nothing was written."));
    EXPECT_FALSE(std::filesystem::exists(rig.home / "Saves/Cards/Card 2.mcr"));
}

TEST(SavesPage, BrowsingStartsAtHomeWhenNoFolderIsRememberedAndListsNoFoldersWhenEmpty)
{
    SavesRig rig;
    // HOME is set after the page has been built, so the page must look it up when browsing begins.
    // Without this the test would list the real home folder.
    const ScopedVariable home{"HOME", rig.home.path().native()};
    rig.home.write("card.mcr", "x");
    std::filesystem::create_directory(rig.home / "Saves");
    EXPECT_TRUE(rig.page.confirm(0));
    EXPECT_EQ(rig.page.listing().folder(), rig.home.path().native());
    EXPECT_EQ(rig.page.title(), shortenText(rig.home.path().filename().native(), 22));
    EXPECT_EQ(rig.row(0).label, "..");
    EXPECT_EQ(rig.row(0).help, lines("Up one folder."));
    EXPECT_EQ(rig.row(1).label, "Saves");
    EXPECT_EQ(rig.row(1).value, "Folder");
    EXPECT_EQ(rig.row(2).label, "card.mcr");
    EXPECT_EQ(rig.row(2).help, splitHelpLines((rig.home / "card.mcr").native()));

    // Into a folder and back up, each a change the hub homes the cursor for.
    const s32 counter = rig.page.changeCounter();
    EXPECT_TRUE(rig.page.confirm(1));
    // Exactly one step for each folder entered.
    EXPECT_EQ(rig.page.changeCounter(), counter + 1);
    EXPECT_EQ(rig.row(0).label, "..");
    EXPECT_FALSE(rig.page.confirm(9));

    SavesRig nowhere;
    // A remembered folder that cannot be found does not fall back to HOME, which is still set
    // here; the page shows a placeholder row that cannot be confirmed.
    nowhere.saveFolder.setImportFolder("no such folder");
    EXPECT_TRUE(nowhere.page.confirm(0));
    EXPECT_EQ(nowhere.page.title(), "Drives");
    ASSERT_EQ(nowhere.page.buildRows().size(), 1u);
    EXPECT_EQ(nowhere.row(0).label, "No folders");
    EXPECT_FALSE(nowhere.page.confirm(0));
}

TEST(SavesTexts, SplitCountAndLabel)
{
    const std::string hundred(100, 'p');
    // Three lines of 30 hold 90 characters. A text of 100 is cut to 88 and ends in "..", while the
    // 90 below fit exactly and are left whole.
    EXPECT_EQ(splitHelpLines(hundred),
              lines(hundred.substr(0, 30), hundred.substr(30, 30), hundred.substr(60, 28) + ".."));
    EXPECT_EQ(splitHelpLines("/home/a"), lines("/home/a"));
    EXPECT_EQ(splitHelpLines(std::string(90, 'q'))[2], std::string(30, 'q'));
    EXPECT_EQ(saveCountText(1), "1 save");
    EXPECT_EQ(saveCountText(0), "0 saves");
    EXPECT_EQ(fileCountText(1), "1 file");
    EXPECT_EQ(fileCountText(12), "12 files");
    // Part seconds are dropped: 3599 / 60 is just under 60 and shows as 59.
    EXPECT_EQ(playTimeText(3599), "0:00:59");
    EXPECT_EQ(slotLabel(14), "No.15");
    EXPECT_EQ(cardLabel(7), "Card 8");
}

} // namespace
} // namespace corvath::test
