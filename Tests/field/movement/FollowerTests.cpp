// The party on its leader after a gathering, and walking his trail behind him.
#include "WalkingRig.h"
#include "field/map/FloorWord.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

constexpr s32 kLeaderX = 0, kStep = 4;

/// Wren leads from (0, 0); the two friends stand elsewhere until they are gathered.
struct Party : WalkingRig {
    explicit Party(FloorWord floor = {}) : WalkingRig({floorRectangle(-500, -500, 500, 500)}, {floor})
    {
        add(kLeaderX, 0);
        add(-300, 100);
        add(-400, -100);
        for (u8 member = 0; member < 3; ++member) {
            state.actors[member].character = member;
            state.actors[member].flags.set({ActorFlag::FollowsTrail, ActorFlag::NoContacts}, member > 0);
        }
        state.party.partySlots = state.party.partyCharacters = {0, 1, 2};
    }

    s32 shownX(u32 actor) const { return sprites.objects[actor].x >> 16; }
};

TEST(Followers, StandOnTheLeaderAfterAGatheringUntilHeIsTheirLagAheadAndThenWalkHisSteps)
{
    Party party;
    ASSERT_EQ(gatherPartyAtLeader(party.state, false), std::nullopt);
    // The whole trail holds him as he stands, and the ring has come round to its first slot.
    EXPECT_EQ(party.state.trail.trailWrite, 0u);
    for (const TrailEntry& entry : party.state.trail.entries)
        EXPECT_EQ(entry.position, (ShortVector{kLeaderX, 0, 0}));
    for (u32 member : {1u, 2u}) {
        EXPECT_EQ(party.sprites.objects[member].position(), party.sprites.objects[0].position());
        EXPECT_EQ(party.state.actorSlots[member].position(), party.state.actorSlots[0].position());
    }
    // Only the drawn places are gathered: the records keep theirs until they take an entry.
    EXPECT_EQ(party.state.actors[1].x(), -300);

    // Slot 1 waits until it is ten entries behind the one to be written next, slot 2 twenty; then each takes the
    // leader's first step, and one more in every tick.
    struct Expected {
        int ticks;
        s32 friendX, secondFriendX;
    };
    int walked = 0;
    for (const Expected& row : std::initializer_list<Expected>{{1, 0, 0},
                                                               {9, 0, 0},
                                                               {10, kStep, 0},
                                                               {11, 2 * kStep, 0},
                                                               {19, 10 * kStep, 0},
                                                               {20, 11 * kStep, kStep},
                                                               {40, 31 * kStep, 21 * kStep}}) {
        party.walk(kEast, row.ticks - walked);
        walked = row.ticks;
        EXPECT_EQ(party.state.actors[0].x(), row.ticks * kStep);
        EXPECT_EQ(party.shownX(1), row.friendX) << "after " << row.ticks << " ticks";
        EXPECT_EQ(party.shownX(2), row.secondFriendX) << "after " << row.ticks << " ticks";
        EXPECT_EQ(party.state.actorSlots[1].position().x, row.friendX) << "after " << row.ticks << " ticks";
    }
    EXPECT_EQ(party.state.actors[1].x(), 31 * kStep);
}

TEST(Followers, StandWhereTheyAreWhenTheLeaderStopsButCatchUpOnHimWhileHeActs)
{
    for (const bool acting : {false, true}) {
        Party party;
        ASSERT_EQ(gatherPartyAtLeader(party.state, false), std::nullopt);
        party.walk(kEast, 30);
        for (TrailEntry& entry : party.state.trail.entries)
            entry.flags.set(ActorFlag::Action, acting);
        party.walk(kStandStill, 25);
        const s32 leaderX = party.state.actors[0].x();
        ASSERT_EQ(leaderX, 30 * kStep);
        EXPECT_EQ(party.shownX(1), acting ? leaderX : 21 * kStep) << "acting " << acting;
        EXPECT_EQ(party.shownX(2), acting ? leaderX : 11 * kStep) << "acting " << acting;
        // Once on him, a follower lets the action go.
        EXPECT_EQ(party.state.actors[2].flags.has(ActorFlag::Action), false) << "acting " << acting;
    }
}

TEST(Followers, OnASlidingFloorTakeAnEntryInEveryTickThatTheLeaderMoves)
{
    // A flat floor that is slippery, which lets the leader walk on.
    Party party{FloorWord{FloorFlag::Slippery}};
    ASSERT_EQ(gatherPartyAtLeader(party.state, false), std::nullopt);
    party.walk(kEast, 3);
    ASSERT_EQ(party.state.actors[0].x(), 3 * kStep);
    EXPECT_EQ(party.shownX(1), 3 * kStep);
    EXPECT_EQ(party.shownX(2), 3 * kStep);
}

TEST(Followers, OffTheirFloorTakeAnEntryFromALeaderAtRest)
{
    Party party;
    ASSERT_EQ(gatherPartyAtLeader(party.state, false), std::nullopt);
    party.walk(kEast, 30);
    // The entry that it takes puts it back on its floor.
    party.sprites.objects[1].ground = -20;
    party.walk(kStandStill, 25);
    EXPECT_EQ(party.shownX(1), 22 * kStep);
    EXPECT_EQ(party.shownX(2), 11 * kStep);
}

