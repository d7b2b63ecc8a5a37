/*
 * Drives the Options hub as a player would, one command at a time, against a recording host, and
 * reads the outcome from the hub's state, the returned step and what the host recorded. A test
 * sets up the host's modes, settings or mod report first, since open() reads them, and then
 * presses commands. Changes reach the host at once, while saving waits until the Options close.
 * Further tests cover the Disc 2 switch, which writes into the caller's GameState, and the scroll
 * bar's geometry, which needs no hub.
 */
#include "HubFixture.h"
#include "kernel/state/GameState.h"
#include "mapmods/documents/WayBackDocument.h"
#include "options/hub/HostOffers.h"
#include "options/hub/OptionsHub.h"
#include "options/hub/OptionsView.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using Command = OptionsCommand;

// Pairs the hub with its host. The host is declared first because the hub's constructor takes it,
// and members are built in order of declaration and destroyed in reverse.
struct Hub {
    explicit Hub(OptionsOpener opener = {}) : hub(host, opener) {}

    void open(bool last = false) { hub.open(last); }
    // Returns the step of the last press; the steps before it are dropped, so a test that cares
    // about one of them has to press singly.
    OptionsStep press(Command command, s32 times = 1)
    {
        OptionsStep step;
        for (s32 k = 0; k < times; ++k)
            step = hub.handleCommand(command);
        return step;
    }
    const OptionsState& state() const { return hub.state; }
    // The checked at() turns a cursor outside the list, even a negative one, into an exception
    // instead of a stray read.
    const OptionRow& cursorRow() const { return state().rows.at(static_cast<size_t>(state().cursorRow)); }
    /// Moves the cursor down to the row with that label.
    void goTo(std::string_view label)
    {
        // Searches downward from the cursor, so a row above it is not found. The row count bounds
        // the search when the label is missing, and is read anew each time because moving rebuilds
        // the rows. The assertion then ends this helper, not the test that called it.
        for (size_t k = 0; k < state().rows.size() && cursorRow().label != label; ++k)
            press(Command::Down);
        ASSERT_EQ(cursorRow().label, label);
    }

    RecordingPortHost host;
    OptionsHub hub;
};

TEST(OptionsHub, FivePagesTurnWithL1AndR1AndWrap)
{
    Hub hub;
    hub.open();
    EXPECT_EQ(hub.hub.optionPageCount(), 5);
    std::vector<std::string> titles;
    // Six titles are noted and R1 is pressed after each, so the hub ends on the second page,
    // "Sound". Two L1 presses then go back past "Display" and wrap to "Modding".
    for (s32 k = 0; k < 6; ++k) {
        titles.push_back(hub.state().pageTitle);
        hub.press(Command::R1);
    }
    EXPECT_THAT(titles, testing::ElementsAre("Display", "Sound", "Camera", "Fixes", "Modding", "Display"));
    hub.press(Command::L1, 2);
    EXPECT_EQ(hub.state().pageTitle, "Modding");
    EXPECT_EQ(hub.state().rows.size(), 6u);
    // The cursor starts under the "Balance" header.
    EXPECT_TRUE(hub.state().rows[0].isHeader);
    EXPECT_EQ(hub.state().cursorRow, 1);

    Hub last;
    last.open(true);
    EXPECT_EQ(last.state().pageTitle, "Modding");
}

TEST(OptionsHub, TakesWhatTheHostOffers)
{
    Hub hub;
    // Two of these modes differ only in their third number, so they give a single window size in
    // the list checked below.
    hub.host.modes.fullScreen = {{1280, 720, 60}, {1280, 720, 75}, {1920, 1080, 60}};
    hub.host.summary = 0x01'00'01'01'00;
    hub.open();
    EXPECT_EQ(hub.state().displayChoices.windowSizes, (std::vector<WindowSizeSetting>{{1280, 720}, {1920, 1080}}));
    EXPECT_EQ(hub.state().displayChoices.defaultSize, (WindowSizeSetting{1920, 1080}));
    EXPECT_TRUE(hub.state().displayChoices.offersFullScreen);
    EXPECT_EQ(hub.state().voiceAvailability,
              (VoiceAvailability{.undubVoices = 1, .quillmarkSubtitles = 1, .translationSubtitles = 1}));
    EXPECT_EQ(hub.state().rows.size(), 20u);
    EXPECT_EQ(hub.state().rows[0].label, "Fullscreen");
}

