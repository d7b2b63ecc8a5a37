/*
 * Runs the whole Options hub against a recording host, from a pressed command to the settings,
 * exports and rows that result. ModsHub sets up the host, open builds the page, and press and goTo
 * move through it like a player. The hub rebuilds rows after its own commands, while news from
 * outside arrives through followHost, which answers whether anything changed. Mod rows stand below
 * the six Balance rows, so row numbers are counted from there. The fakes' public fields are
 * changed in the middle of a test to play the part of an export, a device job or an edited Mods
 * folder.
 */
#include "HubFixture.h"
#include "options/hub/OptionsHub.h"
#include "options/mods/ModsPage.h"
#include "saves/DeviceFilesFake.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using Command = OptionsCommand;
using enum ModsRowKind;

// The otherDisc argument lands in fileCount, the number of files meant for another disc. An entry
// can be playable and still have some.
ModListEntry expansion(std::string folder, std::string name, u8 playable, u8 unchanged = 0, s32 otherDisc = 0)
{
    return {.folderName = std::move(folder),
            .name = std::move(name),
            .author = "Ilse",
            .version = "1.2",
            .hasExpansion = playable,
            .unchanged = unchanged,
            .fileCount = otherDisc};
}

/// The Options on the Modding page of a host with exports and a Mods folder of every kind.
struct ModsHub {
    // Runs after the hub is constructed, so everything set here is read when open builds the page.
    // Tests can therefore go on changing the host between construction and open.
    ModsHub()
    {
        host.exports = &exports;
        host.examples = true;
        // Four entries for four cases: Lost Tower plays, Raw is unchanged, Broken can't play, and
        // Far plays but has one file for another disc.
        host.report = {.quillmarkFound = 1,
                       .quillmarkBuild = "0.9",
                       .italianFound = 1,
                       .entries = {expansion("Lost Tower", "The Lost Tower", 1), expansion("Raw", "Raw export", 0, 1),
                                   expansion("Broken", "Broken", 0), expansion("Far", "Far Shore", 1, 0, 1)}};
        host.current.mods.disc2Expansions = true;
    }

    void open() { hub.open(true); }
    // Gives back the step of the last press alone; with times at zero it is an empty step.
    OptionsStep press(Command command, s32 times = 1)
    {
        OptionsStep step;
        for (s32 k = 0; k < times; ++k)
            step = hub.handleCommand(command);
        return step;
    }
    const OptionsState& state() const { return hub.state; }
    // Uses at, so a wrong row number throws instead of reading past the rows.
    const OptionRow& row(s32 n) const { return state().rows.at(static_cast<size_t>(n)); }
    const OptionRow& cursorRow() const { return row(state().cursorRow); }
    void goTo(std::string_view label)
    {
        // Walks up first, as far as the Mods header's row, then down at most once per row, so a
        // target on either side of the cursor is found. The cursor skips rows that can't be
        // selected, so a locked row can't be reached and the final check fails.
        while (cursorRow().label != label && state().cursorRow > 6)
            press(Command::Up);
        for (size_t k = 0; k < state().rows.size() && cursorRow().label != label; ++k)
            press(Command::Down);
        ASSERT_EQ(cursorRow().label, label);
    }
    // Asks listModsRows directly with the host's present report and settings, so it works without
    // opening the hub.
    std::vector<ModsRowKind> kinds() const
    {
        std::vector<ModsRowKind> list;
        for (const ModsRow& row : listModsRows(host.report, host.current, ModsServices::of(host)))
            list.push_back(row.kind);
        return list;
    }

    FakeExports exports;
    // The hub is given this host, so the host must be declared first: members are built in order
    // and destroyed in reverse.
    RecordingPortHost host;
    OptionsHub hub{host, {}};
};