TEST(Followers, TheFirstMembersActorFollowsAnotherLeaderOnlyWhenTheTrailIsTight)
{
    Party party;
    party.state.party.leader = 2;
    party.state.actors[2].flags.clear(ActorFlag::FollowsTrail);
    party.state.actors[0].flags.set(ActorFlag::FollowsTrail);
    ASSERT_TRUE(resetLeaderTrail(party.state));
    ASSERT_TRUE(updateFollowers(party.state));
    EXPECT_EQ(party.shownX(0), kLeaderX);
    party.state.party.followTight = true;
    ASSERT_TRUE(updateFollowers(party.state));
    EXPECT_EQ(party.shownX(0), -400);
    EXPECT_EQ(party.state.trail.trailWrite, 0u);
}

TEST(Followers, TakeEveryPartOfTheLeadersStateFromAnEntry)
{
    Party party;
    ASSERT_EQ(gatherPartyAtLeader(party.state, false), std::nullopt);
    FieldActor& leader = party.state.actors[0];
    leader.flags.set(ActorFlag::Action);
    leader.layerTriangles = {3, 4, 5, -1};
    leader.walkmeshLayer = 1;
    leader.floorNormal = {10, -4096, 20};
    leader.facing = 0x8000 | 1024;
    leader.currentAnimation = 3;
    party.sprites.objects[0].ground = -8;
    party.sprites.objects[0].stepX = 7 << 16;
    ASSERT_TRUE(recordLeaderTrail(party.state, 0));
    ASSERT_TRUE(updateFollowers(party.state));

    const FieldActor& friendOf = party.state.actors[1];
    EXPECT_TRUE(friendOf.flags.has(ActorFlag::Action));
    EXPECT_EQ(friendOf.layerTriangles, leader.layerTriangles);
    EXPECT_EQ(friendOf.walkmeshLayer, 1);
    EXPECT_EQ(friendOf.floorNormal, leader.floorNormal);
    // Twelve bits of the facing are kept, for the facing and the requested direction alike.
    EXPECT_EQ(friendOf.facing, 1024);
    EXPECT_EQ(friendOf.requestedDirection, 1024);
    EXPECT_EQ(friendOf.currentAnimation, 3);
    EXPECT_EQ(party.sprites.objects[1].ground, -8);
    EXPECT_EQ(party.sprites.objects[1].stepX, 7 << 16);
    EXPECT_EQ(friendOf.wholePosition(), leader.wholePosition());
    EXPECT_EQ(party.state.trail.trailRead[0], LeaderTrail::kLength - 1);
}

TEST(Followers, WhileTheyStandOnlyTakeTheirIdleAnimations)
{
    Party party;
    ASSERT_EQ(gatherPartyAtLeader(party.state, false), std::nullopt);
    party.state.actors[1].idleAnimation = 2;
    party.state.actors[1].currentAnimation = 5;
    party.state.party.followersStand = true;
    party.walk(kEast, 40);
    EXPECT_EQ(party.shownX(1), 0);
    EXPECT_EQ(party.shownX(2), 0);
    EXPECT_EQ(party.state.actors[1].currentAnimation, 2);
}

TEST(Followers, AtRestInTheFloorsAnimationAreMarkedAndKeepIt)
{
    Party party;
    ASSERT_EQ(gatherPartyAtLeader(party.state, false), std::nullopt);
    party.state.actors[1].currentAnimation = kFloorAnimation;
    party.state.actors[2].currentAnimation = 5;
    party.tick();
    EXPECT_TRUE(party.state.actors[1].flags.has(ActorFlag::FloorAnimationRest));
    EXPECT_EQ(party.state.actors[1].currentAnimation, kFloorAnimation);
    EXPECT_FALSE(party.state.actors[2].flags.has(ActorFlag::FloorAnimationRest));
    EXPECT_EQ(party.state.actors[2].currentAnimation, party.state.actors[2].idleAnimation);
}

TEST(Gathering, LeavesOutWhoIsAbsentOrLeadsAndNamesWhoCannotBePlaced)
{
    {
        // An absent friend, and the first member's actor while another leads, stay where they are.
        Party party;
        party.state.actorSlots[1].status.clear(SlotFlag::Present);
        party.state.party.leader = 2;
        party.state.actors[2].flags.clear(ActorFlag::FollowsTrail);
        ASSERT_EQ(gatherPartyAtLeader(party.state, false), std::nullopt);
        EXPECT_EQ(party.shownX(1), -300);
        EXPECT_EQ(party.shownX(0), kLeaderX);
        EXPECT_EQ(party.state.trail.entries[5].position.x, -400);
    }
    {
        Party party;
        party.sprites.objects.pop_back();
        EXPECT_EQ(gatherPartyAtLeader(party.state, false), std::optional<u32>(2));
    }
    {
        // The first actor can be a friend as well.
        Party party;
        party.state.actors[0].character = 1;
        party.state.actors[1].character = 0;
        party.state.party.leader = 1;
        ASSERT_EQ(gatherPartyAtLeader(party.state, false), std::nullopt);
        EXPECT_EQ(party.shownX(0), -300);
    }
    {
        Party party;
        party.state.party.leader = 3;
        EXPECT_EQ(gatherPartyAtLeader(party.state, false), std::optional<u32>(3));
        EXPECT_FALSE(resetLeaderTrail(party.state));
    }
}

} // namespace
} // namespace corvath::test
