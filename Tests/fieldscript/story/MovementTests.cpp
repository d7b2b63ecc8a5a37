#include "Scene.h"
#include "field/actors/ActorSprites.h"
#include "graphics/sprite/SpriteObject.h"

namespace corvath::test {

namespace {

void expectNear(const FieldActor& actor, s32 x, s32 z, s32 reach)
{
    EXPECT_NEAR(actor.x(), x, reach);
    EXPECT_NEAR(actor.z(), z, reach);
}

/// Twice a step, and one more.
constexpr s32 kWalkReach = 2 * kTestWalkSpeed + 1;

} // namespace

TEST(WalkInstructions, SteerTheActorUntilItArrives)
{
    const struct {
        const char* line;
        s32 x, z;
    } cases[] = {
        {"WalkTo #300 #-100", 300, -100},
        {"WalkBy #0 #100\nWalkBy #100 #0", 300, 100},
        {"WalkToTimed #1000 #0 #10", 200 + 10 * kTestWalkSpeed, 0},
        {"WalkByTimed #0 #-1000 #10", 200, -10 * kTestWalkSpeed},
        {"WalkDirectionTimed #1024 #20", 200, -20 * kTestWalkSpeed},
        {"WalkToActor party0", 32 + kWalkReach, 0},
        {"WalkToActorTimed party2 #5\nWalkBy #50 #0", 250, 0},
    };
    for (const auto& [line, x, z] : cases) {
        SCOPED_TRACE(line);
        Scene scene(line);
        ASSERT_OK(scene.begin());
        ASSERT_OK(scene.play());
        expectNear(scene.player(), x, z, kWalkReach);
        EXPECT_TRUE(scene.player().facing & kStandStill);
    }
}

TEST(WalkInstructions, OnlySetOffWithNoFrames)
{
    Scene scene("WalkToTimed #200 #-1000 #0");
    ASSERT_OK(scene.begin());
    ASSERT_OK(scene.runScripts(1));
    EXPECT_TRUE(scene.ended());
    EXPECT_EQ(scene.player().requestedDirection, 1024);
}

TEST(MoveInstructions, FlyAtAnEvenStep)
{
    const struct {
        const char* lines;
        LongVector end;
        int frames;
    } cases[] = {
        {"MoveTo 0 #200 #0 #-402\nMoveTo 1", {200, -402, 0}, 101},
        {"MoveTo 0 #200 #0 #0\nMoveTo 1", {200, 0, 0}, 2},
        {"MoveToTimed 0 #456 #0 #0\nMoveToTimed 1 #10", {240, 0, 0}, 11},
        {"MoveToTimed 0 #456 #0 #0\nMoveToTimed 1 #0", {200, 0, 0}, 1},
    };
    for (const auto& [lines, end, frames] : cases) {
        Scene scene(lines);
        ASSERT_OK(scene.begin());
        const Result<int> taken = scene.play();
        ASSERT_OK(taken);
        EXPECT_EQ(*taken, frames) << lines;
        EXPECT_EQ(scene.player().wholePosition(), end) << lines;
    }
}

// A move over the floor faces the actor its way, the negated arctangent of its step as 16 bits; one straight up or
// down leaves its facing alone.
TEST(MoveInstructions, FaceTheWayOnlyWhenTheyCrossTheFloor)
{
    constexpr u16 kStartFacing = 1234 | 0x8000;
    const std::pair<const char*, u16> cases[] = {
        {"MoveTo 0 #200 #0 #-402\nMoveTo 1", kStartFacing},
        {"MoveTo 0 #300 #0 #0\nMoveTo 1", 0},
        {"MoveTo 0 #200 #100 #0\nMoveTo 1", static_cast<u16>(-1024)},
    };
    for (const auto& [lines, facing] : cases) {
        Scene scene(lines);
        ASSERT_OK(scene.begin());
        scene.player().setDirection(kStartFacing);
        ASSERT_OK(scene.runScripts(1));
        EXPECT_EQ(scene.player().requestedDirection, facing) << lines;
        EXPECT_EQ(scene.player().facing, facing) << lines;
    }
}

// A move of 402 units in 100 steps flies 263,454 / 65,536 of a unit a step and lands on its target with the 72 it
// fell short by as its last velocity. It shows the walk while it flies and the idle animation once it lands, or the
// animation a script asks for, and none at all under the animation lock.
TEST(MoveInstructions, LandOnTheTargetWithTheLastCorrectionAndShowTheirAnimations)
{
    Scene scene("MoveTo 0 #200 #0 #-402\nMoveTo 1");
    ASSERT_OK(scene.begin());
    scene.player().idleAnimation = 4;
    ASSERT_OK(scene.runScripts(1));
    EXPECT_EQ(scene.player().velocity, (LongVector{0, -263454, 0}));
    EXPECT_EQ(scene.player().currentAnimation, 1);
    ASSERT_OK(scene.play());
    EXPECT_EQ(scene.player().velocity, (LongVector{0, -72, 0}));
    EXPECT_EQ(scene.player().position.y, -402 << 16);
    EXPECT_EQ(scene.player().currentAnimation, 4);

    Scene asked("MoveTo 0 #300 #0 #0\nMoveTo 1"), locked("MoveTo 0 #300 #0 #0\nMoveTo 1");
    ASSERT_OK(asked.begin());
    ASSERT_OK(locked.begin());
    asked.player().scriptAnimation = 5;
    locked.player().currentAnimation = 7;
    locked.player().flags.set(ActorFlag::AnimationLock);
    ASSERT_OK(asked.runScripts(1));
    ASSERT_OK(locked.runScripts(1));
    EXPECT_EQ(asked.player().currentAnimation, 5);
    EXPECT_EQ(locked.player().currentAnimation, 7);
}

TEST(MoveInstructions, AnActorOfSpeedZeroCoversTheWayInOneStep)
{
    // Its frames are the unsigned quotient's all ones, so it moves 65,535 units a tick.
    Scene scene("MoveTo 0 #200 #0 #-402\nMoveTo 1");
    ASSERT_OK(scene.begin());
    scene.player().speed = 0;
    const Result<int> taken = scene.play();
    ASSERT_OK(taken);
    EXPECT_EQ(*taken, 2);
    EXPECT_EQ(scene.player().wholePosition(), (LongVector{200, -402, 0}));
}

// A move marks the actor jumping and leaves it where it flew to, over the floor; a placement on the floor sets it down
// and lands it, and one that cannot place it leaves it in the air as it was.
TEST(MoveInstructions, LeaveTheActorInTheAirUntilAPlacementSetsItDown)
{
    const struct {
        const char* lines;
        LongVector place;
        bool lands;
    } cases[] = {
        {"MoveTo 0 #200 #0 #-40\nMoveTo 1", {200, -40, 0}, false},
        {"MoveTo 0 #200 #0 #-40\nMoveTo 1\nSetPosition #200 #0", {200, 0, 0}, true},
        {"MoveTo 0 #200 #0 #-40\nMoveTo 1\nSetPositionLayer #120 #30 0", {120, 0, 30}, true},
    };
    for (const auto& [lines, place, lands] : cases) {
        Scene scene(lines);
        ASSERT_OK(scene.begin());
        ASSERT_OK(scene.play());
        EXPECT_EQ(scene.player().wholePosition(), place) << lines;
        EXPECT_EQ(scene.player().flags.has(ActorFlag::Jumping), !lands) << lines;
    }
    Scene nowhere("SetPositionXYZ #100 #5 #-60\nSetPositionLayer #70 #80 3");
    ASSERT_OK(nowhere.begin());
    nowhere.state().links.notices = nullptr;
    EXPECT_THAT(nowhere.runScripts().error(),
                testing::EndsWith(describeFieldFault(nowhere.state(), FieldFault::NoSuchLayer, 3)));
    EXPECT_TRUE(nowhere.player().flags.has(ActorFlag::Jumping));
    EXPECT_TRUE(nowhere.player().flags.has(ActorFlag::OffFloor));
    EXPECT_EQ(nowhere.player().wholePosition(), (LongVector{100, -60, 5}));
}

TEST(PlacementInstructions, HoldAnActorOffTheFloorUntilItIsPutBack)
{
    const std::pair<const char*, LongVector> cases[] = {
        {"SetPosition #-30 #40", {-30, 0, 40}},
        {"SetPosition3D 10 20 -50", {10, -50, 20}},
        {"SetHeight #-70", {200, -70, 0}},
        {"SetHeight #-70\nFollowFloor", {200, 0, 0}},
        {"SetPositionXYZ #3000 #5 #-60", {3000, -60, 5}},
        {"SetPositionXYZ #3000 #5 #-60\nSetPositionLayer #70 #80 0", {70, 0, 80}},
    };
    for (const auto& [lines, place] : cases) {
        Scene scene(lines);
        ASSERT_OK(scene.begin());
        ASSERT_OK(scene.step(60));
        EXPECT_EQ(scene.player().wholePosition(), place) << lines;
    }
}

TEST(PlacementInstructions, FenceAnActorIn)
{
    const std::string fence = "SetMoveBounds #100 #-100 #300 #-100 #300 #100 #100 #100\n";
    Scene fenced(fence + "WalkToTimed #1000 #0 #60"), freed(fence + "FreeMoveBounds\nWalkToTimed #1000 #0 #60");
    for (Scene* scene : {&fenced, &freed}) {
        ASSERT_OK(scene->begin());
        ASSERT_OK(scene->play());
    }
    EXPECT_NEAR(fenced.player().x(), 300, kWalkReach);
    EXPECT_GT(freed.player().x(), 400);
}

TEST(MapChangeInstructions, WalkTheLeaderOrGiveUpAtAWall)
{
    Scene scene("WalkLeaderTo #0 #300\nSetVarTrue var[400]\nWalkLeaderTo #0 #3000");
    ASSERT_OK(scene.begin());
    for (int frame = 0; frame < 200 && !scene.variable(0x400); ++frame)
        ASSERT_OK(scene.step());
    expectNear(scene.leader(), 0, 300, 16);
    ASSERT_OK(scene.play());
    expectNear(scene.leader(), 0, kTestFloorReach, 20);
    EXPECT_FALSE(scene.leader().flags.hasAny(kDoorWalkFlags | ActorFlag::NoContacts));
}

TEST(MapChangeInstructions, LeadToTheNextMapsEntrance)
{
    const TestMap next{.script = "entrances\nentrance x 0 z 0 layer 0 camera 0 facing 0\n"
                                 "entrance x -120 z 48 layer 0 camera 1 facing keep\n" +
                                 kLeaderScript,
                       .number = 7};
    for (const char* line : {"ChangeMap #7 #1", "ChangeMapTransition #7 #1 #0 #8", "EnterDoor 0 #7 #1"}) {
        SCOPED_TRACE(line);
        // The door lies the way that the leader faces.
        Scene scene(fieldDisc({Scene::mapOf(line, "", {.places = {{Scene::kPlayer, {0, 0, -400}}}}), next}));
        ASSERT_OK(scene.begin());
        scene.leader().setDirection(1024 | kStandStill);
        const u16 changes = scene.state().variables[FieldVariable::MapChangeCount];
        ASSERT_OK(scene.step(150));
        ASSERT_EQ(scene.state().map.mapNumber12, 7);
        expectNear(scene.leader(), -120, 48, 0);
        EXPECT_EQ(scene.leader().facing, 1024 | kStandStill);
        EXPECT_EQ(scene.state().camera.heading, 5 * 512);
        EXPECT_EQ(scene.state().variables[FieldVariable::PreviousMap], 1);
        EXPECT_EQ(scene.state().variables[FieldVariable::MapChangeCount], changes + 1);
    }
}

// The leader comes in by the way in that variable 1 names. A way in that keeps the camera or the facing takes the
// eighth from variable 4 or 3 (only its low three bits), and the camera looks from the eighth opposite.
TEST(MapChangeInstructions, PutTheLeaderAtHisWayInFacingAsItSaysOrAsHeFaced)
{
    struct Case {
        u16 wayIn, keptFacing, keptCamera;
        s32 x, z;
        u16 facing;
        s16 heading;
    };
    for (const Case c :
         {Case{1, 11, 14, -120, 48, 0x8000 | 512, 2 * 512}, Case{2, 0, 0, 40, -64, 0x8000 | 1536, 7 * 512}}) {
        SCOPED_TRACE(c.wayIn);
        RunningField field({.script = "entrances\nentrance x 0 z 0 layer 0 camera 0 facing 0\n"
                                      "entrance x -120 z 48 layer 0 camera keep facing keep\n"
                                      "entrance x 40 z -64 layer 0 camera 3 facing 5\n" +
                                      kLeaderScript});
        GameState& game = field.kernel.gameState;
        game.setVariable(1, c.wayIn);
        game.setVariable(3, c.keptFacing);
        game.setVariable(4, c.keptCamera);
        ASSERT_OK(field.enter());
        const FieldActor& leader = field.leader();
        expectNear(leader, c.x, c.z, 0);
        EXPECT_EQ(std::tuple(leader.facing, leader.requestedDirection, leader.modelFacing),
                  std::tuple(c.facing, c.facing, c.facing));
        const FieldCamera& camera = field.state().camera;
        EXPECT_EQ(std::tuple(camera.heading, camera.headingTarget, camera.headingTotal),
                  std::tuple(c.heading, s32{c.heading}, s32{c.heading} << 16));
    }
}

// Only the leader comes in by the way in. A friend's own actor keeps its place, while his figure is put on the leader
// with the map's gathering, and walks out of him as the leader goes.
TEST(MapChangeInstructions, PutOnlyTheLeaderAtHisWayIn)
{
    RunningField field({.script = "entrances\nentrance x -120 z 48 layer 0 camera 0 facing 0\n" + kLeaderScript +
                                  "actor 2 script 0:\n    SetPartyCharacter #1\n    End\n",
                        .places = {{2, {200, 0, -100}}}});
    ASSERT_OK(field.enter());
    expectNear(field.leader(), -120, 48, 0);
    const FieldActor& friendOf = field.actor(2);
    expectNear(friendOf, 200, -100, 0);
    EXPECT_EQ(field.state().party.partySlots[1], 2);
    EXPECT_EQ(actorSpriteObject(field.state(), 2)->position(), actorSpriteObject(field.state(), 1)->position());
    EXPECT_EQ(field.state().actorSlots[2].position(), field.state().actorSlots[1].position());
    EXPECT_TRUE(friendOf.flags.hasAll({ActorFlag::TalkOff, ActorFlag::AlwaysActive}));
    EXPECT_FALSE(friendOf.flags.has(ActorFlag::NoShadow));
}

// A way in on a layer that the map lacks is a fault of the leader's script, where a parked gear's place is not.
TEST(MapChangeInstructions, RefuseAWayInOnALayerThatTheMapLacks)
{
    // Behind the table's mark and its one way in, the leader's SetPartyCharacter.
    RunningField field({.script = "entrances\nentrance x 0 z 0 layer 3 camera 0 facing 0\n" + kLeaderScript});
    EXPECT_EQ(field.enter().error(),
              "field map 1, actor 1, pc 0008, opcode 16: the actor is placed on walkmesh layer 3, "
              "which the map does not have: the original takes its height and floor normal from "
              "stale stack");
}

TEST(MapChangeInstructions, WaitForAMovieOnlyWithTheFix)
{
    for (const bool fixed : {true, false}) {
        // Read from its opcode on, the instruction's first two words are 0x8012 and 0x0080.
        Scene scene("start:\nChangeMapTransition #128 var[000] #0 #0");
        scene.settings.fix.field.mapChangeWaitsWhole = fixed;
        ASSERT_OK(scene.begin());
        scene.state().movie.moviePending = true;
        const u16 start = scene.player().threads[0].savedPc;
        ASSERT_OK(scene.runScripts(1));
        EXPECT_FALSE(scene.state().departures.mapChangePending);
        EXPECT_EQ(scene.player().pc - start, fixed ? 0 : 4);
        EXPECT_EQ(static_cast<s32>(scene.state().departures.transitionA), fixed ? 2 : 0x12);
    }
}

} // namespace corvath::test