TEST(ModsPage, ListsEveryKindOfRowInItsOrder)
{
    ModsHub mods;
    // Lost Tower has no row of its own, as a playable expansion is reached through the chooser.
    // Far has one because of its file for another disc.
    EXPECT_THAT(mods.kinds(),
                testing::ElementsAre(ModsHeader, Assets, Quillmark, Italian, Disc2Header, Expansions, ExpansionChooser,
                                     UnplayableExpansion, UnplayableExpansion, OtherDiscExpansion, ExportDisc2,
                                     MakeShareable, ExtractExampleScenes));

    // With a device files service the page offers the switch in place of the Export page and leaves out what the
    // desktop alone runs; the thirteen kinds are all there between the two.
    const ModsServices device{.assetExports = true, .deviceFiles = true, .exampleScenes = false};
    const std::vector<ModsRow> onDevice = listModsRows(mods.host.report, mods.host.current, device);
    EXPECT_EQ(onDevice[1].kind, ExternalAssets);
    EXPECT_THAT(onDevice, testing::Not(testing::Contains(testing::Field(&ModsRow::kind, ExportDisc2))));

    // Without exports the header stands only for the mods that are found, and the Disc 2 part needs a reason.
    const ModsServices bare{};
    EXPECT_TRUE(listModsRows({}, {}, bare).empty());
    EXPECT_THAT(listModsRows({.italianFound = 1}, {}, bare),
                testing::ElementsAre(ModsRow{ModsHeader}, ModsRow{Italian}));
}

TEST(ModsPage, ExpansionsOffHideTheChooserTheirRowsAndTheShareableCopy)
{
    ModsHub mods;
    // The report still holds the four entries; the setting alone hides the rows made from them.
    // The export of Disc 2 stays, as it doesn't need an expansion.
    mods.host.current.mods.disc2Expansions = false;
    EXPECT_THAT(mods.kinds(), testing::ElementsAre(ModsHeader, Assets, Quillmark, Italian, Disc2Header, Expansions,
                                                   ExportDisc2, ExtractExampleScenes));
}

TEST(ModsPage, RowsShowTheMods)
{
    ModsHub mods;
    // The setting holds the folder name, Far, while the row shows the mod's name, Far Shore.
    mods.host.current.mods.disc2Expansion = "Far";
    mods.open();
    // Six Balance rows, then the page; the Options open on the chooser.
    EXPECT_EQ(mods.state().cursorRow, 12);
    EXPECT_EQ(mods.cursorRow().label, "Expansion");
    EXPECT_EQ(mods.cursorRow().value, "Far Shore");
    EXPECT_EQ(mods.cursorRow().help, (HelpLines{"Far Shore", "by Ilse, version 1.2", "Left and Right choose."}));
    // Seven rows are in view, so with the cursor on row 12 the window starts at 6 and the cursor
    // stands on its last line.
    EXPECT_EQ(mods.state().scrollTop, 6);
    EXPECT_EQ(mods.row(8).help[0], "Quillmark Build 0.9,");
    EXPECT_EQ(mods.row(13).value, "Unchanged");
    EXPECT_EQ(mods.row(13).help, (HelpLines{"Raw export", "is Disc 2 as exported. Edit", "its files to play it."}));
    EXPECT_EQ(mods.row(14).value, "Can't play");
    EXPECT_EQ(mods.row(15).value, "Other disc");
    EXPECT_EQ(mods.row(15).help[1], "has 1 file for another");
    EXPECT_EQ(mods.row(16).help[0], "Writes Disc 2's scripts and");
    // The shareable copy is made of the expansion chosen above, so its help follows the chooser.
    EXPECT_EQ(mods.row(17).help, (HelpLines{"Far Shore", "copied with only what you", "changed, for others to play."}));
    EXPECT_EQ(mods.row(18).label, "Extract example scenes");

    // An unknown build leaves no gap before the comma, and 3 files take the plural where 1 did
    // not.
    mods.host.report.quillmarkBuild.clear();
    mods.host.report.entries[3].fileCount = 3;
    // Needed because the rows are a built list: editing the report by hand doesn't change those
    // already made.
    mods.hub.rebuildOptionRows();
    EXPECT_EQ(mods.row(8).help[0], "Quillmark Build,");
    EXPECT_EQ(mods.row(15).help[1], "has 3 files for another");
}

