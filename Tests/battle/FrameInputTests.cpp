/*
 * Feeds pad samples to FrameInput and checks the input code, clock, list scrolling and pauses that
 * its passes leave behind. Samples are pushed first and consumed by the next pass, so a test can
 * queue several presses before a frame. firstPass opens a frame, furtherPass stands for the
 * presentation's extra steps, and continuePass is called again while a pause or a missing pad
 * holds the frame up. The input mode given to InputFixture decides which rules apply: 1 for the
 * turns, 0 for messages.
 */
#include "battle/session/CommandLists.h"
#include "battle/session/FrameInput.h"
#include "battle/support/CommandFixture.h"
#include "kernel/pad/Pad.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::CommandFixture;

struct InputFixture : CommandFixture {
    explicit InputFixture(u8 mode) { kernel.input.inputMode = mode; }

    /// One vertical blank of the pad holding these buttons.
    void hold(PadButtons buttons) { pad.pushSamples({.buttons = buttons}, ++vblank); }
    /// A press: held for a vertical blank, then let go.
    void tap(PadButton button)
    {
        // The empty sample after the press lets a second tap of the same button count as a new
        // press. Each sample gets the next vertical blank number.
        hold(PadButtons{button});
        hold({});
    }
    // True when the pass is complete, false while it is held.
    bool frame() { return input.firstPass(kernel, pad, stage); }

    Pad pad;
    FrameInput input;
    u32 vblank = 0;
};

TEST(FrameInput, TheTurnsTakeTheFirstPressOfASample)
{
    struct Case {
        PadButton button;
        u8 code;
    };
    const Case cases[] = {
        {PadButton::Right, 0},  {PadButton::Down, 1},  {PadButton::Left, 2},    {PadButton::Up, 3},
        {PadButton::Circle, 4}, {PadButton::Cross, 5}, {PadButton::Square, 6},  {PadButton::Triangle, 7},
        {PadButton::R2, 8},     {PadButton::L2, 12},   {PadButton::Select, 13},
    };
    for (const Case& c : cases) {
        InputFixture f(1);
        f.tap(c.button);
        EXPECT_TRUE(f.frame());
        EXPECT_EQ(f.kernel.input.inputCode, c.code) << u32{c.code};
    }
    InputFixture f(1);
    EXPECT_TRUE(f.frame());
    EXPECT_EQ(f.kernel.input.inputCode, MenuInput::None) << "no press";
    // Two samples without a press are not enough to end the search: the pass reads on to the one
    // that holds circle.
    f.hold({});
    f.tap(PadButton::Circle);
    EXPECT_TRUE(f.frame());
    EXPECT_EQ(f.kernel.input.inputCode, MenuInput::Circle) << "a sample without a press is passed over";
    // The block wins even though a press is waiting in the samples.
    f.kernel.input.inputBlocked = 1;
    f.tap(PadButton::Circle);
    EXPECT_TRUE(f.frame());
    EXPECT_EQ(f.kernel.input.inputCode, MenuInput::Blocked) << "while the show plays";
}

TEST(FrameInput, TheClockTicksInTheTurnsOnceTheStageIsReady)
{
    for (const bool ready : {true, false}) {
        InputFixture f(1);
        f.stage.ready = ready;
        f.kernel.clock.turnFinished = 1;
        f.kernel.clock.counters[4] = 30;
        f.frame();
        f.input.furtherPass(f.kernel, f.pad, f.stage);
        // Each of the two passes takes one from the counter, so 30 becomes 28; while the stage is
        // not ready neither does.
        EXPECT_EQ(f.kernel.clock.counters[4], ready ? 28 : 30);
    }
}

