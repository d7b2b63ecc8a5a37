/*
 * Tests the two pages that pass file jobs to a device's own service: the saves page and the page
 * of installed content. A confirm starts a job on the fake device, which records it and returns at
 * once. The test then plays the device's part by setting a new status, and the page takes it in
 * when it is polled. The usual order is confirm, set, poll, then read the rows, because an outcome
 * belongs to the page that waits for it. The fake is declared before the page that uses it, so it
 * is destroyed after it.
 */
#include "../HelpText.h"
#include "DeviceFilesFake.h"
#include "SavesFixture.h"
#include "options/saves/DeviceContentPage.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using enum DeviceJobKind;
using enum DeviceJobState;
using testing::ElementsAre;
using testing::Pair;

// Lines left out become empty strings. All three are compared, so old text left in a later line
// fails the check.
HelpLines lines(std::string_view a, std::string_view b = {}, std::string_view c = {})
{
    return {std::string(a), std::string(b), std::string(c)};
}

std::vector<std::string> labelsOf(const std::vector<OptionRow>& rows)
{
    std::vector<std::string> labels;
    for (const OptionRow& row : rows)
        labels.push_back(row.label);
    return labels;
}

TEST(SavesPageWithADevice, StartsTheDevicesJobsFromTheirRows)
{
    FakeDeviceFiles device;
    SavesRig rig(&device);
    const std::vector<OptionRow> rows = rig.page.buildRows();
    EXPECT_THAT(labelsOf(rows), ElementsAre("Import saves", "Export card", "This device", "Add disc images",
                                            "Add disc folder", "Back up saves", "Restore saves", "Save the log"));
    EXPECT_TRUE(rows[2].isHeader);
    for (const OptionRow& row : rows) {
        if (!row.isHeader) {
            EXPECT_TRUE(readsInOrder(joinedHelp(row.help))) << row.label << ": " << joinedHelp(row.help);
        }
    }
    EXPECT_EQ(rows[1].help, lines("Saves a card as a memory card", "image for emulators."));

    // Row 1 is left for later because it writes a card image first, row 2 is a header, and row 6
    // needs two confirms.
    for (const s32 row : {0, 3, 4, 5, 7})
        EXPECT_TRUE(rig.page.confirm(row)) << row;
    // Restoring replaces the saves, so it asks first.
    EXPECT_TRUE(rig.page.confirm(6));
    EXPECT_EQ(rig.row(6).help, lines("This replaces your saves.", "Press Confirm again to pick", "the backup."));
    EXPECT_TRUE(rig.page.confirm(6));
    // The restore comes once and last, since its first confirm only asked. A job started by that
    // first confirm would appear twice here.
    EXPECT_THAT(device.started,
                ElementsAre(Pair(PickFileToImport, ""), Pair(AddDiscImages, ""), Pair(AddDiscFolder, ""),
                            Pair(BackUpSaves, ""), Pair(SaveTheLog, ""), Pair(RestoreSaves, "")));
    EXPECT_EQ(rig.page.mode(), SavesPageMode::List) << "the picker, not the folder browser";

    // An export hands the written image to the device.
    EXPECT_TRUE(rig.page.confirm(1));
    // The job's text carries the path of the image just written; the jobs above passed an empty
    // text.
    EXPECT_EQ(device.started.back(), std::pair(HandOutCardImage, (rig.home / "Saves/Cards/Card 1.mcr").native()));

    // The device now refuses to start jobs, and the confirm must pass that on as false.
    device.accepts = false;
    EXPECT_FALSE(rig.page.confirm(3));
    EXPECT_FALSE(rig.page.confirm(0));
    EXPECT_FALSE(rig.page.confirm(2)) << "the header";
}

