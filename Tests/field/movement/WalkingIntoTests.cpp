// Which door a leader walks into: one whose line lies close ahead of him and across his way, while his walk makes
// little headway toward it.
#include "WalkingRig.h"
#include "field/control/WalkInto.h"

#include <tuple>

namespace corvath::test {
namespace {

// The leader heads north. The door's point lies at (0, 100), at the end of its offset from the hinge, so that its line
// runs along the offset through that point. With both bodies 16 across, the door is found up to 64 short of its line,
// 52 to either side of the point, and while his move brings him no nearer it than a quarter of the move's length.
// A move that goes nearly where he heads, off it by no more than a quarter, is free, and nobody is looked for.
TEST(WalkingIntoADoor, IsOneCloseAheadAcrossTheWayThatHoldsTheLeaderBack)
{
    struct Case {
        const char* what;
        s16 x, z;             ///< The leader, after his move.
        s32 movedX, movedZ;   ///< His move, in 4,096ths of a unit.
        s16 offsetX, offsetZ; ///< The door's offset from its hinge.
        bool found;
    };
    const Case cases[] = {
        {"held 30 short of it", 0, 70, 0, 0, 36, 0, true},
        {"held 64 short of it", 0, 36, 0, 0, 36, 0, true},
        {"held 65 short of it", 0, 35, 0, 0, 36, 0, false},
        {"held 52 to its east", 52, 70, 0, 0, 36, 0, true},
        {"held 53 to its west", -53, 70, 0, 0, 36, 0, false},
        {"held 40 to its west", -40, 70, 0, 0, 36, 0, true},
        {"past it", 0, 130, 0, 0, 36, 0, false},
        {"held where its line runs along his way", 0, 70, 0, 0, 0, 36, false},
        {"sliding along it, half a unit nearer", 0, 70, 4 * 4096, 2048, 36, 0, true},
        {"drawing a unit nearer in a move of two across", 0, 70, 2 * 4096, 4096, 36, 0, false},
        {"drawing a unit nearer in a move of two across, 40 to its east", 40, 70, 2 * 4096, 4096, 36, 0, false},
        {"walking off his heading by a quarter, across a slanting door", 0, 70, 1, 4, 4, 32, false},
        {"held 115 to the side of a door 80 wide", 115, 70, 0, 0, 80, 0, true},
        {"held 116 to the side of a door 80 wide", 116, 70, 0, 0, 80, 0, false},
        {"drawing two ninths of his move nearer", 0, 70, 9 * 4096, 2 * 4096, 36, 0, true},
        {"drawing a quarter of his move nearer", 0, 70, 4 * 4096, 4096, 36, 0, true},
        {"drawing a little more than a quarter of his move nearer", 0, 70, 14746, 4096, 36, 0, false},
        {"drawing three of a move of five nearer, at a door 15 long", 0, 70, 4, 3, 15, 0, true},
        {"held on its line", 0, 100, 0, 0, 36, 0, true},
        {"held 30 short of a slanting door, east of its point", 20, 90, 0, 0, 36, 36, true},
        {"walking off his heading by more than a quarter, across a slanting door", 0, 70, 5, 16, 4, 32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WalkingRig rig;
        FieldActor& leader = rig.add(c.x, c.z);
        FieldActor& door = rig.add(static_cast<s16>(-c.offsetX), static_cast<s16>(100 - c.offsetZ));
        door.interactOffset = {c.offsetX, 0, c.offsetZ};
        leader.requestedDirection = kNorth;
        rig.state.options.walkIntoDoors = true;
        rig.state.touch.leaderPrevX = leader.position.x - (c.movedX << 4);
        rig.state.touch.leaderPrevZ = leader.position.z - (c.movedZ << 4);
        // A door is walked into on the second tick running that the leader is held against it.
        EXPECT_EQ(updateTouchTarget(rig.state, leader), -1);
        EXPECT_EQ(rig.state.touch.touchFrames, c.found ? 1 : 0);
        EXPECT_EQ(updateTouchTarget(rig.state, leader), c.found ? 1 : -1);
        EXPECT_EQ(rig.state.touch.touchTarget, c.found ? 1 : -1);
        EXPECT_EQ(rig.state.touch.touchFrames, c.found ? 2 : 0);
    }

    // The same turned a quarter: heading east, held at a door whose line runs north and south through (100, 0).
    for (const auto& [what, movedX, movedZ, found] :
         {std::tuple{"held 30 short of it", 0, 0, true},
          {"sliding along it, half a unit nearer", 2048, 4 * 4096, true},
          {"drawing a unit nearer in a move of two across", 4096, 2 * 4096, false}}) {
        SCOPED_TRACE(what);
        WalkingRig rig;
        FieldActor& leader = rig.add(70, 0);
        rig.add(100, -36).interactOffset = {0, 0, 36};
        leader.requestedDirection = kEast;
        rig.state.options.walkIntoDoors = true;
        rig.state.touch.leaderPrevX = leader.position.x - (movedX << 4);
        rig.state.touch.leaderPrevZ = leader.position.z - (movedZ << 4);
        EXPECT_EQ(updateTouchTarget(rig.state, leader), -1);
        EXPECT_EQ(updateTouchTarget(rig.state, leader), found ? 1 : -1);
    }

    // Half a unit past the line after a move of a unit ahead and two across: his place is taken with its fraction, so
    // the move has brought him no nearer the line than he started, and he is held at it. Heading north, then east.
    for (const bool east : {false, true}) {
        SCOPED_TRACE(east ? "east" : "north");
        WalkingRig rig;
        FieldActor& leader = east ? rig.add(100, 0) : rig.add(0, 100);
        s32& along = east ? leader.position.x : leader.position.z;
        along += 1 << 15;
        if (east)
            rig.add(100, -36).interactOffset = {0, 0, 36};
        else
            rig.add(-36, 100).interactOffset = {36, 0, 0};
        leader.requestedDirection = east ? kEast : kNorth;
        rig.state.options.walkIntoDoors = true;
        rig.state.touch.leaderPrevX = leader.position.x - (east ? 1 << 16 : 2 << 16);
        rig.state.touch.leaderPrevZ = leader.position.z - (east ? 2 << 16 : 1 << 16);
        EXPECT_EQ(updateTouchTarget(rig.state, leader), -1);
        EXPECT_EQ(updateTouchTarget(rig.state, leader), 1);
    }
}

/// The door that the leader, heading north and held where he stands, walks into on the second tick, or -1.
s32 doorWalkedInto(WalkingRig& rig, FieldActor& leader)
{
    leader.requestedDirection = kNorth;
    rig.state.options.walkIntoDoors = true;
    rig.state.touch.leaderPrevX = leader.position.x;
    rig.state.touch.leaderPrevZ = leader.position.z;
    updateTouchTarget(rig.state, leader);
    return updateTouchTarget(rig.state, leader);
}

// The door is looked for only where the leader's body reaches the height of its point, 96 up from his feet; of two
// doors found at one distance, the first in the actor list is the one walked into; and a leader with an offset of his
// own, which would make him a door held ahead, is never his own door.
TEST(WalkingIntoADoor, IsOneAtTheHeightOfHisBodyTheFirstOfTwoAsNearAndNeverHimself)
{
    for (const auto& [pointY, found] : {std::pair<s16, bool>{-96, true}, {-97, false}, {96, true}, {97, false}}) {
        WalkingRig rig;
        FieldActor& leader = rig.add(0, 70);
        rig.add(-36, 100).interactOffset = {36, pointY, 0};
        EXPECT_EQ(doorWalkedInto(rig, leader), found ? 1 : -1) << pointY;
    }

    WalkingRig two;
    FieldActor& leader = two.add(0, 70);
    two.add(-36, 100).interactOffset = {36, 0, 0};
    two.add(36, 100).interactOffset = {-36, 0, 0};
    EXPECT_EQ(doorWalkedInto(two, leader), 1);

    // Of two found, the nearer point wins: 40 east and 30 ahead is farther than 10 west and 45 ahead.
    WalkingRig nearer;
    FieldActor& between = nearer.add(0, 70);
    nearer.add(4, 100).interactOffset = {36, 0, 0};
    nearer.add(-46, 115).interactOffset = {36, 0, 0};
    EXPECT_EQ(doorWalkedInto(nearer, between), 2);

    WalkingRig alone;
    FieldActor& self = alone.add(0, 70);
    self.interactOffset = {36, 0, 30};
    EXPECT_EQ(doorWalkedInto(alone, self), -1);

    // The point's height counts from where the door itself stands: 50 above the floor and 50 up from there is out of
    // his reach.
    WalkingRig ledge;
    FieldActor& below = ledge.add(0, 70);
    FieldActor& high = ledge.add(-36, 100);
    high.position.y = -50 << 16;
    high.interactOffset = {36, -50, 0};
    EXPECT_EQ(doorWalkedInto(ledge, below), -1);

    // The first actor of the list is a door like any other.
    WalkingRig first;
    first.add(-36, 100).interactOffset = {36, 0, 0};
    FieldActor& second = first.add(0, 70);
    second.flags.set(ActorFlag::PadControlled);
    EXPECT_EQ(doorWalkedInto(first, second), 0);
}

// A paused door, and one that has nothing to say, are not walked into; nor is any door with the setting off.
TEST(WalkingIntoADoor, IsNoPausedOrSilentDoorAndNoneWhenTheSettingIsOff)
{
    for (const ActorFlag flag : {ActorFlag::Paused, ActorFlag::NoTalkScript}) {
        WalkingRig rig;
        FieldActor& leader = rig.add(0, 70);
        FieldActor& door = rig.add(-36, 100);
        door.interactOffset = {36, 0, 0};
        door.flags.set(flag);
        EXPECT_EQ(doorWalkedInto(rig, leader), -1);
    }
    WalkingRig off;
    FieldActor& leader = off.add(0, 70);
    off.add(-36, 100).interactOffset = {36, 0, 0};
    ASSERT_EQ(doorWalkedInto(off, leader), 1);
    off.state.options.walkIntoDoors = false;
    EXPECT_EQ(updateTouchTarget(off.state, leader), -1);
    EXPECT_EQ(off.state.touch.touchTarget, -1);
}

// Held against one door and then another, the leader walks into the second only on the second tick at it.
TEST(WalkingIntoADoor, CountsItsTicksAnewForADoorThatTakesAnothersPlace)
{
    WalkingRig rig;
    FieldActor& leader = rig.add(0, 70);
    FieldActor& near = rig.add(-36, 100);
    near.interactOffset = {36, 0, 0};
    rig.add(-36, 110).interactOffset = {36, 0, 0};
    ASSERT_EQ(doorWalkedInto(rig, leader), 1);
    near.flags.set(ActorFlag::Paused);
    EXPECT_EQ(updateTouchTarget(rig.state, leader), -1);
    EXPECT_EQ(updateTouchTarget(rig.state, leader), 2);
}

// A door talked to by walking into it is not walked into again while the leader keeps walking the same way; he walks
// into it again once he turns, or once the pad no longer steers him.
TEST(WalkingIntoADoor, IsNotWalkedIntoAgainUntilTheLeaderTurnsOrStopsSteering)
{
    for (const bool turns : {true, false}) {
        SCOPED_TRACE(turns ? "turning" : "no longer steered");
        WalkingRig rig;
        FieldActor& leader = rig.add(0, 70);
        rig.add(-36, 100).interactOffset = {36, 0, 0};
        ASSERT_EQ(doorWalkedInto(rig, leader), 1);
        rig.state.touch.touchCandidate = 1;
        rig.state.touch.touchDirection = kNorth;
        EXPECT_EQ(updateTouchTarget(rig.state, leader), -1);
        EXPECT_EQ(updateTouchTarget(rig.state, leader), -1);
        if (turns)
            leader.requestedDirection = kNorth + 16;
        else
            leader.flags.clear(ActorFlag::PadControlled);
        updateTouchTarget(rig.state, leader);
        EXPECT_EQ(rig.state.touch.touchCandidate, -1);
    }
}

} // namespace
} // namespace corvath::test
