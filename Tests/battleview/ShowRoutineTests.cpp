/*
 * Drives the show's two routine stacks directly and reads their frames back: started playbacks and
 * entry operations land on requestStack, the root and the waits it pushes on mainStack. A test
 * plants frames or pushes them through an operation, then calls a run method, whose result is true
 * once its stack is empty. An empty stack can also mean that a stop dropped the frames, so the
 * tests check the latched stop code alongside it.
 */
#include "ShowFixture.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using test::ShowRig;

// ShowRig is a plain struct, so a test that needs several battles can also build it as a local.
struct ShowRoutineFixture : ShowRig, testing::Test {};

TEST_F(ShowRoutineFixture, WithNothingToDoTheRootRunsEmpty)
{
    EXPECT_TRUE(show.runMainRoutines());
    EXPECT_EQ(show.mainStack.count, 0);
    EXPECT_TRUE(show.runRequestRoutines());
    EXPECT_EQ(stop(), StopCode::None);
}

TEST_F(ShowRoutineFixture, AYieldingRoutineIsSteppedAgainInTheSameStateWithoutANewRoot)
{
    fighter(0, 100, 0);
    show.attackFileSlot = 0;
    show.startPlayback(0, 0, 1, 0); // PlaybackStart yields twice before it begins
    ASSERT_EQ(show.requestStack.count, 1);
    // The state counts the yields: 1 right after the start, 2 after one run, and the second run
    // begins the playback.
    EXPECT_EQ(show.requestStack.frames[0].state, 1);
    EXPECT_FALSE(show.runRequestRoutines());
    EXPECT_EQ(show.requestStack.frames[0].state, 2);
    EXPECT_FALSE(show.playbackActive);
    show.runRequestRoutines();
    EXPECT_TRUE(show.playbackActive);

    // A busy object plus a settle request makes the root push a wait above itself, so the stack
    // holds two frames until busy is cleared.
    machine.objects.slots[0].inUse = 1;
    machine.objects.slots[0].busy = 1;
    machine.objects.settleRequest = 1;
    show.playbackActive = false;
    EXPECT_FALSE(show.runMainRoutines()); // WaitObjects waits on the busy object
    EXPECT_EQ(show.mainStack.count, 2);
    EXPECT_EQ(show.mainStack.frames[0].kind, u8(ShowRoutineKind::Root));
    EXPECT_EQ(show.mainStack.frames[0].state, 3);
    EXPECT_FALSE(show.runMainRoutines());
    // Still two: a root is pushed only onto an empty stack, not on each call.
    EXPECT_EQ(show.mainStack.count, 2);
    machine.objects.slots[0].busy = 0;
    EXPECT_TRUE(show.runMainRoutines());
}

TEST_F(ShowRoutineFixture, TheSeventeenthRoutineHasNoRoom)
{
    show.requestStack.frames.fill({u8(ShowRoutineKind::WaitPending), 0, 0, 0});
    // Frame 15 is the top of the full stack, so it is the one that runs; the waits below it only
    // take up room.
    show.requestStack.frames[15] = {u8(ShowRoutineKind::Settle), 0, 0, 0};
    show.requestStack.count = ShowRoutineStack::kDepth;
    EXPECT_TRUE(show.runRequestRoutines()); // Settle pushes a seventeenth and ends; the next check empties the stack
    EXPECT_EQ(stop(), StopCode::ShowFault);
    EXPECT_EQ(message(), "the show's routines nest past their room");
    EXPECT_EQ(show.requestStack.count, 0);
}

TEST_F(ShowRoutineFixture, AnEntryOperationOnAFullStackRunsNothing)
{
    show.requestStack.count = ShowRoutineStack::kDepth;
    show.requestStack.frames.fill({u8(ShowRoutineKind::WaitPending), 0, 0, 0});
    EXPECT_FALSE(show.returnToStances());
    // The refused push leaves the sixteen frames where they are; only a run method drops them
    // after the fault.
    EXPECT_EQ(show.requestStack.count, ShowRoutineStack::kDepth);
    EXPECT_EQ(message(), "the show's routines nest past their room");
}

TEST_F(ShowRoutineFixture, AStopLatchedElsewhereDropsEveryFrame)
{
    show.requestStack.frames[0] = {u8(ShowRoutineKind::EndBattle), 1, 0, 40};
    show.requestStack.count = 1;
    machine.latchStopCode(StopCode::SpriteFault);
    EXPECT_TRUE(show.runRequestRoutines());
    EXPECT_EQ(show.requestStack.count, 0);
    // Setting the count alone is enough, since the stop is still latched and the frames are
    // dropped without being run.
    show.mainStack.count = 3;
    EXPECT_TRUE(show.runMainRoutines());
    EXPECT_EQ(show.mainStack.count, 0);
}

TEST_F(ShowRoutineFixture, EveryOneOfTheThirtyKindsEndsOrStopsAndLaterKindsAreDone)
{
    for (u8 kind = 0; kind < 32; ++kind) {
        // A new rig for each kind, because a stop latched by one would empty the stack of the next
        // and make it pass.
        ShowRig rig;
        rig.fighter(0, 100, 0);
        rig.fighter(3, 600, 0);
        rig.record(0, 0, 1u << 3, 5);
        rig.show.runRoutine(ShowRoutineKind(kind), 0, 0);
        // The condition is tested before the first frame, so a kind that ends inside runRoutine
        // settles at once.
        const bool settled = rig.framesUntil([&] { return rig.show.requestStack.count == 0; }, 600);
        EXPECT_TRUE(settled) << int(kind);
        if (kind >= kShowRoutineKinds) {
            EXPECT_EQ(rig.stop(), StopCode::None) << int(kind);
        }
    }
}

TEST_F(ShowRoutineFixture, TheRootRunsThePlaybackAndThenTheEffectRequestInOneCall)
{
    SpriteObject& performer = fighter(0, 100, 0);
    fighter(3, 600, 0);
    // 255 is the value ShowRig fills the queue with, so this record reads as unwritten although it
    // has an actor and a target.
    record(0, 0, 1u << 3, 255);
    show.attackFileSlot = 0;
    show.startPlayback(1, 0, 0, 0);
    frame();
    frame();
    ASSERT_TRUE(show.playbackActive);
    machine.setHighlight(44);
    EXPECT_FALSE(show.requestDone);
    frame();
    // The playback found an unwritten record; the request then loaded effect 44, which the battle lacks.
    EXPECT_EQ(show.pendingRequest, 0);
    EXPECT_EQ(stop(), StopCode::BattleFileMissing);
    EXPECT_EQ(machine.slots.selectedObject, &performer);
}

} // namespace
} // namespace corvath