TEST(SavesPageWithADevice, ImportsTheFileThePickerGaveOnce)
{
    FakeDeviceFiles device;
    SavesRig rig(&device);
    // A real card image with one save in it, because the page reads the file once the picker
    // returns it.
    const std::filesystem::path card = rig.offer("picked.mcr", rawCardOf({saveIn(1)}));
    ASSERT_TRUE(rig.page.confirm(0));
    // The first poll sees a new status and returns true. The second finds the same generation and
    // returns false, so the rows need no rebuilding.
    device.set({.jobKind = PickFileToImport, .state = WaitingForPicker});
    EXPECT_TRUE(rig.page.pollDevice());
    EXPECT_FALSE(rig.page.pollDevice()) << "nothing new";
    EXPECT_EQ(rig.row(0).help, lines("Waiting for the file picker."));
    // The poll that sees the finished pick also reads the card and moves the page to Import; no
    // further confirm is needed.
    device.set({.jobKind = PickFileToImport, .state = Finished, .pickedPath = card.native()});
    EXPECT_TRUE(rig.page.pollDevice());
    EXPECT_EQ(rig.page.mode(), SavesPageMode::Import);
    EXPECT_EQ(rig.page.importedSaves().size(), 1u);
}

TEST(SavesPageWithADevice, LaysHowAJobGoesOverItsRow)
{
    // The file being copied is one more than the files done, so 0 of 3 reads "file 1 of 3". A
    // total of 0 bytes gives 0% instead of a division by zero, and a missing file count reads "1
    // of 1". Underscores in names are shown as spaces. A folder job without a total is still
    // scanning and shows how many files it has found.
    const struct {
        DeviceFileStatus status;
        s32 row;
        HelpLines help;
    } cases[] = {
        {{.jobKind = AddDiscImages,
          .state = Working,
          .name = "disc_1.bin",
          .doneCount = 0,
          .totalCount = 3,
          .bytesDone = 50,
          .bytesTotal = 100},
         3,
         lines("Copying file 1 of 3:", "disc 1.bin", "50% done.")},
        {{.jobKind = AddDiscFolder, .state = Working, .name = "Games", .doneCount = 4},
         4,
         lines("Scanning folder:", "Games", "4 disc files found.")},
        {{.jobKind = BackUpSaves, .state = Working, .bytesDone = 9, .bytesTotal = 0},
         5,
         lines("Copying file 1 of 1:", "", "0% done.")},
        {{.jobKind = SaveTheLog, .state = Failed, .error = DeviceJobError::CannotWriteFile, .name = "log.txt"},
         7,
         lines("Couldn't write the file", "log.txt")},
        {{.jobKind = HandOutCardImage, .state = Failed, .error = DeviceJobError::NoFilePicker},
         1,
         lines("This device has no file", "picker.")},
    };
    for (const auto& [status, row, help] : cases) {
        // A new device and page for each case, so that no earlier job or message remains.
        FakeDeviceFiles device;
        SavesRig rig(&device);
        // A failure shows only on the page that started the job.
        ASSERT_TRUE(rig.page.confirm(row));
        device.set(status);
        rig.page.pollDevice();
        EXPECT_EQ(rig.row(row).help, help) << row;
    }

    // An outcome shows only on the page that waits for it; the Mods page's jobs never.
    FakeDeviceFiles device;
    SavesRig rig(&device);
    // Kept from before the job, to show that the finished status leaves the row as it was.
    const HelpLines idle = rig.row(5).help;
    device.set({.jobKind = BackUpSaves, .state = Finished, .totalCount = 12});
    rig.page.pollDevice();
    EXPECT_EQ(rig.row(5).help, idle);
    ASSERT_TRUE(rig.page.confirm(5));
    EXPECT_EQ(rig.row(5).help, lines("Backed up 12 files."));
    // A zip job has no row on this page, so its progress must not appear in one.
    device.set({.jobKind = AddZipFile, .state = Working});
    rig.page.pollDevice();
    EXPECT_THAT(rig.page.buildRows(),
                testing::Each(testing::Field(&OptionRow::help, testing::Ne(lines("Extracting:")))));
}

DeviceContentItem item(std::string name, u64 size, u8 kind = 1)
{
    // The path is built from the name before the name is moved away. Initialisers run in the order
    // written, so moving the name first would leave the path without it.
    return {.kind = kind, .path = "/device/" + name, .name = std::move(name), .sizeBytes = size};
}

