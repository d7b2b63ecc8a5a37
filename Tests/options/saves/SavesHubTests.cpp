/*
 * Drives the options hub with the commands a player would give and checks what its state shows
 * while the saves manager's page is up. Each command goes through handleCommand(), which returns a
 * step with the sound cue and the close flag, and the hub's state then holds the title, rows,
 * cursor and scroll place. The saves page can take over paging and Cancel while it browses a
 * folder, and a cursor move withdraws its messages and pending confirmations.
 */
#include "../CaptureFixture.h"
#include "../HubFixture.h"
#include "SavesFixture.h"
#include "options/hub/OptionsHub.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using Command = OptionsCommand;

// The hub is handed pointers into saves and a reference to host, so both are declared before it:
// members are built in that order and destroyed in reverse. Only the step of the latest command is
// kept in last.
struct SavesHub {
    SavesHub() : hub(host, {.saveFolder = &saves.saveFolder, .saveTitles = &saves.titles}) { hub.open(false); }

    void press(Command command, s32 times = 1)
    {
        for (s32 k = 0; k < times; ++k)
            last = hub.handleCommand(command);
    }
    const OptionsState& state() const { return hub.state; }

    SavesRig saves;
    RecordingPortHost host;
    OptionsHub hub;
    OptionsStep last;
};

TEST(SavesHub, TheSavesManagerIsThePageBeforeModding)
{
    SavesHub options;
    EXPECT_EQ(options.hub.optionPageCount(), 6);
    options.press(Command::L1);
    EXPECT_EQ(options.state().pageTitle, "Modding");
    options.press(Command::L1);
    // Page numbers count from 0: with six pages Modding is 5 and Saves is 4.
    EXPECT_EQ(options.state().pageNumber, 4);
    EXPECT_EQ(options.state().pageTitle, "Saves");
    EXPECT_EQ(options.state().rows.size(), 2u);
    options.press(Command::Down);
    options.press(Command::Right);
    EXPECT_EQ(options.state().rows[1].value, "Card 2");
    EXPECT_EQ(options.state().cursorRow, 1) << "a change keeps the cursor";

    // Without a save folder there is no such page.
    RecordingPortHost host;
    OptionsHub none(host, {});
    none.open(false);
    EXPECT_EQ(none.optionPageCount(), 5);
}

TEST(SavesHub, WithKeyCaptureTooThereAreSevenPagesAndTheSavesManagerIsTheSixth)
{
    SavesRig saves;
    FakeKeyCapture keys;
    RecordingPortHost host;
    OptionsHub hub(host, {.saveFolder = &saves.saveFolder, .saveTitles = &saves.titles, .keys = &keys});
    hub.open(false);
    ASSERT_EQ(hub.optionPageCount(), 7);
    std::vector<std::string> titles;
    // Eight turns over seven pages, so that the last title recorded proves the wrap to Display.
    for (s32 k = 0; k < 8; ++k) {
        titles.push_back(hub.state.pageTitle);
        hub.handleCommand(Command::R1);
    }
    EXPECT_THAT(titles,
                testing::ElementsAre("Display", "Sound", "Camera", "Fixes", "Controls", "Saves", "Modding", "Display"));
    // R1 went round once and stands on Sound: back over Display to the last page and the one before it.
    hub.handleCommand(Command::L1);
    hub.handleCommand(Command::L1);
    EXPECT_EQ(hub.state.pageTitle, "Modding");
    EXPECT_TRUE(hub.isOnLastOptionPage());
    hub.handleCommand(Command::L1);
    EXPECT_EQ(hub.state.pageNumber, 5);
    EXPECT_TRUE(hub.isOnSavesPage());
    hub.handleCommand(Command::L1);
    EXPECT_TRUE(hub.isOnControlsPage());
}

TEST(SavesHub, BrowsingPagesThroughTheListAndCancelComesBackAPlaceAtATime)
{
    SavesHub options;
    // Numbering from 10 keeps two digits in each name, so order by name is also order by number:
    // card10 to card21, after the way up, make 13 rows.
    for (s32 k = 0; k < 12; ++k)
        options.saves.home.write("Cards/card" + std::to_string(10 + k) + ".mcr", "x");
    options.saves.saveFolder.setImportFolder((options.saves.home / "Cards").native());
    options.press(Command::L1, 2);
    options.press(Command::Down);
    options.press(Command::Up);
    options.press(Command::Confirm);
    EXPECT_EQ(options.last.soundCue, 0);
    EXPECT_EQ(options.state().pageTitle, "Cards");
    ASSERT_EQ(options.state().rows.size(), 13u);
    EXPECT_EQ(options.state().cursorRow, 0);

    // R1 and L1 page through the folder instead of turning the page.
    options.press(Command::R1);
    EXPECT_EQ(options.state().pageNumber, 4);
    // A page is six rows. The cursor moves with the scroll and counts from the top of the list,
    // not of the screen.
    EXPECT_EQ(options.state().scrollTop, 6);
    EXPECT_EQ(options.state().cursorRow, 6);
    options.press(Command::L1);
    EXPECT_EQ(options.state().scrollTop, 0);

    // A file that holds no saves says so on its row until the cursor leaves it.
    options.press(Command::Down);
    options.press(Command::Confirm);
    EXPECT_EQ(options.state().rows[1].help[0], "Not a memory card image");
    options.press(Command::Down);
    options.press(Command::Up);
    // With the message gone, the row shows its path again; a help line holds 30 characters, hence
    // the cut.
    EXPECT_EQ(options.state().rows[1].help[0], (options.saves.home / "Cards/card10.mcr").native().substr(0, 30));

    options.press(Command::Cancel);
    EXPECT_FALSE(options.last.close);
    EXPECT_EQ(options.state().pageTitle, "Saves");
    EXPECT_EQ(options.state().cursorRow, 0);
    options.press(Command::Cancel);
    EXPECT_TRUE(options.last.close);
}

TEST(SavesHub, ACopyOverTakenSlotsWaitsForTheSecondConfirm)
{
    SavesHub options;
    const SaveData save = saveIn(0, 60);
    options.saves.offer("card.mcr", rawCardOf({save}));
    // Takes the first slot of all eight cards, so that no card is free and the import falls back
    // to card 1, where a copy must overwrite.
    for (u32 card = 0; card < 8; ++card)
        options.saves.fillSlot(card * 15);
    options.press(Command::L1, 2);
    options.press(Command::Confirm);
    options.press(Command::Down);
    options.press(Command::Confirm);
    EXPECT_EQ(options.state().pageTitle, "Import");
    EXPECT_EQ(options.state().cursorRow, 0);
    options.press(Command::Down);
    options.press(Command::Confirm);
    EXPECT_FALSE(options.saves.slotHolds(0, save));
    // Down and Up end on the same row, so it is the move itself that withdraws the first Confirm.
    options.press(Command::Down);
    options.press(Command::Up);
    options.press(Command::Confirm);
    EXPECT_FALSE(options.saves.slotHolds(0, save)) << "moving the cursor asks again";
    options.press(Command::Confirm);
    EXPECT_TRUE(options.saves.slotHolds(0, save));
    EXPECT_EQ(options.state().rows[1].help[0], "Copied 1 save into");
    // Confirm on a save's own row does nothing.
    options.press(Command::Down);
    options.press(Command::Confirm);
    // The cue differs from the 0 that an accepted Confirm gives when it opens the folder.
    EXPECT_EQ(options.last.soundCue, 4);
}

} // namespace
} // namespace corvath::test
