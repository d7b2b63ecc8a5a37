/*
 * These tests drive the arena's menus with made-up pad input and check the cursors, match
 * settings, captions and requests that come out. Most tests share a fixture that builds an arena
 * on plain data and leaves menu 3, the title, open. Some send whole frames through the fixture's
 * press helper, so the outcome of each press depends on the presses before it. Others open a menu
 * or set a cursor directly and call a single step, such as one menu's frame or the carousel's
 * drawing. The last test needs no arena and checks how one frame's pad records are merged into a
 * summary.
 */
#include "Formats/ArctangentMaker.h"
#include "arena/data/SkirrowData.h"
#include "arena/menus/SkirrowMenuFrames.h"
#include "arena/menus/SkirrowMenus.h"
#include "arena/menus/SkirrowPads.h"
#include "arena/state/SkirrowArena.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

struct ArenaMenus : testing::Test {
    ArenaMenus()
    {
        data.heightfield.cells.assign(kSkirrowCells, 0);
        data.program.arctangents = sample::makeArctangentTable();
        for (size_t i = 0; i < data.program.glyphs.size(); ++i)
            data.program.glyphs[i] = {0, 0, 6, 9};
        for (size_t gear = 0; gear < data.program.roster.size(); ++gear)
            data.program.roster[gear] = "GEAR " + std::to_string(gear);
        arena = std::make_unique<SkirrowArena>(data, seed);
        // Each offered gear's number equals its place in the list, so a cursor value can be
        // compared directly with the gear requested.
        arena->offeredGears = {0, 1, 2, 3, 4, 5, 6, 7};
        resetSkirrowMenus(*arena);
    }

    /// One frame with `button` newly pressed and repeated on port 1.
    void press(SkirrowButton button, u8 port = 0)
    {
        // The summary starts empty on each call, so nothing stays held from the press before and
        // the same button can be pressed twice running without a release frame between.
        SkirrowPadSummary pads;
        // All three words are set because confirming is read from the pressed word and cursor or
        // value steps from the repeat word, as the tests that fill only one of them show.
        pads.ports[port].pressed = pads.ports[port].repeat = pads.ports[port].held = static_cast<u16>(button);
        runSkirrowMenusFrame(*arena, pads);
    }

    u8 menu() const { return arena->menus.current; }
    u16 cursor(u8 m) const { return arena->menus.cursors[m]; }

    // The data and seed are declared before the arena built on them, so they are destroyed after
    // it.
    SkirrowData data;
    u32 seed = 9;
    std::unique_ptr<SkirrowArena> arena;
};

// Entry 1 is the gap: Down goes from 0 to 2 and Up back to 0, and a further Up wraps round to 4.
TEST_F(ArenaMenus, TheTitleMenusCursorSkipsTheGapAndWraps)
{
    EXPECT_EQ(menu(), 3);
    press(SkirrowButton::Down);
    EXPECT_EQ(cursor(3), 2); // PRACTICE
    press(SkirrowButton::Up);
    EXPECT_EQ(cursor(3), 0); // BONUS SKIRROW
    press(SkirrowButton::Up);
    EXPECT_EQ(cursor(3), 4); // EXIT
    press(SkirrowButton::Down);
    EXPECT_EQ(cursor(3), 0);
    // The items are written, the cursor's pulsing.
    EXPECT_GT(arena->screenList.size(), 20u);
}

TEST_F(ArenaMenus, TheMatchSetupsOptionsStopAtTheirEnds)
{
    press(SkirrowButton::Confirm);
    EXPECT_EQ(menu(), 4);
    for (s32 i = 0; i < 4; ++i)
        press(SkirrowButton::Down);
    EXPECT_EQ(cursor(4), 5); // COM LEVEL, past the gap
    // More presses than the setting has steps: it stops at 2, and a single Left then gives 1, so
    // the surplus presses are not stored up.
    for (s32 i = 0; i < 4; ++i)
        press(SkirrowButton::Right);
    EXPECT_EQ(arena->match.computerLevel, 2);
    press(SkirrowButton::Left);
    EXPECT_EQ(arena->match.computerLevel, 1);
    press(SkirrowButton::Up);
    for (s32 i = 0; i < 5; ++i)
        press(SkirrowButton::Right);
    EXPECT_EQ(arena->match.winsNeeded, 3);
    // Two rows down from the wins row, past COM LEVEL, is the rubber band's switch, where Left
    // turns it on and Right off.
    press(SkirrowButton::Down);
    press(SkirrowButton::Down);
    press(SkirrowButton::Left);
    EXPECT_TRUE(arena->match.rubberBand);
    press(SkirrowButton::Right);
    EXPECT_FALSE(arena->match.rubberBand);
    // Back to the title, where back refuses.
    press(SkirrowButton::Back);
    EXPECT_EQ(menu(), 3);
    press(SkirrowButton::Back);
    EXPECT_EQ(menu(), 3);
}