TEST(FrameInput, EachFrameOfTheTurnsMovesAScrollingListAUnit)
{
    InputFixture f(1);
    const ListShape items{47, 45, 2, 8, 13};
    openList(f.kernel, items);
    // With two entries to a row, entry 14 is in row 7, the last of the eight rows shown, so moving
    // down has to scroll.
    f.kernel.input.list.entry = 14;
    ASSERT_TRUE(moveListCursor(f.kernel, items, MenuInput::Down));
    // Twelve frames bring the offset to 12 of the 13 units in a row. The further pass below adds
    // the last one, after which the first row is 1 and the cursor is at 14 + 2 = 16.
    for (int frame = 1; frame < 13; ++frame) {
        EXPECT_TRUE(f.frame());
        EXPECT_EQ(f.kernel.input.list.scrollOffset, frame);
    }
    // The presentation's further passes step it too; the thirteenth unit reaches the next row.
    f.input.furtherPass(f.kernel, f.pad, f.stage);
    EXPECT_FALSE(isListScrolling(f.kernel));
    EXPECT_EQ(f.kernel.input.list.firstRow, 1);
    EXPECT_EQ(f.kernel.input.list.entry, 16);
    // Outside the turns nothing scrolls.
    InputFixture messages(0);
    openList(messages.kernel, items);
    messages.kernel.input.list.entry = 14;
    ASSERT_TRUE(moveListCursor(messages.kernel, items, MenuInput::Down));
    messages.frame();
    EXPECT_EQ(messages.kernel.input.list.scrollOffset, 0);
}

TEST(FrameInput, StartPausesAndAMissingPadHolds)
{
    InputFixture f(1);
    f.tap(PadButton::Start);
    EXPECT_FALSE(f.frame()) << "not complete while paused";
    EXPECT_TRUE(f.input.stopsPlayTime());
    // Circle is used up without ending the pause; the pass completes once start is read again.
    f.tap(PadButton::Circle);
    EXPECT_FALSE(f.input.continuePass(f.kernel, f.pad, f.stage)) << "presses are read until start comes again";
    f.tap(PadButton::Start);
    EXPECT_TRUE(f.input.continuePass(f.kernel, f.pad, f.stage));
    EXPECT_FALSE(f.input.stopsPlayTime());

    f.pad.ports[0].connected = false;
    EXPECT_FALSE(f.frame());
    EXPECT_FALSE(f.input.continuePass(f.kernel, f.pad, f.stage));
    EXPECT_TRUE(f.input.held());
    f.pad.ports[0].connected = true;
    EXPECT_TRUE(f.input.continuePass(f.kernel, f.pad, f.stage));
    EXPECT_FALSE(f.input.held());
    // The stage is told of both kinds of hold, once as each begins and once as it ends: start
    // first, then the missing pad.
    EXPECT_THAT(f.stage.pauses, ::testing::ElementsAre(true, false, true, false));
}

TEST(FrameInput, StartPausesTheMessagesAtOnceButTheTurnsOnlyOnceTheStageIsReady)
{
    for (const u8 mode : {0, 1, 2}) {
        InputFixture f(mode);
        f.stage.ready = false;
        f.tap(PadButton::Start);
        // With the stage not ready, mode 0 pauses and returns false, while modes 1 and 2 complete
        // the frame.
        EXPECT_EQ(f.frame(), mode != 0) << "paused in mode " << u32{mode};
    }
}

TEST(FrameInput, MessagesWaitForTheConfirmButton)
{
    InputFixture f(0);
    // A leftover code from before, to show that the pass overwrites it when no confirmation is
    // awaited.
    f.kernel.input.inputCode = 4;
    EXPECT_TRUE(f.frame());
    EXPECT_EQ(f.kernel.input.inputCode, kNoInput) << "nothing waits: the code is cleared";
    f.kernel.script.confirmWait = 1;
    f.tap(PadButton::Circle);
    EXPECT_TRUE(f.frame());
    EXPECT_EQ(f.kernel.input.inputCode, MenuInput::Circle);
}

TEST(FrameInput, APauseHoldsTheConfirmOnlyOfTheScripts)
{
    for (const u8 mode : {0, 2}) {
        InputFixture f(mode);
        f.kernel.script.confirmWait = 1;
        // Both presses are queued before the frame, so one pass meets start and circle together.
        // It is paused in both modes, but mode 0 still takes the circle and mode 2 leaves no
        // input.
        f.tap(PadButton::Start);
        f.tap(PadButton::Circle);
        EXPECT_FALSE(f.frame()) << "paused";
        EXPECT_EQ(f.kernel.input.inputCode, mode == 0 ? MenuInput::Circle : kNoInput) << u32{mode};
    }
}

} // namespace
} // namespace corvath
