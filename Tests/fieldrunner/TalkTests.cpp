#include "field/support/RunningField.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvath::test {
namespace {

/// Actor 2 counts talks in variable 400 and touches in 402.
const std::string kListener = kLeaderScript + R"(
actor 2 script 2:
    IncVar var[400]
    End
actor 2 script 3:
    IncVar var[402]
    End
)";

TEST(Talking, NeedsTheLeaderNearAndFacing)
{
    struct Case {
        s16 distance;
        u16 facing;
        bool talks;
    };
    RunningField field(TestMap{.script = kListener});
    for (const Case c :
         {Case{63, 0, true}, {64, 0, false}, {50, 699, true}, {50, 700, false}, {50, 3397, true}, {50, 3396, false}}) {
        SCOPED_TRACE(concat(c.distance, " away, facing ", c.facing));
        ASSERT_OK(field.start());
        field.actor(2).position.x = c.distance << 16;
        field.leader().setDirection(kStandStill | c.facing);
        ASSERT_OK(field.step(1, kConfirmKey));
        const auto& threads = field.actor(2).threads;
        const auto talk = std::ranges::find(threads, kTalkEntry, &ThreadSlot::entry);
        ASSERT_EQ(talk != threads.end(), c.talks);
        EXPECT_TRUE(!c.talks || talk->priority == 3);
    }
}

TEST(Touching, StartsWithinEightOfTheBodiesUnlessItIsOff)
{
    RunningField field(TestMap{.script = kListener, .places = {{2, {40, 0, 0}}}});
    ASSERT_OK(field.start());
    EXPECT_EQ(field.variable(0x402), 0);
    field.actor(2).position.x = 39 << 16;
    field.actor(2).flags.set(ActorFlag::TouchOff);
    ASSERT_OK(field.step(3));
    EXPECT_EQ(field.variable(0x402), 0);
    field.actor(2).flags.clear(ActorFlag::TouchOff);
    ASSERT_OK(field.step(3));
    EXPECT_GT(field.variable(0x402), 0);
}

TEST(Touching, PassesOverTheActorTheLeaderIsAttachedToButNotOneHeStandsOn)
{
    RunningField field(TestMap{.script = kListener, .places = {{2, {40, 0, 0}}}});
    for (const bool attached : {true, false}) {
        SCOPED_TRACE(attached ? "attached" : "standing on it");
        ASSERT_OK(field.start());
        (attached ? field.leader().attachedTo : field.leader().standingOnActor) = 2;
        field.actor(2).position.x = 39 << 16;
        ASSERT_OK(field.step(3));
        EXPECT_EQ(field.variable(0x402) > 0, !attached);
    }
}

TEST(WalkingIntoADoor, OpensItOnceAndOnlyWithTheSetting)
{
    // Up walks toward +z, where the floor ends at a door that is hinged 36 to the side.
    RunningField field(TestMap{
        .script = kListener, .places = {{2, {-36, 0, 100}}}, .floor = {sample::floorRectangle(-200, -100, 200, 100)}});
    for (const bool setting : {false, true}) {
        field.settings.controls.walkIntoDoors = setting;
        ASSERT_OK(field.start());
        field.actor(2).interactOffset = {36, 0, 0};
        ASSERT_OK(field.step(60, PadButton::Up));
        EXPECT_GT(field.leader().z(), 60);
        EXPECT_EQ(field.variable(0x400), setting ? 1 : 0);
    }
}

TEST(WalkingIntoADoor, NobodyIsWalkedIntoWhileTheLeaderWalksFreely)
{
    // Actor 0 stands behind the leader, who walks away from it: neither faced nor walked into, it is never talked to.
    const std::string script = kLeaderScript + "actor 0 script 2:\n    IncVar var[400]\n    End\n";
    RunningField field(TestMap{
        .script = script, .places = {{0, {0, 0, -40}}}, .floor = {sample::floorRectangle(-200, -100, 200, 100)}});
    field.settings.controls.walkIntoDoors = true;
    ASSERT_OK(field.start());
    ASSERT_OK(field.step(20, PadButton::Up));
    EXPECT_GT(field.leader().z(), 40);
    EXPECT_EQ(field.variable(0x400), 0);
}

} // namespace
} // namespace corvath::test