TEST_F(ArenaMenus, StartingAMatchOpensTheChooserOfSide0)
{
    press(SkirrowButton::Confirm);
    press(SkirrowButton::Down);
    press(SkirrowButton::Down);
    press(SkirrowButton::Confirm); // COM VS COM
    EXPECT_EQ(menu(), 5);
    EXPECT_EQ(arena->match.kind, SkirrowMatchKind::ComputerVersusComputer);
    EXPECT_EQ(arena->menus.sideDescriptions, (std::array<u8, 2>{39, 40}));
    EXPECT_EQ(arena->menus.backTargets[5], 4);
    // The state already reads Bout while the chooser, menu 5, is still open, so the state alone
    // does not tell whether a menu is showing.
    EXPECT_EQ(arena->state, SkirrowArenaState::Bout);
    // Side 0 steps right twice and takes gear 2; side 1 then steps over it onto gear 3.
    press(SkirrowButton::Right);
    press(SkirrowButton::Right);
    press(SkirrowButton::Confirm);
    EXPECT_EQ(arena->chooser.requested[0], 2);
    EXPECT_EQ(arena->chooser.done, 1);
    // The same pad now picks for side 1: its cursor goes from 0 to 1, then over the taken 2 to 3.
    press(SkirrowButton::Right);
    press(SkirrowButton::Right);
    EXPECT_EQ(arena->chooser.cursors[1], 3);
    press(SkirrowButton::Confirm);
    EXPECT_EQ(arena->chooser.requested[1], 3);
    // Both sides done: the bout after the versus screen is asked for, in a frame two blanks long.
    press(SkirrowButton::Up);
    // The Up press above chooses nothing; it only supplies one more frame after the second
    // confirm.
    EXPECT_EQ(arena->requests.boutAfterPresentation, 1);
    EXPECT_EQ(arena->frameLength, 2);
    EXPECT_EQ(arena->match.computerControlled, (std::array<bool, 2>{true, true}));
}

// Going from 7 to 0 counts as a step right, so its offset is positive like that of 0 to 1, while 1
// to 0 gives a negative one.
TEST_F(ArenaMenus, ACursorWrappingToTheFirstGearSlidesInFromTheRight)
{
    arena->chooser.cursors[0] = arena->chooser.previousCursors[0] = 7;
    arena->chooser.cursors[0] = 0;
    drawSkirrowGearCarousel(*arena);
    // 36 from the move, less one slide step.
    EXPECT_EQ(arena->chooser.centreOffsets[0], 32);
    EXPECT_EQ(arena->chooser.neighbourOffsets[0], 34);
    // Only the cursor is set here, since drawing has already brought the previous cursor up to
    // date. The new move starts again from 36 instead of adding to the 32 left over.
    arena->chooser.cursors[0] = 1;
    drawSkirrowGearCarousel(*arena);
    EXPECT_EQ(arena->chooser.centreOffsets[0], 32);
    arena->chooser.cursors[0] = 0;
    // Cleared so that the count of 8 covers this one draw.
    arena->presentationCount = 0;
    drawSkirrowGearCarousel(*arena);
    EXPECT_EQ(arena->chooser.centreOffsets[0], -32);
    EXPECT_EQ(arena->presentationCount, 8);
    // Side 0's gear, at its centre offset and a scale that grows as it settles.
    EXPECT_EQ(arena->presentation[0].gear, 0);
    EXPECT_EQ(arena->presentation[0].x, -32);
    // The scale uses the offset's size without its sign: (2304 - 2048) / 36 is 7, and by the same
    // formula a settled gear at offset 0 gets 64.
    EXPECT_EQ(arena->presentation[0].scale, (2304 - 64 * 32) / 36);
}