TEST(ModsPage, TheChooserStepsThroughPlayableExpansionsAndWraps)
{
    ModsHub mods;
    mods.open();
    // Nothing is chosen yet, and the chooser falls back to the first playable expansion.
    EXPECT_EQ(mods.cursorRow().value, "The Lost Tower");
    // Raw and Broken lie between the two in the report and are stepped over. The next Right wraps
    // from Far to Lost Tower, and Left wraps back.
    mods.press(Command::Right);
    EXPECT_EQ(mods.host.current.mods.disc2Expansion, "Far");
    mods.press(Command::Right);
    EXPECT_EQ(mods.host.current.mods.disc2Expansion, "Lost Tower");
    mods.press(Command::Left);
    EXPECT_EQ(mods.host.current.mods.disc2Expansion, "Far");
    EXPECT_EQ(mods.host.applied, 3);

    // With one playable expansion there is nothing to choose between.
    ModsHub one;
    // Cuts off Far and leaves Lost Tower as the only playable entry. Neither direction may apply
    // settings then, since nothing would change.
    one.host.report.entries.resize(3);
    one.open();
    ASSERT_EQ(one.cursorRow().label, "Expansion");
    one.press(Command::Right);
    one.press(Command::Left);
    EXPECT_EQ(one.host.applied, 0);
}

TEST(ModsPage, SwitchesApplyAtOnceAndConfirmOpensThePages)
{
    ModsHub mods;
    mods.open();
    mods.goTo("Expansions");
    // Confirm flips the switch like Left and Right do, and the settings reach the host with that
    // press, not on leaving the page.
    mods.press(Command::Confirm);
    EXPECT_FALSE(mods.host.current.mods.disc2Expansions);
    EXPECT_EQ(mods.host.applied, 1);
    // The chooser went with the expansions.
    EXPECT_NE(mods.row(mods.state().cursorRow + 1).label, "Expansion");

    mods.goTo("Quillmark");
    mods.press(Command::Confirm);
    EXPECT_EQ(mods.state().pageTitle, "Quillmark");
    // Going back puts the cursor on the row that opened the page, and the same holds for Assets
    // below.
    mods.press(Command::Cancel);
    EXPECT_EQ(mods.cursorRow().label, "Quillmark");
    mods.goTo("Italian");
    mods.press(Command::Confirm);
    EXPECT_EQ(mods.state().pageTitle, "Italian");
    mods.press(Command::Cancel);

    mods.goTo("Assets");
    mods.press(Command::Confirm);
    EXPECT_TRUE(mods.state().exportPageOpen);
    EXPECT_EQ(mods.state().pageTitle, "Assets");
    // The same thirteen rows that buildExportRows gives, now reached through the hub.
    EXPECT_EQ(mods.state().rows.size(), 13u);
    mods.press(Command::Cancel);
    EXPECT_EQ(mods.cursorRow().label, "Assets");
}

TEST(ModsPage, ExportDisc2StartsAndCancelsAndFollowsTheExport)
{
    ModsHub mods;
    mods.open();
    mods.goTo("Export Disc 2");
    mods.press(Command::Confirm);
    EXPECT_THAT(mods.exports.started, testing::ElementsAre(ExportKind::Disc2));
    // A fresh start has a total of zero, so there is no percentage to show yet.
    EXPECT_EQ(mods.cursorRow().value, "Working");
    EXPECT_EQ(mods.cursorRow().help[0], "Writing Disc 2's files.");

    mods.exports.current.done = 7;
    mods.exports.current.total = 9;
    // The revision decides whether there is news. New counts alone are not looked at, so the page
    // isn't rebuilt on every call while an export stands still.
    EXPECT_FALSE(mods.hub.followHost()) << "nothing moved on";
    ++mods.exports.current.revision;
    EXPECT_TRUE(mods.hub.followHost());
    EXPECT_EQ(mods.cursorRow().value, "77%");

    // The same row that started the export cancels it while it runs.
    mods.press(Command::Confirm);
    EXPECT_EQ(mods.exports.cancels, 1);
    EXPECT_EQ(mods.cursorRow().value, "Cancelled");
}