TEST(OptionsHub, AChangeGoesToTheHostAtOnceAndClosingSavesOnce)
{
    Hub hub;
    // Set before open(), which takes the host's settings over: 1.25 shows as 125%, and one press
    // of Right adds 0.05.
    hub.host.current.camera.zoom = 1.25f;
    hub.open();
    hub.press(Command::R1, 2);
    ASSERT_EQ(hub.state().pageTitle, "Camera");
    EXPECT_EQ(hub.cursorRow().value, "125%");
    hub.press(Command::Right);
    EXPECT_EQ(hub.host.applied, 1);
    EXPECT_FLOAT_EQ(hub.host.current.camera.zoom, 1.30f);
    EXPECT_EQ(hub.cursorRow().value, "130%");
    EXPECT_TRUE(hub.host.saved.empty());

    // Cancel on a main page reports that the Options should close; close() is still the caller's
    // to call. By then the host has been given the settings a single time, and the rows are
    // cleared.
    EXPECT_TRUE(hub.press(Command::Cancel).close);
    hub.hub.close();
    ASSERT_EQ(hub.host.saved.size(), 1u);
    EXPECT_FLOAT_EQ(hub.host.saved[0].camera.zoom, 1.30f);
    EXPECT_TRUE(hub.state().rows.empty());
}

TEST(OptionsHub, ConfirmWithoutAnActionIsRefusedAndChangesNothing)
{
    Hub hub;
    hub.open();
    hub.goTo("Pause in background");
    // A copy, since a reference into the state would change along with it and the comparison would
    // prove nothing.
    const PlayerSettings before = hub.state().settings;
    // Cue 4 marks the refused Confirm here; a Confirm that acts gives cue 0 in the tests below.
    EXPECT_EQ(hub.press(Command::Confirm).soundCue, 4);
    EXPECT_EQ(hub.state().settings, before);
    EXPECT_EQ(hub.host.applied, 0);
}

TEST(OptionsHub, CancelInTheCrtFilterGoesBackToItsRow)
{
    Hub hub;
    hub.open();
    hub.goTo("CRT filter");
    const s32 crtRow = hub.state().cursorRow;
    EXPECT_EQ(hub.press(Command::Confirm).soundCue, 0);
    EXPECT_EQ(hub.state().pageTitle, "CRT Filter");
    EXPECT_EQ(hub.state().rows.size(), 10u);
    // Pages do not turn inside a sub-page.
    hub.press(Command::R1);
    EXPECT_EQ(hub.state().pageTitle, "CRT Filter");

    EXPECT_FALSE(hub.press(Command::Cancel).close);
    EXPECT_EQ(hub.state().pageTitle, "Display");
    EXPECT_EQ(hub.state().cursorRow, crtRow);
    EXPECT_EQ(hub.cursorRow().label, "CRT filter");
    // The list scrolls back to keep the cursor in view.
    EXPECT_EQ(hub.state().scrollTop, std::max(crtRow - 6, 0));
}

TEST(OptionsHub, TheCursorStopsAtTheEndsAndPassesOverHeaders)
{
    Hub hub;
    hub.open();
    hub.press(Command::Up);
    EXPECT_EQ(hub.state().cursorRow, 0);
    hub.press(Command::Down, 30);
    // Twenty rows end at index 19, and the top row is 19 - 6 = 13.
    EXPECT_EQ(hub.state().cursorRow, 19);
    EXPECT_EQ(hub.state().scrollTop, 13);

    // Custom Fixes: a header at 0, then groups of 20, 3, 2, 12, 23, 4 and 3 fixes, each under its header.
    hub.press(Command::R1, 3);
    hub.press(Command::Left);
    ASSERT_EQ(hub.cursorRow().value, "Custom");
    hub.press(Command::Confirm);
    ASSERT_EQ(hub.state().pageTitle, "Custom Fixes");
    // 67 fixes and their 7 headers. The headers stand at rows 0, 21, 25, 28, 41, 65 and 70, which
    // the scrolling tests below depend on.
    ASSERT_EQ(hub.state().rows.size(), 74u);
    EXPECT_EQ(hub.state().cursorRow, 1);
    hub.press(Command::Up);
    EXPECT_EQ(hub.state().cursorRow, 1);
    // Nineteen presses reach row 20, the last fix of the first group; the twentieth steps over the
    // header at 21.
    hub.press(Command::Down, 20);
    EXPECT_EQ(hub.state().cursorRow, 22);
}

