#include "field/actors/ActorSprites.h"
#include "field/support/RunningField.h"
#include "fieldrunner/TalkAndTouch.h"
#include "graphics/sprite/SpriteObject.h"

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

// Reach and facing are measured from the leader wherever the two stand; the one talked to stops where he faces, and
// one who is paused is passed over.
TEST(Talking, MeasuresFromWhereTheLeaderStandsAndStopsTheOneTalkedTo)
{
    RunningField field(TestMap{.script = kListener});
    for (const auto& [distance, paused, talks] :
         {std::tuple<s16, bool, bool>{40, false, true}, {64, false, false}, {40, true, false}}) {
        ASSERT_OK(field.start());
        field.actor(2).flags.set(ActorFlag::Paused, paused);
        field.leader().position.x = -100 << 16;
        field.leader().position.z = 30 << 16;
        field.actor(2).position.x = (-100 + distance) << 16;
        field.actor(2).position.z = 30 << 16;
        field.actor(2).setDirection(1234);
        field.leader().setDirection(kStandStill);
        ASSERT_OK(field.step(1, kConfirmKey));
        const FieldActor& talker = field.actor(2);
        EXPECT_EQ(std::ranges::count(talker.threads, kTalkEntry, &ThreadSlot::entry), talks ? 1 : 0) << distance;
        if (talks) {
            EXPECT_EQ(talker.requestedDirection, kStandStill | 1234);
            EXPECT_EQ(talker.facing, kStandStill | 1234);
        }
    }
}

// The first actor of the map is talked to like any other.
TEST(Talking, ReachesTheFirstActorOfTheMap)
{
    const std::string script = kLeaderScript + "actor 0 script 2:\n    IncVar var[400]\n    End\n";
    RunningField field(TestMap{.script = script, .places = {{0, {40, 0, 0}}}});
    ASSERT_OK(field.start());
    field.leader().setDirection(kStandStill);
    ASSERT_OK(field.step(1, kConfirmKey));
    EXPECT_EQ(std::ranges::count(field.actor(0).threads, kTalkEntry, &ThreadSlot::entry), 1);
}

// Cross talks to the one ahead without making him the door that the leader, still walking the same way, is not to
// walk into again: that stays the one walked into last.
TEST(Talking, ByCrossLeavesTheDoorLastWalkedIntoAsItWas)
{
    RunningField field(TestMap{
        .script = kListener, .places = {{2, {0, 0, 40}}}, .floor = {sample::floorRectangle(-200, -100, 200, 100)}});
    ASSERT_OK(field.start());
    ASSERT_OK(field.step(1, PadButton::Up));
    TouchState& touch = field.state().touch;
    touch.touchCandidate = 3;
    touch.touchDirection = field.leader().requestedDirection;
    ASSERT_OK(field.step(1, PadButtons{PadButton::Up} | kConfirmKey));
    ASSERT_EQ(std::ranges::count(field.actor(2).threads, kTalkEntry, &ThreadSlot::entry), 1);
    EXPECT_EQ(touch.touchCandidate, 3);
    EXPECT_EQ(touch.touchDirection, field.leader().requestedDirection);
}

// Without a leader, or without the arctangent table, the checks cannot run.
TEST(Talking, NeedsALeaderAndTheArctangentTable)
{
    RunningField field(TestMap{.script = kListener});
    ASSERT_OK(field.start());
    FieldState& state = field.state();
    auto leader = state.party.leader;
    state.party.leader = static_cast<decltype(leader)>(state.actors.size());
    EXPECT_FALSE(runTalkAndTouchChecks(state));
    state.party.leader = leader;
    const auto* table = state.links.atanTable;
    state.links.atanTable = nullptr;
    EXPECT_FALSE(runTalkAndTouchChecks(state));
    state.links.atanTable = table;
    EXPECT_TRUE(runTalkAndTouchChecks(state));
}