// Seven rows show, and the scroll follows only the cursor, which passes over the status row: while the dump runs from
// its own row the status lies below the window, and R1 pages the list down to it without losing the cancel.
TEST(ModsPage, TheExportStatusComesIntoViewByPagingWhileTheDumpRuns)
{
    ModsHub mods;
    mods.open();
    mods.goTo("Assets");
    mods.press(Command::Confirm);
    mods.goTo("Dump disc assets");
    mods.press(Command::Confirm);
    ASSERT_THAT(mods.exports.started, testing::ElementsAre(ExportKind::DiscAssets));
    constexpr s32 kStatusRow = 12;
    EXPECT_EQ(mods.row(kStatusRow).label, "Export status");
    EXPECT_EQ(mods.cursorRow().label, "Cancel export");
    // The dump is row 10, so the window shows rows 4 to 10 and the status on row 12 is out of
    // sight.
    EXPECT_EQ(mods.state().scrollTop, mods.state().cursorRow - 6);

    mods.press(Command::R1);
    // The window now starts at 6 and ends on the status row. Row 10 is still inside it, so
    // returning to the cancel doesn't scroll back.
    EXPECT_EQ(mods.state().scrollTop, kStatusRow - 6);
    mods.goTo("Cancel export");
    EXPECT_EQ(mods.state().scrollTop, kStatusRow - 6);
    mods.exports.current.done = 3;
    mods.exports.current.total = 4;
    ++mods.exports.current.revision;
    // Following the progress rebuilds the rows; the scroll position has to survive that, or the
    // status would slip out of view again.
    EXPECT_TRUE(mods.hub.followHost());
    EXPECT_EQ(mods.row(kStatusRow).value, "75%");
    EXPECT_EQ(mods.state().scrollTop, kStatusRow - 6);
}

TEST(ModsPage, AnotherExportLocksTheJobRows)
{
    ModsHub mods;
    // Set before open, so the page is built with the lock already in place.
    mods.exports.current = {.state = ExportState::Working, .kind = ExportKind::Textures, .total = 5};
    mods.open();
    const auto at = std::ranges::find(mods.state().rows, "Export Disc 2", &OptionRow::label);
    ASSERT_NE(at, mods.state().rows.end());
    EXPECT_TRUE(at->isNotice);
    EXPECT_EQ(at->value, "");
    // The cursor passes over it and the shareable copy's row, locked as well.
    mods.goTo("Extract example scenes");
    mods.press(Command::Up);
    // Rows 17 and 16 are both locked, so one Up from row 18 lands on Far's row, 15.
    EXPECT_EQ(mods.cursorRow().label, "Far Shore");
    // Confirmed anyway, it does nothing.
    mods.hub.state.cursorRow = static_cast<s32>(at - mods.state().rows.begin());
    // The cue is the same one that a refused start gives on the Assets page.
    EXPECT_EQ(mods.press(Command::Confirm).soundCue, 4);
    EXPECT_TRUE(mods.exports.started.empty());
}

TEST(ModsPage, ASecondConfirmReplacesTheShareableCopyOnlyWhileTheCursorStays)
{
    ModsHub mods;
    mods.exports.copyExists = true;
    mods.open();
    mods.goTo("Make shareable");
    // The first Confirm asks without replace, learns that a copy exists and arms the row for a
    // second one.
    mods.press(Command::Confirm);
    EXPECT_EQ(mods.cursorRow().help, (HelpLines{"Its copy is in Mods already.", "Confirm again to replace it.", ""}));
    // Leaving the row and coming back drops the pending question, so its usual help is shown
    // again.
    mods.press(Command::Up);
    mods.press(Command::Down);
    EXPECT_EQ(mods.cursorRow().help[0], "The Lost Tower");
    mods.press(Command::Confirm);
    mods.press(Command::Confirm);
    using Call = std::pair<std::string, bool>;
    // Three calls and not two: after the cursor moved, Confirm had to ask anew before the last one
    // could replace. The calls carry the folder name, Lost Tower, not the name on the row.
    EXPECT_THAT(mods.exports.shareable,
                testing::ElementsAre(Call{"Lost Tower", false}, Call{"Lost Tower", false}, Call{"Lost Tower", true}));
}