TEST(OptionsHub, L1AndR1InsideASubpageScrollBySevenRows)
{
    Hub hub;
    hub.open();
    hub.press(Command::R1, 3);
    hub.press(Command::Left);
    hub.press(Command::Confirm);
    hub.press(Command::R1);
    EXPECT_EQ(hub.state().scrollTop, 7);
    EXPECT_EQ(hub.state().cursorRow, 7);
    // Row 21 heads the second group: the cursor goes under it.
    hub.press(Command::R1, 2);
    EXPECT_EQ(hub.state().scrollTop, 21);
    EXPECT_EQ(hub.state().cursorRow, 22);
    hub.press(Command::R1, 20);
    // The top row stops at 74 - 7 = 67, so that the last window is still full.
    EXPECT_EQ(hub.state().scrollTop, 67);
    hub.press(Command::L1, 20);
    EXPECT_EQ(hub.state().scrollTop, 0);
    EXPECT_EQ(hub.state().cursorRow, 1);
}

TEST(OptionsHub, L1AtTheTopOfTheQuillmarkPagePassesOverItsNotice)
{
    Hub hub;
    hub.host.report.quillmarkFound = 1;
    hub.open(true);
    hub.goTo("Quillmark");
    hub.press(Command::Confirm);
    ASSERT_EQ(hub.state().pageTitle, "Quillmark");
    ASSERT_TRUE(hub.state().rows[0].isNotice);
    hub.press(Command::Down, 2);
    // The list is already at the top and cannot scroll, but the cursor still goes to the window's
    // first row. That is the notice, so it lands on row 1.
    hub.press(Command::L1);
    EXPECT_EQ(hub.state().scrollTop, 0);
    EXPECT_EQ(hub.state().cursorRow, 1);
    EXPECT_EQ(hub.cursorRow().label, "Quillmark");
}

TEST(OptionsHub, MovingUpOntoAGroupsFirstRowKeepsItsHeaderInView)
{
    Hub hub;
    hub.open();
    hub.press(Command::R1, 3);
    hub.press(Command::Left);
    hub.press(Command::Confirm);
    // Four times seven puts row 28 at the top. It is a header, so the cursor stands on 29.
    hub.press(Command::R1, 4);
    ASSERT_EQ(hub.state().scrollTop, 28);
    ASSERT_EQ(hub.state().cursorRow, 29);
    hub.press(Command::Up);
    EXPECT_EQ(hub.state().cursorRow, 27);
    // Row 27 is not the first of its group (26 and 27 under header 25), so the list scrolls just
    // far enough to show it.
    EXPECT_EQ(hub.state().scrollTop, 27);
    hub.press(Command::Up);
    EXPECT_EQ(hub.state().cursorRow, 26);
    // Scrolling to 26 would be enough for the cursor; the extra row brings the header at 25 into
    // view.
    EXPECT_EQ(hub.state().scrollTop, 25);
    EXPECT_TRUE(hub.state().rows[25].isHeader);
}

TEST(OptionsHub, FollowsFullScreenAndVoicesChangedOutside)
{
    Hub hub;
    hub.open();
    EXPECT_FALSE(hub.hub.followHost());
    const std::string before = hub.state().rows[0].value;
    // Changes the host's own settings behind the hub's back. followHost() takes the change over
    // and rebuilds the rows, but does not apply it to the host again, hence the count of 0 below.
    hub.host.current.display.fullScreen = !hub.host.current.display.fullScreen;
    EXPECT_TRUE(hub.hub.followHost());
    EXPECT_NE(hub.state().rows[0].value, before);
    EXPECT_EQ(hub.host.applied, 0);

    hub.press(Command::R1);
    // Moves the cursor well down the page first, so that if losing the voices shortens the list,
    // the cursor has to be brought back inside it.
    hub.press(Command::Down, 20);
    hub.host.summary = 0;
    EXPECT_TRUE(hub.hub.followHost());
    EXPECT_EQ(hub.state().voiceAvailability, VoiceAvailability{});
    EXPECT_LT(hub.state().cursorRow, static_cast<s32>(hub.state().rows.size()));
}