TEST(DeviceContentPage, StartsFromTheDevicesContentAndItsPresentStatus)
{
    FakeDeviceFiles device;
    device.content = {item("Story_mod", 1'500'000), item("HD sprites", 2'000'000'000, 2)};
    // This status is set before the page exists. The page must treat it as already seen, or it
    // would announce an old job as its own.
    device.set({.jobKind = AddZipFile, .state = Finished, .result = DeviceJobResult{.kind = 1, .name = "old"}});
    DeviceContentPage page(device);
    EXPECT_FALSE(page.poll()) << "the status it started with is seen";
    EXPECT_EQ(page.lastResult(), std::nullopt) << "and its outcome taken";
    // -1 means that no row is selected.
    EXPECT_EQ(page.selectedRow(), -1);

    // The header and the two add rows come first, so item k of the content is row 3 + k.
    const std::vector<OptionRow> rows = page.buildRows();
    EXPECT_THAT(labelsOf(rows), ElementsAre("This device", "Add zip file", "Add folder", "Story mod", "HD sprites"));
    EXPECT_TRUE(rows[0].isHeader);
    EXPECT_EQ(rows[2].help, lines("Adds a mod or texture pack", "from a folder. Unpack .7z and", ".rar files first."));
    // Megabytes are rounded to whole numbers, so 1,500,000 bytes read "2 MB"; gigabytes keep one
    // decimal.
    EXPECT_EQ(rows[3].value, "2 MB");
    EXPECT_EQ(rows[3].help, lines("Story mod", "Mod, 2 MB.", "Press Confirm to remove it."));
    EXPECT_EQ(rows[4].value, "2.0 GB");
}

TEST(DeviceContentPage, SizesAreInThousands)
{
    // Halves round up and nothing is shown below 1 KB: 499 bytes would round to 0 but read "1 KB".
    // The unit is chosen before the rounding, so 999,999 bytes stay in KB and read "1000 KB".
    for (const auto& [bytes, text] : {std::pair<u64, const char*>{0, "1 KB"},
                                      {499, "1 KB"},
                                      {1'499, "1 KB"},
                                      {1'500, "2 KB"},
                                      {999'999, "1000 KB"},
                                      {1'000'000, "1 MB"},
                                      {1'500'000'000, "1.5 GB"}})
        EXPECT_EQ(contentSizeText(bytes), text) << bytes;
}

TEST(DeviceContentPage, RemovesAnItemOnTheSecondConfirmOfItsRow)
{
    FakeDeviceFiles device;
    device.content = {item("First", 10), item("Second", 20), item("Third", 30)};
    DeviceContentPage page(device);
    // Row 4 is the second item. The first confirm selects it and changes its help into the
    // question; nothing is removed yet.
    EXPECT_TRUE(page.confirm(4));
    EXPECT_EQ(page.buildRows()[4].help, lines("Second", "Press Confirm again to", "remove it from this device."));
    // Another row only moves the selection.
    EXPECT_TRUE(page.confirm(5));
    EXPECT_TRUE(device.removed.empty());
    // Row 5 was selected by the confirm before, so this one removes its item. Row 4 lost its claim
    // when the selection moved.
    EXPECT_TRUE(page.confirm(5));
    EXPECT_THAT(device.removed, ElementsAre("Third"));
    // The message stays on the row that now is the last.
    const std::vector<OptionRow> rows = page.buildRows();
    // Three rows and the two items left make five, so row 5 no longer exists. The assertion
    // protects the read of row 4.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[4].help, lines("Removed Third."));

    // The fake keeps the item in its content unless the answer is Removed, so the row stays and is
    // marked as pending. The selection is cleared first so that the two confirms below count from
    // the start.
    device.removal = DeviceRemoval::RemovedAtNextStart;
    page.clearSelection();
    EXPECT_TRUE(page.confirm(3));
    EXPECT_TRUE(page.confirm(3));
    EXPECT_EQ(page.buildRows()[3].value, "Pending");
    EXPECT_EQ(page.buildRows()[3].help, lines("First", "Will be removed when you", "restart Corvath."));
    EXPECT_FALSE(page.confirm(3)) << "marked already";

    // A failed removal keeps the item in its row, and the message takes the place of the question.
    device.removal = DeviceRemoval::Failed;
    EXPECT_TRUE(page.confirm(4));
    EXPECT_TRUE(page.confirm(4));
    EXPECT_EQ(page.buildRows()[4].help, lines("Couldn't remove it."));

    // While a job runs nothing is removed.
    device.set({.jobKind = AddFolder, .state = Working});
    // No poll comes before this, so the confirm has to heed the device's running job by itself.
    // The two rows after it are one past the end of the list and the header.
    EXPECT_FALSE(page.confirm(4));
    EXPECT_FALSE(page.confirm(9));
    EXPECT_FALSE(page.confirm(0));
}

TEST(DeviceContentPage, FollowsAnAddJobToWhatItBroughtIn)
{
    FakeDeviceFiles device;
    DeviceContentPage page(device);
    ASSERT_TRUE(page.confirm(1));
    EXPECT_THAT(device.started, ElementsAre(Pair(AddZipFile, "")));
    // 1 of 4 bytes gives the 25% checked below.
    device.set({.jobKind = AddZipFile, .state = Working, .name = "pack.zip", .bytesDone = 1, .bytesTotal = 4});
    EXPECT_TRUE(page.poll());
    EXPECT_EQ(page.buildRows()[1].help, lines("Extracting:", "pack.zip", "25% done."));

    const DeviceJobResult added{.kind = 0, .name = "Build 3.1.4"};
    // The content is changed before the status, so the poll that sees the job's end already finds
    // the new item when it reads the list again.
    device.content = {item("Quillmark", 5'000, 0)};
    device.set({.jobKind = AddZipFile, .state = Finished, .result = added});
    EXPECT_TRUE(page.poll());
    EXPECT_EQ(page.lastResult(), added);
    EXPECT_EQ(page.items().size(), 1u);
    // "Quillmark Build 3.1.4" is too long for the line and is cut, with dots in place of the rest.
    EXPECT_EQ(page.buildRows()[1].help, lines("Added Quillmark Build ...", "Restart Corvath to use it."));

    // The outcome is taken once; a later ending replaces nothing.
    device.set({.jobKind = AddZipFile, .state = EndedWithNothingToShow});
    page.poll();
    EXPECT_EQ(page.lastResult(), added);

    // An add job without a total count is still scanning; once the total is known it reads as
    // copying, so 0 done of 9 is "file 1 of 9". A result with a count names the number of files. A
    // result that replaces the current one swaps the restart line for a longer notice, and an
    // empty name adds nothing after Quillmark.
    const struct {
        DeviceFileStatus status;
        s32 row;
        HelpLines help;
    } cases[] = {
        {{.jobKind = AddFolder, .state = Working, .name = "Mods", .doneCount = 2},
         2,
         lines("Scanning folder:", "Mods", "2 files found.")},
        {{.jobKind = AddFolder, .state = Working, .name = "Mods", .doneCount = 0, .totalCount = 9},
         2,
         lines("Copying file 1 of 9:", "Mods", "0% done.")},
        {{.jobKind = AddFolder, .state = Finished, .result = DeviceJobResult{.kind = 3, .name = "art", .count = 7}},
         2,
         lines("Added 7 files from", "art.", "Restart Corvath to use them.")},
        {{.jobKind = AddZipFile, .state = Failed, .error = DeviceJobError::NotAZipFile},
         1,
         lines("That's not a zip file. Unpack", ".7z and .rar files first, then", "use Add folder.")},
        {{.jobKind = AddZipFile, .state = Failed, .error = DeviceJobError::NoUsableContent},
         1,
         lines("No mod or texture pack found", "that Corvath can use.")},
        {{.jobKind = AddZipFile, .state = Finished, .result = DeviceJobResult{.kind = 0, .replacesCurrent = 1}},
         1,
         lines("Added Quillmark.", "It replaces the current one", "when you restart Corvath.")},
    };
    for (const auto& [status, row, help] : cases) {
        FakeDeviceFiles fresh;
        DeviceContentPage waiting(fresh);
        // The page has to start the job itself first, or it would not take a failure or a result
        // as its own.
        ASSERT_TRUE(waiting.confirm(row));
        fresh.set(status);
        waiting.poll();
        // The first help line names the case when a check fails.
        EXPECT_EQ(waiting.buildRows()[static_cast<size_t>(row)].help, help) << help[0];
    }
}

} // namespace
} // namespace corvath::test
