#include "WalkingRig.h"
#include "base/Random.h"
#include "field/actors/ActorPushes.h"
#include "field/actors/ActorSprites.h"
#include "field/actors/FloorWalking.h"
#include "gears/module/GearModule.h"

namespace corvath::test {
namespace {

/// From x = 100 to x = 200 it goes from height 0 to `height`.
FloorFace ramp(s16 height, u8 attribute = 0)
{
    return {{{100, 0, -100}, {200, height, -100}, {200, height, 100}, {100, 0, 100}}, attribute};
}

const FloorFace kYard = floorRectangle(-100, -100, 100, 100);

// The floor's border and a barred floor beyond it, which gives no floor on the first layer, are walls alike.
TEST(Walls, StopAMoveWithin128OfHeadOnAndTurnAGlancingOneAside)
{
    struct Wall {
        const char* what;
        std::vector<FloorFace> floor;
        std::vector<FloorWord> words;
    };
    const Wall walls[] = {
        {"the floor's border", {kYard}, {{}}},
        {"a barred floor", {kYard, floorRectangle(100, -100, 400, 100, 0, 1)}, {{}, FloorFlag::Blocking}},
        {"a floor barred to the walker's kind",
         {kYard, floorRectangle(100, -100, 400, 100, 0, 1)},
         {{}, FloorWord::fromBits(4 << 5)}},
    };
    for (const Wall& wall : walls) {
        SCOPED_TRACE(wall.what);
        for (const auto& [direction, zStep] :
             {std::pair<u16, int>{0, 0}, {115, 0}, {3981, 0}, {141, -4}, {512, -4}, {3955, 4}}) {
            WalkingRig rig(wall.floor, wall.words);
            FieldActor& leader = rig.add(95, 0);
            leader.flags.set(ActorFlag::PartyCharacter);
            rig.walk(direction, 10);
            EXPECT_EQ(leader.x(), 95) << direction;
            EXPECT_NEAR(leader.z(), 10 * zStep, 1) << direction;
        }
        // The step feels four units past itself: from 90 a walker of four units a tick takes one step and stops.
        for (const auto& [x, z, direction] : {std::tuple{90, 0, kEast}, {0, 90, kNorth}}) {
            WalkingRig rig(wall.floor, wall.words);
            FieldActor& leader = rig.add(x, z);
            leader.flags.set(ActorFlag::PartyCharacter);
            rig.walk(direction, 5);
            EXPECT_EQ(std::max(leader.x(), leader.z()), 94) << direction;
        }
    }
}

// A walker who walks east into a barred floor whose edge runs south west to north east slides north east along it,
// at the four units a tick of his step: 4 / sqrt 2 each way.
TEST(Walls, ABarredFloorsSlantingEdgeTurnsAGlancingStepAlongIt)
{
    WalkingRig rig(
        {{{{-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}}}, {{{-100, 0, -100}, {100, 0, 100}, {100, 0, -100}}, 1}},
        {{}, FloorFlag::Blocking});
    const FieldActor& leader = rig.add(-60, 0);
    rig.walk(kEast, 20);
    ASSERT_GT(leader.z(), 0) << "the walker does not slide";
    const std::pair<s32, s32> from{leader.x(), leader.z()};
    rig.walk(kEast, 10);
    EXPECT_NEAR(leader.x() - from.first, 28.3, 1);
    EXPECT_NEAR(leader.z() - from.second, 28.3, 1);
}

// Against an edge running east from its first vertex, a move of four units at the angle a is (3072 - a) & 4095 off
// head-on: below 128 or above 3968 it stops, below 2048 it slides west, from 2048 east, keeping its length (to
// the unit vector's rounding).
TEST(Walls, TheHeadOnLimitIsExactly128EitherSideAndTheWayAlongTurnsAt2048)
{
    WalkingRig rig;
    const FloorEdge edge{{0, 0, 0}, {100, 0, 0}};
    for (const auto& [angle, slide] :
         {std::pair<s32, s32>{2945, 0}, {2944, -4}, {1025, -4}, {1024, 4}, {3200, 4}, {3199, 0}}) {
        LongVector move{4 << 16, 0, 0};
        slideAlongEdge(rig.state, angle, edge, move);
        SCOPED_TRACE(testing::Message() << "off head-on by " << ((3072 - angle) & 4095));
        EXPECT_NEAR(move.x / 65536.0, slide, 0.01);
        EXPECT_EQ(move.x == 0, slide == 0);
        EXPECT_EQ(move.z, 0);
    }
}

// Each step feels four units past itself straight ahead and a sixteenth of a turn to either side. Here only the feeler
// on the side of the floor's north or south border leaves the floor, which the step itself does not reach, and turns
// the step along the border, keeping its length to the rounding of it: on the floor and in the air alike. (A point
// counts by the whole units below it, which puts the south border a unit nearer.)
TEST(Walls, AFeelerASixteenthOfATurnToEitherSideTurnsTheStepAlongTheBorderItMeets)
{
    for (const bool inTheAir : {false, true}) {
        for (const auto& [z, angle] : {std::pair<s16, s32>{98, 3900}, {-97, 196}}) {
            SCOPED_TRACE(testing::Message() << (inTheAir ? "in the air" : "on the floor") << " at z " << z);
            WalkingRig rig({kYard});
            FieldActor& walker = rig.add(0, z);
            walker.flags.set(ActorFlag::HeightByScript, inTheAir);
            LongVector move{rcos(angle) * 4 << 4, 0, -rsin(angle) * 4 << 4};
            ASSERT_GT(std::abs(move.z), 1 << 16);
            FloorEdge edge;
            ASSERT_TRUE((inTheAir ? walkActorLevel : walkActorOnFloor)(rig.state, walker, move, angle, edge));
            EXPECT_NEAR(move.x / 65536.0, 4, 0.1);
            EXPECT_EQ(move.z, 0);
        }
    }
}

// A step in the air is a level one: it passes over a steep slope up, which stops a step on the floor, and
// is stopped by a floor that bars the jumps of the walker's kind (bits 3 and 4 against his kind's upper two bits),
// which a step on the floor passes.
TEST(Walls, AStepInTheAirHeedsJumpBarsAndNotSteepnessAndAStepOnTheFloorTheOtherWayRound)
{
    struct Beyond {
        const char* what;
        FloorFace floor;
        FloorWord word;
        bool walkedOnFoot, walkedInTheAir;
    };
    const Beyond beyonds[] = {
        {"a steep slope up", ramp(-100, 1), FloorFlag::Steep, false, true},
        {"a floor that bars a party character's jumps", floorRectangle(100, -100, 400, 100, 0, 1),
         FloorWord::fromBits(2 << 3), true, false},
    };
    for (const Beyond& beyond : beyonds) {
        for (const bool inTheAir : {false, true}) {
            SCOPED_TRACE(testing::Message() << beyond.what << (inTheAir ? ", in the air" : ", on the floor"));
            WalkingRig rig({kYard, beyond.floor}, {{}, beyond.word});
            FieldActor& walker = rig.add(95, 0);
            walker.flags.set(ActorFlag::PartyCharacter);
            walker.flags.set(ActorFlag::HeightByScript, inTheAir);
            rig.walk(kEast, 10);
            EXPECT_EQ(walker.x() > 100, inTheAir ? beyond.walkedInTheAir : beyond.walkedOnFoot) << walker.x();
        }
    }
}

// A steep floor is walked onto while it lies no higher than the feet.
TEST(Walls, ASteepFloorLevelWithTheFeetIsWalkedOntoAndOneAUnitAboveStopsTheStep)
{
    for (const auto& [height, walksOn] : {std::pair<s16, bool>{0, true}, {-1, false}}) {
        WalkingRig rig({kYard, floorRectangle(100, -100, 400, 100, height, 1)}, {{}, FloorFlag::Steep});
        const FieldActor& leader = rig.add(95, 0);
        rig.walk(kEast, 10);
        EXPECT_EQ(leader.x() > 100, walksOn) << height << ": " << leader.x();
    }
}

TEST(Slopes, AreClimbedAtTheSamePaceAndWalkedDownWithoutFalling)
{
    WalkingRig rig({kYard, ramp(-75), floorRectangle(200, -100, 400, 100, -75)});
    const FieldActor& leader = rig.add(100, 0);
    rig.walk(kEast, 20);
    // Eighty units along a 3-4-5 slope.
    EXPECT_NEAR(leader.x(), 164, 3);
    EXPECT_NEAR(leader.y(), -48, 3);
    rig.walk(kEast, 30);
    EXPECT_EQ(leader.y(), -75);
    for (int tick = 0; tick < 60; ++tick) {
        rig.walk(kWest, 1);
        ASSERT_FALSE(leader.flags.has(ActorFlag::Airborne));
    }
    EXPECT_EQ(leader.y(), 0);

    // The same slope climbing north.
    WalkingRig north({kYard,
                      {{{-100, 0, 100}, {-100, -75, 200}, {100, -75, 200}, {100, 0, 100}}},
                      floorRectangle(-100, 200, 100, 400, -75)});
    const FieldActor& climber = north.add(0, 100);
    north.walk(kNorth, 20);
    EXPECT_NEAR(climber.z(), 164, 3);
    EXPECT_NEAR(climber.y(), -48, 3);
}

TEST(Slopes, ASteepOneCannotBeClimbedAndIsSlidDownEitherWay)
{
    for (const s16 height : {-100, 100}) {
        WalkingRig rig({kYard, ramp(height, 1), floorRectangle(200, -100, 400, 100, height)}, {{}, FloorFlag::Steep});
        const FieldActor& leader = rig.add(150, 0);
        rig.walk(kStandStill, 40);
        EXPECT_TRUE(height < 0 ? leader.x() <= 100 : leader.x() >= 200) << leader.x();
        rig.walk(height < 0 ? kEast : kWest, 30);
        EXPECT_NEAR(leader.y(), height < 0 ? 0 : 100, 2);
        // The slope's floor ahead of a walker below it stands above his feet, and stops him short of it.
        if (height < 0) {
            EXPECT_LE(leader.x(), 100);
        }
    }
}

TEST(Ledges, ADropOf64IsAFallThatGainsSpeed)
{
    WalkingRig rig({kYard, floorRectangle(100, -100, 400, 100, 64)});
    const FieldActor& leader = rig.add(98, 0);
    rig.walk(kEast, 5);
    EXPECT_TRUE(leader.flags.has(ActorFlag::Airborne));
    EXPECT_EQ(leader.y(), 0 + 1 + 2 + 3 + 4);
    rig.walk(kEast, 10);
    EXPECT_FALSE(leader.flags.has(ActorFlag::Airborne));
    EXPECT_EQ(leader.wholePosition(), (LongVector{158, 64, 0}));

    // A ladder's floor is followed however far below the feet it lies, as a slope that keeps the step's length: the
    // walker creeps to the edge and steps down it without falling.
    WalkingRig ladder({kYard, floorRectangle(100, -100, 400, 100, 64, 1)}, {{}, FloorFlag::Ladder});
    const FieldActor& climber = ladder.add(98, 0);
    for (int tick = 0; tick < 20; ++tick) {
        ladder.walk(kEast, 1);
        ASSERT_FALSE(climber.flags.has(ActorFlag::Airborne)) << tick;
    }
    EXPECT_GT(climber.x(), 100);
    EXPECT_EQ(climber.y(), 64);
}

// A walker in the air steps level over the floor below him and is drawn at its height, the step taking him down to
// it; a floor above his feet refuses the step. Heights count upward as negative.
TEST(Glides, AStepInTheAirEndsAtTheFloorsHeightUnlessTheFloorIsAboveTheFeet)
{
    for (const auto& [floor, feet, walks] :
         {std::tuple<s16, s16, bool>{-10, -15, true}, {-10, -5, false}, {10, 0, true}}) {
        WalkingRig rig({floorRectangle(-100, -100, 100, 100, floor)});
        FieldActor& actor = rig.add(0, 0);
        actor.flags.set(ActorFlag::Airborne);
        actor.position.y = feet << 16;
        LongVector move{4 << 16, 0, 0};
        FloorEdge edge;
        EXPECT_EQ(walkActorLevel(rig.state, actor, move, kEast, edge), walks) << floor << " " << feet;
        if (walks) {
            EXPECT_EQ(move, (LongVector{4 << 16, (floor - feet) << 16, 0})) << floor << " " << feet;
            EXPECT_EQ(actor.drawnHeight, floor);
        }
    }
}

TEST(Glides, AScriptedHeightAboveTheFeetRefusesTheStep)
{
    WalkingRig rig;
    FieldActor& actor = rig.add(0, 0);
    actor.flags.set(ActorFlag::HeightByScript);
    for (const auto& [height, walks] : {std::pair<s16, bool>{-20, false}, {0, true}, {20, true}}) {
        actor.heightWord = height;
        LongVector move{4 << 16, 0, 0};
        FloorEdge edge;
        EXPECT_EQ(walkActorLevel(rig.state, actor, move, kEast, edge), walks) << height;
        if (walks) {
            EXPECT_EQ(move, (LongVector{4 << 16, height << 16, 0})) << height;
        }
    }
}

TEST(Jumping, RisesAndLandsAndEndsAtTheSpritesSignal)
{
    WalkingRig rig;
    FieldActor& leader = rig.add(0, 0);
    readFieldPad(rig.state, {.pressed = kActionButton});
    ASSERT_TRUE(steerControlledActor(rig.state, 0));
    SpriteObject& sprite = rig.sprites.objects[0];
    sprite.gravityScale = 0x2000;
    sprite.fallSpeed = -8 << 16;
    rig.tick(8);
    EXPECT_EQ(leader.currentAnimation, kJumpAnimation);
    EXPECT_EQ(leader.y(), -36);
    EXPECT_EQ(sprite.moveSpeed, 6 << 16);
    rig.tick(10);
    EXPECT_EQ(leader.y(), 0);
    EXPECT_TRUE(leader.flags.has(ActorFlag::Action));
    sprite.ownerValue = 1;
    rig.tick(2);
    EXPECT_EQ(leader.currentAnimation, 0);
}

TEST(Floors, BarPushAndSlowThoseOnThem)
{
    const auto conveyor = [](FloorWord kind) { return kind | FloorWord::fromBits(1 << 9 | 2 << 11); };
    const std::pair<FloorWord, s16> cases[] = {
        {{}, 138},
        {FloorFlag::Blocking, 98},
        {FloorWord::fromBits(4 << 5), 98},
        {FloorWord::fromBits(1 << 5), 138},
        {FloorFlag::HalfSpeed, 120},
        {conveyor(FloorFlag::Pushes), 138 + 9 * 8},
        {conveyor(FloorFlag::PushesInAir), 138},
    };
    for (const auto& [word, x] : cases) {
        WalkingRig rig({kYard, floorRectangle(100, -100, 400, 100, 0, 1)}, {{}, word});
        FieldActor& leader = rig.add(98, 0);
        leader.flags.set(ActorFlag::PartyCharacter);
        rig.walk(kEast, 10);
        EXPECT_NEAR(leader.x(), x, 1) << word.bits();
    }
}

TEST(Floors, AConveyorScaledPastHalfTheWordPushesFasterNotBack)
{
    MovementRules rules;
    rules.walkSpeedScale = 9 * 4096;
    EXPECT_EQ(floorPushStep(rules, 8, 0), (LongVector{8 * 9 * 16 * 4096, 0, 0}));
}

TEST(Floors, ALadderIsClimbedInItsAnimationUnlessTheFixFindsNone)
{
    for (const bool fix : {false, true}) {
        WalkingRig rig({floorRectangle(-100, -100, 100, 100, 0, 1)}, {{}, FloorFlag::Ladder});
        rig.state.options.fixes.ladderOnlyWithItsAnimation = fix;
        const FieldActor& leader = rig.add(0, 0);
        rig.walk(kEast, 1);
        EXPECT_EQ(leader.currentAnimation, fix ? kWalkAnimation : kFloorAnimation);
    }
}

TEST(Floors, ALowCeilingAndMoveBoundsKeepAnActorOut)
{
    FloorFace low = floorRectangle(100, -100, 400, 100);
    low.rise = -20;
    WalkingRig rig({kYard, low});
    FieldActor& leader = rig.add(50, 0);
    rig.walk(kEast, 30);
    EXPECT_LE(leader.x(), 100);
    leader.collisionSizes.height = 80;
    leader.moveBoundsOn = true;
    leader.moveBounds = {{{0, -50}, {200, -50}, {200, 50}, {0, 50}}};
    rig.walk(kEast, 60);
    EXPECT_NEAR(leader.x(), 198, 2);
}

// Four units a tick from (100, 0), the walker reaches each of the four edges of his bounds, which are inside, and
// goes no farther.
TEST(Floors, MoveBoundsKeepAWalkerOnTheInnerSideOfEachEdge)
{
    WalkingRig rig;
    FieldActor& walker = rig.add(100, 0);
    walker.moveBoundsOn = true;
    walker.moveBounds = {{{0, -52}, {200, -52}, {200, 52}, {0, 52}}};
    for (const auto& [direction, x, z] :
         {std::tuple{kEast, 200, 0}, {kSouth, 200, -52}, {kWest, 0, -52}, {kNorth, 0, 52}}) {
        rig.walk(direction, 60);
        EXPECT_EQ(walker.x(), x) << direction;
        EXPECT_EQ(walker.z(), z) << direction;
    }
}

TEST(Layers, AnActorInTheAirLandsOnTheFirstFloorBelowItsFeet)
{
    WalkingRig rig;
    rig.walkmesh.layers.insert(rig.walkmesh.layers.begin() + 1,
                               sample::makeWalkmeshLayer({floorRectangle(-500, -500, 500, 500, -150)}));
    const FieldActor& leader = rig.add(0, 0);
    rig.walk(kEast, 5);
    EXPECT_EQ(leader.walkmeshLayer, 0);
    rig.leap(20);
    rig.tick(40);
    EXPECT_EQ(leader.walkmeshLayer, 1);
    EXPECT_EQ(leader.y(), -150);
}

TEST(Layers, AFloorExactlyAtTheFeetOfAnActorInTheAirIsTheOneItLandsOn)
{
    for (const auto& [feet, layer] : {std::pair<s32, u16>{-150, 1}, {-149, 0}}) {
        WalkingRig rig;
        rig.walkmesh.layers.insert(rig.walkmesh.layers.begin() + 1,
                                   sample::makeWalkmeshLayer({floorRectangle(-500, -500, 500, 500, -150)}));
        FieldActor& leader = rig.add(0, 0);
        leader.flags.set(ActorFlag::Airborne);
        leader.position.y = feet << 16;
        ASSERT_TRUE(locateActorOnWalkmesh(rig.state, 0, std::nullopt));
        EXPECT_EQ(leader.walkmeshLayer, layer) << feet;
        EXPECT_EQ(leader.flags.has(ActorFlag::Airborne), layer == 0) << feet;
    }
}

// A walker 64 high on the ground floor under a second floor whose slab reaches 4 x its rise below it: he walks on
// while his head stays at or below the slab's underside, and a slab level with his feet is no ceiling.
TEST(Layers, AHigherFloorsSlabStopsAWalkerOnlyWhereItReachesPastHisHead)
{
    struct Case {
        s32 height, rise;
        bool walks;
    };
    for (const Case c : {Case{-100, 9, true}, {-100, 10, false}, {0, 5, true}}) {
        WalkingRig rig;
        FloorFace slab = floorRectangle(-500, -500, 500, 500, c.height);
        slab.rise = c.rise;
        rig.walkmesh.layers.insert(rig.walkmesh.layers.begin() + 1, sample::makeWalkmeshLayer({slab}));
        FieldActor& leader = rig.add(0, 0);
        leader.collisionSizes.height = 64;
        rig.walk(kEast, 10);
        EXPECT_EQ(leader.x(), c.walks ? 40 : 0) << c.height << ", " << c.rise;
    }
}

TEST(RandomWalk, NeverLeavesTheWalkmesh)
{
    WalkingRig rig({kYard,
                    ramp(-40),
                    floorRectangle(200, -100, 300, 100, -40),
                    {{{-100, 0, 100}, {100, 0, 100}, {-37, 0, 290}}},
                    {{{-100, 0, -100}, {-100, 0, 100}, {-260, 30, 13}, {-250, 30, -40}}}});
    const FieldActor& leader = rig.add(0, 0);
    u32 seed = 7;
    std::vector<bool> visited(rig.walkmesh.layers[0].triangles.size());
    for (int leg = 0; leg < 3000; ++leg) {
        const auto direction = static_cast<u16>(nextRandom(seed) & 4095);
        rig.sprites.objects[0].moveSpeed = (2 + leg % 11) << 16;
        if (leg % 9 == 0 && !leader.flags.has(ActorFlag::Airborne))
            rig.leap(8);
        for (int tick = nextRandom(seed) % 30; tick > 0; --tick) {
            rig.walk(direction, 1);
            const auto floor = rig.walkmesh.layers[0].locate(leader.x(), leader.z());
            ASSERT_TRUE(floor) << leg;
            ASSERT_LE(leader.y(), floor->height + 1) << leg;
            visited[leader.layerTriangles[0]] = true;
        }
    }
    EXPECT_EQ(visited, std::vector(visited.size(), true));
}

TEST(Contacts, AnActorStopsTheLeaderAndOnlyAMovableOneGivesWay)
{
    for (const bool immovable : {true, false}) {
        WalkingRig rig;
        const FieldActor& leader = rig.add(0, 0);
        FieldActor& other = rig.add(60, 0);
        other.flags.set(ActorFlag::Immovable, immovable);
        rig.walk(kEast, 20);
        EXPECT_NEAR(leader.x(), 27, 1);
        EXPECT_EQ(other.x(), 60);
        EXPECT_TRUE(other.flags.has(ActorFlag::InContact));
        rig.walk(kEast, 60);
        EXPECT_EQ(other.x() == 60, immovable);
    }
}

TEST(Contacts, TheLeaderStepsOntoALowBoxAndRidesIt)
{
    WalkingRig rig;
    FieldActor& leader = rig.add(0, 0);
    FieldActor& raft = rig.add(60, 0);
    raft.flags.set(ActorFlag::Box);
    raft.collisionSizes = {30, 15, 30, 0};
    rig.walk(kEast, 15);
    EXPECT_EQ(leader.y(), -15);
    EXPECT_EQ(leader.standingOnActor, 1);
    raft.requestedDirection = kNorth;
    rig.walk(kStandStill, 20);
    EXPECT_NEAR(leader.z(), 76, 1);
    raft.requestedDirection = kStandStill;
    rig.walk(kEast, 20);
    EXPECT_EQ(leader.y(), 0);
    EXPECT_EQ(leader.standingOnActor, kNoActor);
}

// A box is met once the leader's next point reaches its edge, four units a tick from where he starts, and its marks go
// once that point leaves it again.
TEST(Contacts, ABoxIsMetFromItsEdgeAndLetGoOffIt)
{
    for (const auto& [start, meets] : {std::pair{25, false}, {26, true}}) {
        SCOPED_TRACE(start);
        WalkingRig rig;
        FieldActor& leader = rig.add(start, 0);
        FieldActor& raft = rig.add(60, 0);
        raft.flags.set(ActorFlag::Box);
        raft.collisionSizes = {30, 15, 30, 0};
        rig.walk(kEast, 1);
        EXPECT_EQ(leader.y(), meets ? -15 : 0);
        EXPECT_EQ(raft.flags.hasAll({ActorFlag::InContact, ActorFlag::Underfoot}), meets);
        if (!meets)
            continue;
        rig.walk(kWest, 1);
        EXPECT_EQ(leader.x(), 26);
        EXPECT_FALSE(raft.flags.hasAny({ActorFlag::InContact, ActorFlag::Underfoot}));
    }
}

// Someone who walks at the standing leader is met where his next step would bring the two radii of 16 within 32 of
// each other, and stands there: 32 away, and not 28.
TEST(Contacts, AWalkerIsMetWhereHisNextStepWouldTouchTheLeader)
{
    WalkingRig rig;
    const FieldActor& leader = rig.add(0, 0);
    FieldActor& walker = rig.add(60, 0);
    for (int tick = 0; tick < 20; ++tick) {
        walker.requestedDirection = kWest;
        rig.walk(kStandStill, 1);
    }
    EXPECT_EQ(walker.x(), 32);
    EXPECT_EQ(leader.x(), 0);
}

/// A party of three gathered at (-400, 0) and walked east for 70 ticks, the followers on the leader's trail.
testing::AssertionResult walkAPartyOfThreeEast(WalkingRig& rig)
{
    for (u8 member = 0; member < 3; ++member) {
        FieldActor& actor = rig.add(-400, 0);
        actor.character = member;
        actor.flags.set({ActorFlag::FollowsTrail, ActorFlag::NoContacts}, member > 0);
    }
    rig.state.party.partySlots = rig.state.party.partyCharacters = {0, 1, 2};
    if (gatherPartyAtLeader(rig.state, false) != std::nullopt)
        return testing::AssertionFailure() << "the party does not gather at the leader";
    rig.walk(kEast, 70);
    return testing::AssertionSuccess();
}

// Only the leader's next point is tried against the others, so a walker goes through the followers. An immovable box
// that is walking is stopped where its box takes in the leader, edges included: 56 short of his row for a half-depth
// of 56, and it stays there while he stands.
TEST(Contacts, AWalkerGoesThroughTheFollowersAndStopsWhereHisBoxTakesInTheLeader)
{
    for (const auto& [x, endZ] : {std::pair{-176, 100}, {-140, -56}}) {
        SCOPED_TRACE(x);
        WalkingRig rig;
        ASSERT_TRUE(walkAPartyOfThreeEast(rig));
        rig.walk(kStandStill, 1);
        for (FieldActor& follower : std::span(rig.state.actors).subspan(1))
            follower.flags.clear(ActorFlag::NoContacts);
        ASSERT_NEAR(rig.state.actors[0].x(), -120, 2);
        ASSERT_NEAR(rig.state.actors[1].x(), -156, 2);

        FieldActor& walker = rig.add(x, -100);
        walker.flags.set({ActorFlag::Box, ActorFlag::Immovable});
        walker.collisionSizes = {48, 96, 56, 16};
        for (int tick = 0; tick < 50; ++tick) {
            walker.requestedDirection = kNorth;
            rig.walk(kStandStill, 1);
        }
        EXPECT_EQ(walker.x(), x);
        EXPECT_EQ(walker.z(), endZ);
        EXPECT_EQ(walker.bumpCount, 0);
    }
}

TEST(Followers, TrailByTenAndTwentyEntriesOrNoneWhenTight)
{
    WalkingRig rig;
    ASSERT_TRUE(walkAPartyOfThreeEast(rig));
    // A follower takes the entry that is 10 or 20 behind the one to be written next.
    const auto& actors = rig.state.actors;
    EXPECT_NEAR(actors[0].x() - actors[1].x(), 4 * 9, 1);
    EXPECT_NEAR(actors[0].x() - actors[2].x(), 4 * 19, 1);
    EXPECT_EQ(actors[2].currentAnimation, kWalkAnimation);
    rig.walk(kStandStill, 5);
    EXPECT_GT(actors[0].x() - actors[1].x(), 28);
    EXPECT_EQ(actors[2].currentAnimation, 0);

    rig.state.party.followTight = true;
    rig.tick();
    EXPECT_EQ(actors[2].x(), actors[0].x());
}

TEST(Placing, SpritesSetHeightsAndMissingThingsAreFaults)
{
    WalkingRig rig;
    FieldActor& actor = rig.add(0, 0);
    ASSERT_TRUE(setActorSprite(rig.state, 0, SpriteSource::Party, 1, 0, 1, true));
    EXPECT_EQ(actor.collisionSizes.height, 64);
    EXPECT_FALSE(actor.flags.has(ActorFlag::NoAnimations));
    ASSERT_TRUE(setActorSprite(rig.state, 0, SpriteSource::Map, 1, 0, 1, false));
    EXPECT_EQ(actor.collisionSizes.height, 40);
    EXPECT_TRUE(actor.flags.has(ActorFlag::NoAnimations));

    actor.walkmeshLayer = 3;
    EXPECT_TRUE(placeActor(rig.state, 0, 5, 5, true));
    EXPECT_TRUE(moveActorFrame(rig.state, 0).error().starts_with("field map 0, moving actor 0: "));
    EXPECT_FALSE(placeActor(rig.state, 0, 5, 5, false));
    EXPECT_EQ(rig.state.faultCode, FieldFault::NoSuchLayer);
}

TEST(Turning, ARiderSwingsRoundWithTheModelThatItStandsOn)
{
    WalkingRig rig;
    rig.add(0, 0).flags.set({ActorFlag::SolidModel, ActorFlag::TurnsRiders});
    FieldActor& rider = rig.add(100, 0);
    rider.standingOnActor = 0;
    rider.riding.distance = 100;
    rig.state.actorSlots[0].rotation.y = 1024;
    ASSERT_OK(moveActorFrame(rig.state, 1));
    EXPECT_EQ((rider.position + rider.velocity) >> 16, (LongVector{0, 0, -100}));
}

TEST(Turning, TheShownFacingAndTheCompassFollowAtTheirOwnRates)
{
    WalkingRig rig;
    FieldActor& leader = rig.add(0, 0);
    leader.facing = 1500;
    updateActorFacings(rig.state);
    updateCompass(rig.state);
    EXPECT_EQ(leader.modelFacing, 512);
    EXPECT_EQ(rig.state.vramRequests.compassAngle, 4096 - 64);
    rig.state.input.inputBlocked = 1;
    updateActorFacings(rig.state);
    updateCompass(rig.state);
    EXPECT_EQ(leader.modelFacing, 1500);
    EXPECT_EQ(rig.state.vramRequests.compassAngle, 2524);
    EXPECT_FALSE(rig.state.vramRequests.compassShown);
}

// The dial shows the camera's actor's facing as the view turns it, a quarter turn on: the actor's facing, the view's
// yaw and the player's turn of the view are added. The leader facing elsewhere counts for nothing.
TEST(Turning, TheCompassTakesTheCameraActorsFacingTurnedByTheViewAndTheViewsTurn)
{
    WalkingRig rig;
    rig.add(0, 0).facing = 700;
    FieldActor& followed = rig.add(100, 0);
    rig.state.camera.cameraActor = 1;
    rig.state.input.inputBlocked = 1;
    struct Case {
        s16 facing, viewYaw, viewTurn;
        u16 angle;
    };
    for (const Case& c :
         {Case{1500, 512, -256, 2780}, {3000, 1000, 200, 1128}, {0, -1024, 0, 0}, {2048, 0, 512, 3584}}) {
        followed.facing = c.facing;
        rig.state.camera.viewYaw = c.viewYaw;
        rig.state.input.viewTurn = c.viewTurn;
        updateCompass(rig.state);
        EXPECT_EQ(rig.state.vramRequests.compassAngle, c.angle) << c.facing << " " << c.viewYaw << " " << c.viewTurn;
    }
}

TEST(Turning, AnOddCompassWordHidesTheCompassAndAnEvenOneShowsIt)
{
    WalkingRig rig;
    rig.add(0, 0);
    for (const auto& [word, shown] : {std::pair<u8, bool>{0, true}, {1, false}, {2, true}, {3, false}}) {
        rig.state.control.compassHidden = word;
        updateCompass(rig.state);
        EXPECT_EQ(rig.state.vramRequests.compassShown, shown) << int{word};
    }
}

TEST(Animations, AGearActorPlaysOnItsModelAndItsSpriteUnlessTheModelFails)
{
    WalkingRig rig;
    FieldActor& gear = rig.add(0, 0);
    gear.flags.set(ActorFlag::Gear);
    const SpriteObject& sprite = rig.sprites.objects[0];
    const u32 starts = sprite.animationStarts;
    playActorAnimation(rig.state, 0, 1);
    EXPECT_EQ(rig.state.faultCode, FieldFault::NoGearModel);
    EXPECT_EQ(sprite.animationStarts, starts);

    rig.state.faultCode = FieldFault::None;
    rig.state.gearModels.gearModule = std::make_unique<GearModule>();
    playActorAnimation(rig.state, 0, 1);
    EXPECT_EQ(rig.state.faultCode, FieldFault::None);
    EXPECT_EQ(rig.state.gears.gearSlotAnimation[0], 2);
    EXPECT_EQ(sprite.animationStarts, starts + 1);
}

TEST(Turning, TakesTheShortWayAndStopsOnItsTarget)
{
    EXPECT_EQ(turnToward(4000, 600, 512), 416);
    EXPECT_EQ(turnToward(416, 600, 512), 600);
    EXPECT_EQ(turnToward(100, 3000, 512), 3684);
    EXPECT_EQ(turnToward(700, 700, 512), 700);
}

} // namespace
} // namespace corvath::test