TEST(OptionsHub, TheDisc2RowAsksOnceThenSwitchesForGood)
{
    GameState game;
    game.expansionMode = ExpansionMode::Expansion;
    game.expansionName = "Longer";
    // The opener holds a pointer to the game, so the switch shows in this local GameState, which
    // has to outlive the hub.
    Hub hub({.game = &game, .expansionChangesAnything = true, .openedFromPlay = true});
    hub.open();
    hub.press(Command::R1, 3);
    ASSERT_EQ(hub.state().rows.size(), 2u);
    hub.press(Command::Down);
    EXPECT_EQ(hub.cursorRow().label, "Disc 2");
    // Left and right leave it be.
    hub.press(Command::Right);
    EXPECT_EQ(hub.cursorRow().value, "Extended");
    hub.press(Command::Confirm);
    EXPECT_TRUE(hub.state().disc2SwitchAsked);
    EXPECT_EQ(hub.cursorRow().help[0], "Press Confirm again to switch.");
    // Moving away forgets the first Confirm.
    hub.press(Command::Up);
    EXPECT_FALSE(hub.state().disc2SwitchAsked);
    hub.press(Command::Down);
    hub.press(Command::Confirm);
    EXPECT_EQ(hub.press(Command::Confirm).soundCue, 0);
    EXPECT_EQ(game.expansionMode, ExpansionMode::OriginalDisc2);
    EXPECT_TRUE(game.expansionName.empty());
    EXPECT_EQ(hub.state().rows[1].value, "Original");

    // Opened at the start screen the row is not there.
    Hub start({.game = &game, .expansionChangesAnything = true, .openedFromPlay = false});
    start.open();
    start.press(Command::R1, 3);
    EXPECT_EQ(start.state().rows.size(), 1u);
}

// Leaving the expansion during play puts the game where its way back takes the story up, which closes the Options;
// a story value that no row holds leaves the game where it stands, and the Options open.
TEST(OptionsHub, TheDisc2SwitchTakesTheGameToTheExpansionsWayBack)
{
    // Story values 254 to 257 lead back to map 120. The loop tries 256, inside the range, and 258,
    // just past it.
    const std::vector<WayBackRow> wayBack{{.from = 254, .to = 257, .point = {.map = 120, .entrance = 3, .story = 260}}};
    for (const u16 story : {u16{256}, u16{258}}) {
        GameState game;
        game.expansionMode = ExpansionMode::Expansion;
        game.setVariable(kStoryVariable, story);
        // A starting map other than 120, so that staying put can be told from being moved.
        game.setPlaceMap(7);
        Hub hub(
            {.game = &game, .expansionChangesAnything = true, .expansionWayBack = &wayBack, .openedFromPlay = true});
        hub.open();
        hub.press(Command::R1, 3);
        hub.goTo("Disc 2");
        EXPECT_FALSE(hub.press(Command::Confirm).close);
        const bool held = story == 256;
        // The second Confirm switches the mode for both story values; closing depends on whether a
        // way-back row held the value.
        EXPECT_EQ(hub.press(Command::Confirm).close, held) << story;
        EXPECT_EQ(hub.hub.leavesForWayBack(), held);
        EXPECT_EQ(game.expansionMode, ExpansionMode::OriginalDisc2);
        EXPECT_EQ(game.placeMap(), held ? 120 : 7);
        // The entrance goes to three places, which must agree: the place word and both entrance
        // variables. Without a matching row they keep their 0.
        EXPECT_EQ(game.placeWord8992(), held ? 3 : 0);
        EXPECT_EQ(game.variable(kEntranceVariable), held ? 3 : 0);
        EXPECT_EQ(game.variable(kSaveEntranceVariable), held ? 3 : 0);
        EXPECT_EQ(game.variable(kStoryVariable), held ? 260 : 258);
    }
}

TEST(OptionsHub, TheRowsAreBuiltAgainWhenTheCursorMoves)
{
    Hub hub;
    hub.open(true);
    ASSERT_EQ(hub.state().rows.size(), 6u);
    // The Quillmark mod comes into the Mods folder while the Modding page is shown.
    hub.host.report.quillmarkFound = 1;
    // No followHost() call is needed: the move itself rebuilds the page from the host's current
    // report, which adds two rows at the end.
    hub.press(Command::Down);
    ASSERT_EQ(hub.state().rows.size(), 8u);
    EXPECT_EQ(hub.state().rows[7].label, "Quillmark");
}

TEST(OptionsView, ScrollBarFitsTheListShown)
{
    struct Case {
        s32 rows;
        s32 top;
        ScrollBarPlace place;
    };
    // The places fit a track of 116 from 18, with a bar of 116 * 7 / rows, rounded down and no
    // shorter than 16. Twenty rows give 40, and 74 rows would give 10, so 16 is used. At the last
    // top row the bar ends where the track does: 18 + 116 - 40 = 94, and 18 + 116 - 16 = 118. Five
    // rows all fit, so the bar fills the track.
    const std::array<Case, 5> cases{{
        {5, 0, {18, 116}},
        {20, 0, {18, 40}},
        {20, 13, {94, 40}},
        {74, 0, {18, 16}},
        {74, 67, {118, 16}},
    }};
    for (const Case& c : cases)
        EXPECT_EQ(scrollBarPlace(c.rows, c.top), c.place) << c.rows << " rows from " << c.top;
}

} // namespace
} // namespace corvath::test