TEST(ModsPage, ExampleScenesAlreadyThereAreReplacedOnTheSecondConfirm)
{
    ModsHub mods;
    // The host answers that the scenes are there until the test changes the answer, so the first
    // Confirm copies nothing and turns into a question.
    mods.host.exampleAnswer = ExampleCopy::AlreadyThere;
    mods.open();
    mods.goTo("Extract example scenes");
    EXPECT_EQ(mods.cursorRow().help[0], "Copies the example scenes");
    mods.press(Command::Confirm);
    EXPECT_EQ(mods.cursorRow().help,
              (HelpLines{"They're in Mods already.", "Confirm again to replace", "them and your changes."}));
    mods.host.exampleAnswer = ExampleCopy::Copied;
    mods.press(Command::Confirm);
    EXPECT_EQ(mods.cursorRow().help[0], "Copied into the Mods folder.");
    // The replace flags of the two presses: false for the question, true for the answer to it.
    EXPECT_THAT(mods.host.copies, testing::ElementsAre(false, true));
    mods.host.exampleAnswer = ExampleCopy::Failed;
    mods.press(Command::Confirm);
    // A failure is told in the row's help, in place of the message from the copy before.
    EXPECT_EQ(mods.cursorRow().help, (HelpLines{"Couldn't copy them into", "the Mods folder.", ""}));
}

TEST(ModsPage, TheDeviceRowsFollowThePageAndSwitchOnWhatAnAddBroughtIn)
{
    FakeDeviceFiles device;
    device.content = {{.kind = 2, .path = "packs/Glow", .name = "Glow", .sizeBytes = 2'000'000}};
    ModsHub mods;
    mods.host.device = &device;
    // Without entries there is no chooser and no expansion row, which keeps the count of rows
    // above the device part fixed.
    mods.host.report.entries.clear();
    mods.open();
    // Balance, then Mods, External assets, Quillmark, Italian, Disc 2, Expansions, Extract example scenes.
    const s32 first = 6 + 7;
    EXPECT_EQ(mods.state().modsDeviceRowsStart, first);
    // The device part has four rows here: its header, two more and the one pack in the fake's
    // content.
    ASSERT_EQ(mods.state().rows.size(), static_cast<size_t>(first + 4));
    EXPECT_TRUE(mods.row(first).isHeader);
    EXPECT_EQ(mods.row(first).label, "This device");
    EXPECT_EQ(mods.row(first + 3).label, "Glow");

    // Confirm on a device row goes to the device page, counted from its header.
    mods.goTo("Add zip file");
    mods.press(Command::Confirm);
    EXPECT_EQ(device.started.size(), 1u);
    // The press has already taken in the started job, so following finds nothing new.
    EXPECT_FALSE(mods.hub.followHost()) << "nothing moved on";

    // A pack brought in switches the external assets on; a Quillmark Build, the content mod.
    device.set({.jobKind = DeviceJobKind::AddZipFile,
                .state = DeviceJobState::Finished,
                .result = DeviceJobResult{.kind = 1, .name = "Glow"}});
    EXPECT_TRUE(mods.hub.followHost());
    // Just the switch that goes with the added content may move, so Quillmark is checked to be
    // still off, and settings are applied once.
    EXPECT_TRUE(mods.host.current.assets.external);
    EXPECT_FALSE(mods.host.current.mods.quillmark.enabled);
    EXPECT_EQ(mods.host.applied, 1);
    mods.press(Command::Confirm);
    device.set({.jobKind = DeviceJobKind::AddZipFile,
                .state = DeviceJobState::Finished,
                .result = DeviceJobResult{.kind = 0, .name = "Build 3"}});
    EXPECT_TRUE(mods.hub.followHost());
    EXPECT_TRUE(mods.host.current.mods.quillmark.enabled);
    EXPECT_EQ(mods.host.applied, 2);
    // Each outcome is taken once: switched off again, the content mod stays off.
    mods.goTo("Quillmark");
    mods.press(Command::Left);
    EXPECT_FALSE(mods.host.current.mods.quillmark.enabled);
    // The job changes again, so the page does follow, but there is no new result. An outcome taken
    // a second time would switch Quillmark on and raise the count to 4.
    device.set({.jobKind = DeviceJobKind::AddZipFile, .state = DeviceJobState::EndedWithNothingToShow});
    EXPECT_TRUE(mods.hub.followHost());
    EXPECT_FALSE(mods.host.current.mods.quillmark.enabled);
    EXPECT_EQ(mods.host.applied, 3);

    // Mod rows that appear above the device rows keep the cursor on its row.
    mods.goTo("Glow");
    // Lost Tower brings the chooser and Broken a row of its own, so the device rows move down by
    // two, from 13 to 15. The cursor has to move with them or it would end up on another row.
    mods.host.report.entries = {expansion("Lost Tower", "The Lost Tower", 1), expansion("Broken", "Broken", 0)};
    EXPECT_TRUE(mods.hub.followHost());
    EXPECT_EQ(mods.state().modsDeviceRowsStart, first + 2);
    EXPECT_EQ(mods.cursorRow().label, "Glow");
}