TEST_F(ArenaMenus, HoldingSelectOnTheTitleStartsADemonstrationWithoutTheBarredGears)
{
    arena->idle.demonstrationAllowed = 1;
    arena->chooser.cursors = {4, 7};
    SkirrowPadSummary select;
    // Only the held word is set, so Select counts as kept down and not as a new press in each
    // frame.
    select.ports[0].held = static_cast<u16>(SkirrowButton::Select);
    for (s32 frame = 0; frame < 100; ++frame)
        runSkirrowMenusFrame(*arena, select);
    // Another button sets the idle timer back, in the frame after the menus saw it.
    press(SkirrowButton::Down);
    press(SkirrowButton::Up);
    EXPECT_EQ(arena->idle.timer, kSkirrowIdleFrames - 1);
    // The limit of 120 frames makes a demonstration that does not start fail the checks below
    // instead of looping for ever.
    for (s32 frame = 0; frame < 120 && arena->state != SkirrowArenaState::Demonstration; ++frame)
        runSkirrowMenusFrame(*arena, select);
    runSkirrowMenusFrame(*arena, select);
    EXPECT_EQ(arena->state, SkirrowArenaState::Demonstration);
    EXPECT_EQ(arena->match.kind, SkirrowMatchKind::Demonstration);
    // Gears 4 and 7 may not fight in a demonstration: 0 and 1 take their place.
    EXPECT_EQ(arena->chooser.requested, (std::array<s32, 2>{0, 1}));
    // A demonstration asks for its bout at once, whereas a match from the chooser asks for one
    // after the versus screen.
    EXPECT_TRUE(arena->requests.boutAtOnce);
    // Starting the demonstration uses up the permission set at the top of the test.
    EXPECT_EQ(arena->idle.demonstrationAllowed, 0u);
}

TEST_F(ArenaMenus, ThePauseMenusGiveUpOrResume)
{
    arena->state = SkirrowArenaState::Bout;
    openMenu(*arena, 0);
    EXPECT_EQ(arena->state, SkirrowArenaState::Menus);
    // Menu 2 is the question whether to give up. Opening the pause menu puts its cursor on 1, away
    // from YES, so confirming twice in a row does not give up the match.
    EXPECT_EQ(cursor(2), 1);
    SkirrowPadSummary confirm;
    confirm.ports[0].pressed = static_cast<u16>(SkirrowButton::Confirm);
    runMenuFrame(*arena, confirm);
    EXPECT_EQ(menu(), kSkirrowNoMenu);
    EXPECT_EQ(arena->state, SkirrowArenaState::Bout);
    EXPECT_TRUE(arena->menus.resumed);
    // Resuming sets bits 2 and 3 (0xC); the mask leaves the other flags out of the check.
    EXPECT_EQ(arena->gears[0].secondFlags & 0xC, 0xCu);
    // GIVE UP, then YES: with no set number of matches after round 1 the winner page follows; giving up is no resume.
    arena->bout.roundNumber = 2;
    // The resume above left this and the flags set, so both are cleared to show that giving up
    // sets neither.
    arena->menus.resumed = false;
    arena->gears[0].secondFlags = 0;
    openMenu(*arena, 0);
    SkirrowPadSummary down;
    down.ports[0].repeat = static_cast<u16>(SkirrowButton::Down);
    runMenuFrame(*arena, down);
    runMenuFrame(*arena, confirm);
    EXPECT_EQ(menu(), 2);
    SkirrowPadSummary up;
    up.ports[0].repeat = static_cast<u16>(SkirrowButton::Up);
    runMenuFrame(*arena, up);
    runMenuFrame(*arena, confirm);
    EXPECT_EQ(arena->state, SkirrowArenaState::MatchWinner);
    EXPECT_EQ(arena->bout.roundNumber, 1);
    EXPECT_FALSE(arena->menus.resumed);
    EXPECT_EQ(arena->gears[0].secondFlags, 0u);
}

TEST_F(ArenaMenus, ALockedSideMenuSkipsItsVibrationRowOnlyWhenTheCursorMoves)
{
    arena->menus.locked[1] = true;
    arena->menus.cursors[6] = 1;
    // With no button down the cursor stays on the locked row, because the skip belongs to a move.
    menuInput(*arena, 6, 0);
    EXPECT_EQ(cursor(6), 1);
    // The step reads the arena's own pads, so the repeat word is written there and stays until it
    // is replaced.
    arena->pads.ports[0].repeat = static_cast<u16>(SkirrowButton::Up);
    menuInput(*arena, 6, 0);
    EXPECT_EQ(cursor(6), 0);
    arena->pads.ports[0].repeat = static_cast<u16>(SkirrowButton::Down);
    menuInput(*arena, 6, 0);
    EXPECT_EQ(cursor(6), 0); // past the locked row, and round to the first
}

