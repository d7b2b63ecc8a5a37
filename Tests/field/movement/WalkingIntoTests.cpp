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
    for (const auto& [pointY, found] : {std::pair<s16, bool>{-96, true}, {-97, false}}) {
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