// Two people within reach of Cross: the one earlier among the actors answers, and one press is heard once.
TEST(Talking, TheFirstOfTwoWithinReachAnswersAlone)
{
    const std::string script = kListener + R"(
actor 3 script 2:
    IncVar var[404]
    End
)";
    RunningField field(TestMap{.script = script, .places = {{2, {40, 0, 0}}, {3, {40, 0, 20}}}});
    ASSERT_OK(field.start());
    field.leader().setDirection(kStandStill);
    ASSERT_OK(field.step(1, kConfirmKey));
    const auto talks = [&](u32 actor) {
        return std::ranges::count(field.actor(actor).threads, kTalkEntry, &ThreadSlot::entry);
    };
    EXPECT_EQ(talks(2), 1);
    EXPECT_EQ(talks(3), 0);

    // A paused one is passed over, and the next answers.
    ASSERT_OK(field.start());
    field.leader().setDirection(kStandStill);
    field.actor(2).flags.set(ActorFlag::Paused);
    ASSERT_OK(field.step(1, kConfirmKey));
    EXPECT_EQ(talks(2), 0);
    EXPECT_EQ(talks(3), 1);
}

// Each keeps the eighth of a turn from which the leader last met him: for a talk, that of the angle from the leader
// to him, turned back; for a touch, that of the angle's own eighth turned back, which differs from it in the second
// half of an eighth.
TEST(Talking, KeepsTheEighthOfTheTurnFromWhichTheLeaderMetHim)
{
    struct Case {
        const char* what;
        s16 x, z;
        bool pressed;
        u8 octant;
    };
    // 96.8 and 96.5 degrees round from +x, in the fifth sixteenth of a turn: -1101 & 0xE00 is 5 eighths; -(1098 &
    // 0xE00) & 0xE00 is 6.
    const Case cases[] = {{"talked to", -6, 50, true, 5}, {"touched", -4, 35, false, 6}};
    RunningField field(TestMap{.script = kListener});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_OK(field.start());
        field.actor(2).position.x = c.x << 16;
        field.actor(2).position.z = c.z << 16;
        field.leader().setDirection(kStandStill | 3000);
        ASSERT_OK(field.step(1, c.pressed ? PadSample{kConfirmKey} : PadSample{}));
        EXPECT_EQ(field.actor(2).talkOctant, c.octant);
    }
}

// A box is met where the leader's middle comes within 16 of its edges, whatever the bodies' radii: pressed, it is
// talked to whichever way he faces, unless it asks to be faced; unpressed, it is touched there, farther out than a
// figure of the same width is.
TEST(Talking, ReachesABoxFromSixteenBeyondItsEdges)
{
    enum class Met { Nothing, Talked, Touched };
    struct Case {
        const char* what;
        s16 x, z;
        bool needsFacing;
        u16 facing;
        bool pressed;
        Met met;
    };
    // Its half-width is 40 and its half-depth 100; facing 0 looks along +x, 3072 along +z.
    const Case cases[] = {
        {"at the east edge, turned away", 56, 0, false, 2048, true, Met::Talked},
        {"past the east edge", 57, 0, false, 0, true, Met::Nothing},
        {"at the north edge", 0, 116, false, 0, true, Met::Talked},
        {"past the north edge", 0, 117, false, 3072, true, Met::Nothing},
        {"asking to be faced, faced", 56, 0, true, 0, true, Met::Talked},
        {"asking to be faced, at the edge of the facing", 56, 0, true, 699, true, Met::Talked},
        {"asking to be faced, turned away", 56, 0, true, 2048, true, Met::Nothing},
        {"asking to be faced, beside him", 0, 116, true, 0, true, Met::Nothing},
        {"unpressed, at the east edge", 56, 0, false, 2048, false, Met::Touched},
        {"unpressed, past the north edge", 0, 117, false, 3072, false, Met::Nothing},
    };
    RunningField field(TestMap{.script = kListener});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_OK(field.start());
        FieldActor& box = field.actor(2);
        box.position.x = c.x << 16;
        box.position.z = c.z << 16;
        box.flags.set(ActorFlag::Box);
        box.flags.set(ActorFlag::TalkNeedsFacing, c.needsFacing);
        box.collisionSizes.halfWidth = 40;
        box.collisionSizes.halfDepth = 100;
        field.leader().setDirection(kStandStill | c.facing);
        ASSERT_OK(field.step(1, c.pressed ? PadSample{kConfirmKey} : PadSample{}));
        const auto& threads = box.threads;
        const auto started = [&](u8 entry, u8 priority) {
            const auto thread = std::ranges::find(threads, entry, &ThreadSlot::entry);
            return thread != threads.end() && thread->priority == priority;
        };
        EXPECT_EQ(started(kTalkEntry, 3), c.met == Met::Talked);
        EXPECT_EQ(started(kTouchEntry, 4), c.met == Met::Touched);
    }
}