TEST(AssetsPage, SwitchesApplyAndExportsStartOrCancel)
{
    ModsHub mods;
    mods.open();
    mods.goTo("Assets");
    mods.press(Command::Confirm);
    // Stops here if the page didn't open, as the row numbers below belong to the Assets page.
    ASSERT_TRUE(mods.state().exportPageOpen);
    EXPECT_EQ(mods.state().cursorRow, 0);

    mods.press(Command::Right);
    EXPECT_TRUE(mods.host.current.assets.external);
    EXPECT_EQ(mods.cursorRow().value, "On");

    mods.goTo("Export text");
    // Called directly instead of through press, because the test wants its answer: true means that
    // something was done.
    EXPECT_TRUE(mods.hub.confirmOption());
    EXPECT_THAT(mods.exports.started, testing::ElementsAre(ExportKind::TextAndFont));
    EXPECT_EQ(mods.cursorRow().label, "Cancel export");
    // Left and right on an export row change nothing.
    const s32 applied = mods.host.applied;
    EXPECT_FALSE(mods.hub.changeOptionValue(1));
    EXPECT_EQ(mods.host.applied, applied);

    // Another export's row is passed over; confirmed anyway it does nothing, and the rows stay.
    mods.press(Command::Down);
    // Rows 10 and 11 are locked and row 12 is the status, so Down finds no row to go to and the
    // cursor stays on 9.
    EXPECT_EQ(mods.cursorRow().label, "Cancel export");
    // Puts the cursor where the commands can't take it, to show that confirming checks the row
    // itself and doesn't rely on the cursor's path.
    mods.hub.state.cursorRow = 10;
    const u64 revision = mods.state().exportPageRevision;
    EXPECT_EQ(mods.press(Command::Confirm).soundCue, 4);
    EXPECT_EQ(mods.state().exportPageRevision, revision);

    // Back on the running export's own row, where Confirm is the cancel.
    mods.hub.state.cursorRow = 9;
    const u32 shown = mods.hub.rowsGeneration();
    EXPECT_TRUE(mods.hub.confirmOption());
    EXPECT_EQ(mods.exports.cancels, 1);
    EXPECT_EQ(mods.row(12).value, "Cancelled");
    EXPECT_NE(mods.hub.rowsGeneration(), shown) << "the screen is drawn anew at once";

    // A start that the exports refuse plays the refusal.
    mods.exports.startsAccepted = false;
    mods.hub.state.cursorRow = 10;
    EXPECT_EQ(mods.press(Command::Confirm).soundCue, 4);
    // No row is under the cursor, so confirming does nothing and says so, without using -1 as an
    // index.
    mods.hub.state.cursorRow = -1;
    EXPECT_FALSE(mods.hub.confirmOption());
}

TEST(AssetsPage, ProgressReachesThePageWithinAFrame)
{
    ModsHub mods;
    mods.open();
    mods.goTo("Assets");
    mods.press(Command::Confirm);
    // Replaces the status as if the export had moved on by itself, with no command given to the
    // hub.
    mods.exports.current = {
        .state = ExportState::Working, .kind = ExportKind::MusicWavs, .done = 12, .total = 40, .revision = 5};
    EXPECT_TRUE(mods.hub.followHost());
    EXPECT_EQ(mods.row(12).value, "WAV 12/40");
    // The second call sees revision 5 again and reports no change, so the page is redrawn once per
    // step of progress.
    EXPECT_FALSE(mods.hub.followHost());
}

} // namespace
} // namespace corvath::test
