/*
 * Exercises SaveFolder on real temporary folders: the paths of its slots, the notes of the last
 * save and the import folder, and above all what is left when a write fails. Saves filled with one
 * repeated byte make it plain which write a file came from and whether two were mixed. Dangerous
 * steps such as being killed, reaching a size limit or giving up root rights happen in child
 * processes, which report back through their exit status.
 */
#include "Support/FullDisk.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/TestFiles.h"
#include "saves/data/SaveData.h"
#include "saves/folder/SaveFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvath {
namespace {

using test::TemporaryFolder;

// Sealing replaces the last byte with the checksum, so the fill value holds for all bytes but that
// one. Without the seal the save would read as damaged.
SaveData saveFilledWith(u8 byte)
{
    SaveData save;
    save.bytes.fill(byte);
    return sealSaveData(save);
}

TEST(SaveFolder, NamesEightCardsOfFifteenSlots)
{
    // Slots count from 0, but cards and files from 1: slot 119 is 7 * 15 + 14, so Card8 and No15.
    // 120 is the first slot past the end, as 8 is for cards.
    const SaveFolder folder("/saves");
    EXPECT_EQ(*folder.slotPath(0), "/saves/Card1/No01.sav");
    EXPECT_EQ(*folder.slotPath(15), "/saves/Card2/No01.sav");
    EXPECT_EQ(*folder.slotPath(119), "/saves/Card8/No15.sav");
    EXPECT_EQ(folder.slotPath(120).error(), "there is no save slot 120");
    EXPECT_EQ(folder.readSlot(120).error(), "there is no save slot 120");
    EXPECT_EQ(folder.writeCardImage(8, {}).error(), "there is no save store 8");
}

TEST(SaveFolder, KeepsSavesAndTheLastSlot)
{
    const TemporaryFolder temporary;
    const SaveFolder folder(temporary.path());
    // An empty slot is no error: the result is good and holds no save.
    EXPECT_FALSE(*folder.readSlot(119));
    EXPECT_OK(folder.saveToSlot(119, saveFilledWith(3)));
    EXPECT_EQ(test::readBytes(temporary / "Card8/No15.sav").size(), 7936u);
    EXPECT_EQ(**folder.readSlot(119), saveFilledWith(3));
    // The note counts from 1, so slot 119 is written as 120.
    EXPECT_EQ(test::readText(temporary / "LastSaved.txt"), "120");
    EXPECT_EQ(folder.lastSavedSlot(), 119u);

    // The note names slot 15, yet it is not reported until that slot has a file. The blank before
    // the number does no harm.
    temporary.write("LastSaved.txt", " 16");
    EXPECT_EQ(folder.lastSavedSlot(), std::nullopt);
    EXPECT_OK(folder.writeSlotFile(15, saveFilledWith(1).bytes));
    EXPECT_EQ(folder.lastSavedSlot(), 15u);
    // Just below and just above the valid 1 to 120, and no number at all.
    for (const char* text : {"0", "121", "x"}) {
        temporary.write("LastSaved.txt", text);
        EXPECT_EQ(folder.lastSavedSlot(), std::nullopt) << text;
    }

    EXPECT_OK(folder.removeSlot(15));
    // The second call finds nothing to remove and still succeeds.
    EXPECT_OK(folder.removeSlot(15));
    EXPECT_FALSE(*folder.readSlot(15));

    // The size is tested as well as the checksum, and the message names the file.
    const std::filesystem::path whole = temporary.write("Card1/No02.sav", Bytes(8192));
    EXPECT_EQ(folder.readSlot(1).error(),
              concat("the save ", whole.string(), " is damaged: a save's data is 7936 bytes, not 8192"));
}

TEST(SaveFolder, KeepsTheImportFolderAndCardImages)
{
    const TemporaryFolder temporary;
    const SaveFolder folder(temporary.path());
    EXPECT_EQ(folder.importFolder(), std::nullopt);
    // The text must come back unchanged, with its line break.
    folder.setImportFolder("/media/cards\n");
    EXPECT_EQ(folder.importFolder(), "/media/cards\n");
    EXPECT_EQ(*folder.writeCardImage(7, Bytes(4, 1)), temporary / "Cards/Card 8.mcr");
}

/// Runs `write` in a child process, which may die on the way, and waits for it.
template <typename Write>
int inChild(Write write)
{
    // From here two processes run the same code. The child must leave through _exit, or it would
    // go on to run the remaining tests a second time.
    const pid_t child = fork();
    if (child == 0) {
        write();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // This is the raw wait status, so callers need WIFEXITED and WEXITSTATUS to read it. A child
    // killed by a signal has no exit code.
    return status;
}

TEST(SaveFolder, DamagedNotesOfTheLastSaveAndTheImportFolderAreReadOrLeftOut)
{
    const TemporaryFolder temporary;
    const SaveFolder folder(temporary.path());
    ASSERT_OK(folder.saveToSlot(15, saveFilledWith(3)));
    const auto lastSaved = [&](ByteSpan bytes) {
        temporary.write("LastSaved.txt", bytes);
        const std::optional<u32> slot = folder.lastSavedSlot();
        // Slot 15 is the only one with a save, so a changed number must give either 15 or nothing,
        // never a slot without a file.
        EXPECT_TRUE(!slot || *slot == 15) << asText(bytes);
        return slot.has_value();
    };
    // Shows that the sound text is read, as otherwise a reader that rejected everything would pass
    // the changed texts too.
    ASSERT_TRUE(lastSaved(asBytes("16")));
    test::forEachMutation(asBytes("16\n"), lastSaved, {.cases = 150, .seed = 31});

    // A named pipe in its place names no slot, and nothing waits for a writer to it.
    std::filesystem::remove(temporary / "LastSaved.txt");
    ASSERT_EQ(::mkfifo((temporary / "LastSaved.txt").c_str(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer. If that happened here, the alarm
    // would kill the child after five seconds and WIFEXITED would be false, instead of the whole
    // run hanging.
    const int status = inChild([&] {
        ::alarm(5);
        _exit(folder.lastSavedSlot() ? 1 : 0);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    const auto importFolder = [&](ByteSpan bytes) {
        temporary.write("ImportFolder.txt", bytes);
        const std::optional<std::string> text = folder.importFolder();
        // A damaged note may be left out, but text that is returned must match the file byte for
        // byte.
        EXPECT_TRUE(!text || *text == asText(bytes));
        return text.has_value();
    };
    ASSERT_TRUE(importFolder(asBytes("/media/cards\n")));
    test::forEachMutation(asBytes("/media/cards\n"), importFolder, {.cases = 150, .seed = 32});
}

TEST(SaveFolder, AFailedWriteLeavesTheEarlierSaveWhole)
{
    const TemporaryFolder temporary;
    const SaveFolder folder(temporary.path());
    ASSERT_OK(folder.saveToSlot(4, saveFilledWith(1)));

    // Killed at any moment of the write.
    for (int delay = 0; delay < 2000; delay += 250) {
        inChild([&] {
            // Taken before the fork, because the new process needs the number of the writer it is
            // to kill. SIGKILL cannot be caught, so the writer gets no chance to tidy up.
            const pid_t self = getpid();
            if (fork() == 0) {
                usleep(static_cast<useconds_t>(delay));
                kill(self, SIGKILL);
                _exit(0);
            }
            // Writes over and over until killed, so the kill can land in any step. The fill byte
            // is between 2 and 8 and so never the 1 of the first save.
            for (;;)
                (void)folder.saveToSlot(4, saveFilledWith(static_cast<u8>(2 + delay % 7)));
        });
        // Whole: its checksum holds, and every byte is of one write.
        const Result<std::optional<SaveData>> kept = folder.readSlot(4);
        ASSERT_OK(kept);
        const SaveData& save = **kept;
        EXPECT_TRUE(std::all_of(save.bytes.begin(), save.bytes.end() - 1, [&](u8 b) { return b == save.bytes[0]; }))
            << delay;
    }
    // Must succeed whatever the killed writers left in the folder, and sets the known value for
    // the next two parts.
    ASSERT_OK(folder.saveToSlot(4, saveFilledWith(1)));

    // A disc that fills up, which the child's file size limit stands for.
    const int status = inChild([&] {
        // Going over the limit would otherwise end the process with this signal. Ignored, the
        // write fails with an error that the folder can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // 1000 bytes are fewer than the 7936 of a save, so the write breaks off partway. The limit
        // is set in the child and does not touch the parent.
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        const Outcome written = folder.saveToSlot(4, saveFilledWith(9));
        // Failed expectations in a child would not reach the parent's test result, so the verdict
        // travels as the exit code.
        _exit(written.failed() && written.error().find("cannot be written: File too large") != std::string::npos ? 0
                                                                                                                 : 1);
    });
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the full disc was not reported with its reason";
    EXPECT_FALSE(std::filesystem::exists(*folder.slotPath(4) += ".new"));
    EXPECT_EQ((*folder.readSlot(4))->bytes[0], 1);

    // A folder that the player may not write in; a test run as root gives up its rights for the try.
    namespace fs = std::filesystem;
    // Other users may enter and read the temporary folder, so that the child can still get to
    // Card1 after changing its user.
    fs::permissions(temporary.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(temporary / "Card1",
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    const int readOnly = inChild([&] {
        // Root is not held back by permission bits, so the try would succeed and prove nothing.
        // Exit code 2 tells a failed change of user from a wrong result.
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(2);
        const Outcome written = folder.saveToSlot(4, saveFilledWith(9));
        _exit(written.failed() && written.error().find("cannot be") != std::string::npos ? 0 : 1);
    });
    // Gives the rights back so that the temporary folder can be removed afterwards.
    fs::permissions(temporary / "Card1", fs::perms::owner_all);
    EXPECT_EQ(WEXITSTATUS(readOnly), 0) << "the read-only folder was not reported";
    EXPECT_EQ((*folder.readSlot(4))->bytes[0], 1);
}

TEST(SaveFolder, AFullDiskIsNamedAndLeavesNoPartOfTheNewSave)
{
    const TemporaryFolder temporary;
    const SaveFolder folder(temporary / "Saves");
    const std::filesystem::path slot = *folder.slotPath(4);
    // The first action stores the earlier save, and the second tries to replace it with the disk
    // full. The second one's text comes back in run.said.
    const test::FullDiskRun run = test::onFullDisk(
        temporary / "Saves", [&] { (void)folder.saveToSlot(4, saveFilledWith(1)); },
        [&] {
            const Outcome written = folder.saveToSlot(4, saveFilledWith(9));
            const Result<std::optional<SaveData>> kept = folder.readSlot(4);
            // Three findings go into one text: the error, whether a .new file is left, and whether
            // the earlier save still reads with its byte 1. False appears as 0 and true as 1.
            return concat(written.ok() ? "saved" : written.error(),
                          " | part left: ", std::filesystem::exists(std::filesystem::path(slot) += ".new"),
                          " | kept: ", kept.ok() && *kept && (**kept).bytes[0] == 1);
        });
    EXPECT_EQ(run.said, concat("the file ", std::filesystem::path(slot) += ".new", " cannot be written: ", run.reason,
                               "; the earlier ", slot, " is kept | part left: 0 | kept: 1"));
}

} // namespace
} // namespace corvath