// The leader's figure is 64 tall and his feet stand at 0: someone 30 tall is met only while his feet, raised or lowered
// by his interaction point, lie between the leader's head and 30 below the leader's feet. The leader never meets
// himself.
TEST(Talking, NeedsTheBodiesToOverlapInHeightAndSomeoneElse)
{
    struct Case {
        s16 feet;
        bool box;
        bool talks;
    };
    RunningField field(TestMap{.script = kListener + "actor 1 script 2:\n    IncVar var[404]\n    End\n",
                               .places = {{2, {40, 0, 0}}}});
    for (const Case c : {Case{-64, false, true},
                         {-65, false, false},
                         {30, false, true},
                         {31, false, false},
                         {-64, true, true},
                         {-65, true, false},
                         {31, true, false}}) {
        SCOPED_TRACE(concat(c.box ? "a box" : "a figure", " with his feet at ", c.feet));
        ASSERT_OK(field.start());
        FieldActor& other = field.actor(2);
        other.interactOffset.y = c.feet;
        other.flags.set(ActorFlag::Box, c.box);
        other.collisionSizes.height = 30;
        other.collisionSizes.halfWidth = 40;
        // Party members start with talk off: with it on, only his not meeting himself keeps the leader from his words.
        field.leader().flags.clear(ActorFlag::TalkOff);
        field.leader().setDirection(kStandStill | 0);
        ASSERT_OK(field.step(1, kConfirmKey));
        EXPECT_EQ(std::ranges::count(other.threads, kTalkEntry, &ThreadSlot::entry), c.talks ? 1 : 0);
        EXPECT_EQ(field.variable(0x404), 0) << "the leader talks to himself";
    }
}

// An actor whose model holds the leader's next point, as the contacts mark it, is touched wherever he stands, or
// talked to on a press; one that latches the talk sets the latch once, and a model that no longer holds the point
// clears it. Actor 3, after it, has no model and leaves the latch alone.
TEST(Touching, AModelThatHoldsTheLeaderIsTouchedWhereverHeStands)
{
    enum class Met { Nothing, Talked, Touched };
    struct Case {
        const char* what;
        ActorFlags flags;
        bool pressed;
        Met met;
        bool latched;
    };
    constexpr ActorFlags kHolds{ActorFlag::SolidModel, ActorFlag::LeaderOverModel};
    const Case cases[] = {
        {"holding him", kHolds, false, Met::Touched, false},
        {"holding him, with touch off", kHolds | ActorFlag::TouchOff, false, Met::Nothing, false},
        {"holding him, pressed", kHolds, true, Met::Talked, false},
        {"holding him, pressed, with talk off", kHolds | ActorFlag::TalkOff, true, Met::Nothing, false},
        {"holding him and latching", kHolds | ActorFlag::TouchLatches, false, Met::Touched, true},
        {"holding him and latching, with touch off", kHolds | ActorFlag::TouchLatches | ActorFlag::TouchOff, false,
         Met::Nothing, false},
        {"no longer holding him", ActorFlag::SolidModel, false, Met::Nothing, false},
    };
    RunningField field(TestMap{.script = kListener + "actor 3 script 0:\n    End\n", .places = {{2, {500, 0, 0}}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_OK(field.start());
        ASSERT_OK(field.step(1, c.pressed ? PadSample{kConfirmKey} : PadSample{}));
        FieldActor& model = field.actor(2);
        model.flags.set(c.flags);
        field.state().touch.talkLatch = !c.flags.has(ActorFlag::LeaderOverModel);
        // Latching restarts the leader's animation count.
        SpriteObject* leaderSprite = actorSpriteObject(field.state(), field.state().party.leader);
        ASSERT_NE(leaderSprite, nullptr);
        leaderSprite->counter = 5;
        ASSERT_TRUE(runTalkAndTouchChecks(field.state()));
        EXPECT_EQ(leaderSprite->counter == 0, c.latched);
        const auto started = [&](u8 entry, u8 priority) {
            const auto thread = std::ranges::find(model.threads, entry, &ThreadSlot::entry);
            return thread != model.threads.end() && thread->priority == priority;
        };
        EXPECT_EQ(started(kTalkEntry, 3), c.met == Met::Talked);
        EXPECT_EQ(started(kTouchEntry, 4), c.met == Met::Touched);
        EXPECT_EQ(field.state().touch.talkLatch, c.latched);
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
