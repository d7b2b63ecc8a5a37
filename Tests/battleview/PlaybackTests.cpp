/*
 * Follows a playback from its start to its end: the performer walks its route, stops beside the
 * target, performs its records and goes home. The tests steer it by placing sprites and by sending
 * the script event that a walk's animation has ended, then run a frame and read walkMode, the walk
 * target and the animation. The remaining cases cover playbacks that skip the walk, are cut short,
 * wait for a target's answer or stop with a fault.
 */
#include "ShowFixture.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using test::ShowRig;

struct PlaybackFixture : ShowRig, testing::Test {
    /// Starts the playback and runs the two calls it waits before it begins.
    void begin(u8 flags = 0, u32 slot = 0, u8 nextTurn = 3)
    {
        giveAttackFile(slot);
        show.startPlayback(flags, slot, 0, nextTurn);
        show.runRequestRoutines();
        show.runRequestRoutines();
    }

    // The point that the sprite's script is walking to, in whole units and not in the fixed point
    // of x and z.
    ShortVector walkTarget(const SpriteObject& sprite) const { return sprite.variables.targetPoint(); }
};

TEST_F(PlaybackFixture, AnAttackerWalksUpStopsEightyUnitsBesideItsTargetPerformsAndWalksHome)
{
    SpriteObject& attacker = fighter(0, 100, 40);
    SpriteObject& target = fighter(3, 500, 40);
    record(0, 0, 1u << 3, 6);   // an attack animation, which ends
    record(1, 0, 1u << 3, 254); // the walk home
    begin();
    ASSERT_TRUE(show.playbackActive);
    EXPECT_EQ(show.walkMode, WalkMode::Approaching); // waypoint 1 ends the route: straight to the target
    // The attacker comes from the left, so it stops on that side of the target: 500 - 80 = 420.
    EXPECT_EQ(walkTarget(attacker).x, 500 - 80);
    EXPECT_EQ(walkTarget(attacker).z, 40);
    EXPECT_EQ(attacker.animation, 3);
    EXPECT_EQ(attacker.target, &target);

    // One unit short of 420 is not an arrival. At 430 the target point has been passed, which
    // counts as arriving, and the fighter is set back to exactly 420.
    attacker.x = 421 << 16;
    frame();
    EXPECT_EQ(show.walkMode, WalkMode::Approaching);
    attacker.x = 430 << 16; // it went past its walk target between two frames
    frame();
    EXPECT_EQ(show.walkMode, WalkMode::AtTarget);
    EXPECT_EQ(attacker.x, 420 << 16);
    EXPECT_EQ(attacker.animation, 1);

    frame(); // the first record starts the attack, from the attack file
    // ~6 is the negative form of animation 6, and it goes together with the attack file as the
    // sprite's alternative file.
    EXPECT_EQ(attacker.animation, ~6);
    EXPECT_EQ(attacker.alternativeFile, &show.attackFile->sprite);
    EXPECT_EQ(machine.slots.actionNumber, 1);
    ASSERT_TRUE(framesUntil([&] { return show.walkMode == WalkMode::WalkingHome; }));
    EXPECT_EQ(attacker.animation, 4);
    EXPECT_EQ(walkTarget(attacker).x, 100);
    EXPECT_EQ(machine.slots.actionNumber, 1); // 254 leaves the record where it is

    attacker.x = 100 << 16, attacker.z = 40 << 16; // home, and its walk ends
    // Being at the home position is not enough: the end of the walk is reported through the script
    // callback, and the next frame acts on it.
    attacker.scriptCallback->scriptEvent(attacker, SpriteScriptCallback::kEnded);
    frame();
    EXPECT_EQ(show.walkMode, WalkMode::Home);
    EXPECT_EQ(attacker.facing, 0);
    ASSERT_TRUE(framesUntil([&] { return !show.playbackActive; }));
    EXPECT_EQ(stop(), StopCode::None);
}

TEST_F(PlaybackFixture, TheRouteIsWalkedLegByLegAndRunLegsRun)
{
    SpriteObject& attacker = fighter(0, 100, 0);
    fighter(3, 500, 0);
    record(0, 0, 1u << 3, 255);
    // Legs are walked in index order from 1. Leg 1 uses the walking animation 2, and leg 2, marked
    // as a run, uses 3. The unset waypoint 3 ends the route.
    waypoint(1, 200, 100);
    waypoint(2, 300, -100, true);
    begin();
    EXPECT_EQ(show.walkMode, WalkMode::AlongRoute);
    EXPECT_EQ(walkTarget(attacker).x, 200);
    EXPECT_EQ(attacker.animation, 2);
    attacker.scriptCallback->scriptEvent(attacker, SpriteScriptCallback::kEnded);
    frame();
    EXPECT_EQ(walkTarget(attacker).x, 300);
    EXPECT_EQ(attacker.animation, 3);
    // The index already points past the leg being walked, so it is 3 on the way to waypoint 2.
    EXPECT_EQ(show.waypointIndex, 3u);
    attacker.scriptCallback->scriptEvent(attacker, SpriteScriptCallback::kEnded);
    frame();
    EXPECT_EQ(show.walkMode, WalkMode::Approaching);
    EXPECT_EQ(walkTarget(attacker).x, 500 - 80); // it comes from the left of the target
    EXPECT_EQ(attacker.x, 300 << 16);
}