TEST_F(ArenaMenus, TheTitleAsksForADescriptionOnlyInTheFrameItChanges)
{
    // An empty button value sets no bits, which makes this a frame without input.
    press(SkirrowButton{});
    EXPECT_EQ(arena->menus.upperCaption, 0);
    press(SkirrowButton{});
    EXPECT_EQ(arena->menus.upperCaption, 1); // BONUS SKIRROW's description
    press(SkirrowButton{});
    EXPECT_EQ(arena->menus.upperCaption, 0);
    press(SkirrowButton::Down);
    press(SkirrowButton{});
    press(SkirrowButton{});
    EXPECT_EQ(arena->menus.upperCaption, 2); // PRACTICE's
    press(SkirrowButton{});
    EXPECT_EQ(arena->menus.upperCaption, 0);
}

TEST_F(ArenaMenus, ThePracticePauseShowsItsPartnersBehaviourAndFrameRate)
{
    openMenu(*arena, 7);
    EXPECT_EQ(cursor(7), 1);
    SkirrowPadSummary left;
    left.ports[0].repeat = static_cast<u16>(SkirrowButton::Left);
    runMenuFrame(*arena, left);
    EXPECT_EQ(arena->match.practiceBehaviour, 13);
    // The caption number is the behaviour plus 21, here 34.
    EXPECT_EQ(arena->menus.lowerCaption, 21 + 13);
    arena->menus.cursors[7] = 2;
    SkirrowPadSummary right;
    right.ports[0].repeat = static_cast<u16>(SkirrowButton::Right);
    // Six steps are more than the setting allows, and it stops at 4.
    for (s32 i = 0; i < 6; ++i)
        runMenuFrame(*arena, right);
    EXPECT_EQ(arena->match.practiceFrameSkip, 4);
}

TEST_F(ArenaMenus, TheSetupsValueColumnShowsHashForNoSetMatches)
{
    SkirrowText& text = arena->text;
    const SkirrowMenuLayout layout = layoutMenu(4, data.program.words, text);
    // Emptied after the layout is made, so that the count covers the value column alone.
    text.count = 0;
    writeSkirrowMatchValues(*arena, layout, 4);
    // "#", "EASY" and "OFF".
    EXPECT_EQ(text.count, 1 + 4 + 3);
    arena->match.winsNeeded = 2;
    text.count = 0;
    writeSkirrowMatchValues(*arena, layout, 4);
    // The digit 2 takes one glyph just as "#" does, so the total stays at 8.
    EXPECT_EQ(text.count, 1 + 4 + 3);
    EXPECT_EQ(text.y, layout.textY + 7 * 20);
}

TEST(SkirrowPadSummary, ButtonsAddUpOverTheFrameAndTheStickIsTheLast)
{
    SkirrowInput first, second;
    first.ports[0] = {.kind = SkirrowPortKind::Digital, .held = 0x0020, .pressed = 0x0020};
    second.ports[0] = {.kind = SkirrowPortKind::Analogue,
                       .spare = 1,
                       .held = 0x1000,
                       .word = 0x1000,
                       .stick = {90, 200},
                       .stickDirections = 0x1000};
    const SkirrowInput records[] = {first, second};
    const SkirrowPadSummary pads = summarisePads(records);
    // Held bits are joined across the records: 0x0020 | 0x1000 is 0x1020.
    EXPECT_EQ(pads.ports[0].held, 0x1020);
    // The press is in the first record only and must survive the later record that lacks it.
    EXPECT_EQ(pads.ports[0].pressed, 0x0020);
    EXPECT_EQ(pads.ports[0].repeat, 0x1000);
    // The first stick byte is the pad's x.
    EXPECT_EQ(pads.ports[0].stickX, 90);
    EXPECT_EQ(pads.ports[0].stickY, 200);
    // The kind comes from the later, analogue record, not from the digital one before it.
    EXPECT_EQ(pads.ports[0].kind, 4);
    EXPECT_EQ(pads.ports[0].stickWord, 0x1000);
    EXPECT_EQ(pads.ports[0].flag, 1);
    // An empty port reads as a digital pad at rest.
    EXPECT_EQ(pads.ports[1].kind, 1);
    EXPECT_EQ(pads.ports[1].stickY, 128);
    // With no records at all, a port still gets the same digital kind as an empty one.
    EXPECT_EQ(summarisePads({}).ports[0].kind, 1);
}

} // namespace
} // namespace corvath