TEST_F(PlaybackFixture, ATargetExactlyEightyAwayIsReachedWithoutAWalk)
{
    // 580 lies 80 to the right of the target, so the stopping point on that side is where the
    // fighter already stands, and the arrival is complete at once.
    SpriteObject& attacker = fighter(0, 580, 0);
    fighter(3, 500, 0);
    record(0, 0, 1u << 3, 255);
    begin();
    EXPECT_EQ(show.walkMode, WalkMode::AtTarget);
    EXPECT_EQ(attacker.x, 580 << 16);
    EXPECT_TRUE(show.animationDone);
}

TEST_F(PlaybackFixture, ARouteWithoutItsEndMarkerGoesPastItsLastWaypoint)
{
    SpriteObject& attacker = fighter(0, 100, 0);
    fighter(3, 500, 0);
    record(0, 0, 1u << 3, 255);
    // All eight waypoints are filled, so nothing marks the end. Leg 1 starts with the playback,
    // seven ended legs lead on to waypoint 8, and the eighth end asks for one beyond it and
    // faults.
    for (u32 index = 1; index <= 8; ++index)
        waypoint(index, s16(100 + 10 * index), 0);
    begin();
    for (int leg = 0; leg < 8 && stop() == StopCode::None; ++leg) {
        attacker.scriptCallback->scriptEvent(attacker, SpriteScriptCallback::kEnded);
        frame();
    }
    EXPECT_EQ(stop(), StopCode::ShowFault);
    EXPECT_EQ(message(), "a walk goes past the route's last waypoint");
}

TEST_F(PlaybackFixture, WithTheNoWalkFlagTheFighterPerformsAtHome)
{
    SpriteObject& attacker = fighter(0, 100, 0);
    fighter(3, 500, 0);
    record(0, 0, 1u << 3, 6);
    begin(1);
    EXPECT_EQ(show.walkMode, WalkMode::AtTarget);
    frame();
    EXPECT_EQ(attacker.animation, ~6);
    EXPECT_EQ(attacker.x, 100 << 16);
}

TEST_F(PlaybackFixture, APlaybackCannotBeginWhileOnePlaysAndEndingNothingDoesNothing)
{
    fighter(0, 100, 0);
    show.endPlayback();
    EXPECT_EQ(stop(), StopCode::None);
    begin(1);
    // The playback from begin is still active here, so a second start is a fault and does not
    // replace the first.
    show.startPlayback(0, 0, 0, 0);
    EXPECT_EQ(message(), "a playback begins while one plays");

    ShowRig empty;
    empty.show.startPlayback(0, 4, 0, 0);
    empty.show.runRequestRoutines();
    empty.show.runRequestRoutines();
    EXPECT_EQ(empty.message(), "a playback's actor has neither sprite nor model");
}

TEST_F(PlaybackFixture, EndingAPlaybackPutsThePerformerBackHome)
{
    SpriteObject& attacker = fighter(0, 100, 30);
    fighter(3, 500, 0);
    record(0, 0, 1u << 3, 255);
    begin();
    attacker.x = 350 << 16;
    // Ending early must undo the walk: position and standing animation are restored, and the
    // callback is cleared so that later script events no longer reach the playback.
    show.endPlayback();
    EXPECT_FALSE(show.playbackActive);
    EXPECT_EQ(attacker.x, 100 << 16);
    EXPECT_EQ(attacker.z, 30 << 16);
    EXPECT_EQ(attacker.animation, 1);
    EXPECT_EQ(attacker.scriptCallback, nullptr);
    EXPECT_FALSE(machine.numbers.enabled);
}

TEST_F(PlaybackFixture, APartyTargetThatAnswersWithReactionSevenIsWaitedFor)
{
    SpriteObject& attacker = fighter(3, 500, 0);
    SpriteObject& target = fighter(0, 100, 0);
    // The roles are turned round: slot 3 attacks and slot 0 is the target. The countered outcome
    // makes the target answer with animation 27.
    record(0, 3, 1u << 0, 6).outcomes[0] = ActionOutcome::Countered;
    record(1, 3, 1u << 0, 8);
    begin(1, 3);
    frame();
    ASSERT_EQ(attacker.animation, ~6);
    ASSERT_TRUE(framesUntil([&] { return target.animation == 27; }));
    EXPECT_EQ(show.reactionSlot, 0u);
    EXPECT_NE(attacker.animation, ~8); // the next record waits for the answer
    // The order is the point here: the answer has to finish before record 1 may start animation 8.
    ASSERT_TRUE(framesUntil([&] { return target.animation != 27; }));
    ASSERT_TRUE(framesUntil([&] { return attacker.animation == ~8; }));
    EXPECT_EQ(stop(), StopCode::None);
}

} // namespace
} // namespace corvath
