/*
 * Drives the drawing of objects through a real BattleMachine with a one-triangle model, and
 * compares the packets, depths, light state and faults that come out. The fixture wires the
 * machine's objects to its own geometry context and arctangent table; attach() gives them a stage
 * parsed from written bytes, and placeModel() fills a slot by hand. beginObjectPackets starts a
 * new packet list, with the stage in it if asked, and drawObject and drawTrails append to that
 * list. Faults latch in the objects, so where one test covers both a good draw and a faulting one,
 * the good one runs first.
 */
#include "battleview/drawing/ObjectDrawing.h"

#include "battleview/BattleMachine.h"
#include "battleview/files/StageRecord.h"
#include "battleview/objects/BattleObjects.h"

#include "BattleFileFixtures.h"
#include "Formats/ArctangentMaker.h"
#include "Formats/StageWriter.h"
#include "Support/Results.h"

#include "kernel/geometry/Trigonometry.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvath {
namespace {

// Serves both as the projection distance and as the usual depth of a bone, so a point at this
// depth lands one pixel from the screen centre for each unit of x or y.
constexpr s32 kDistance = 1000;

GteContext screenContext()
{
    // Without rotation the model's axes agree with the screen's, and the round numbers let
    // expected positions be worked out by hand.
    GteContext gte;
    gte.rotation = kIdentityMatrix;
    // Screen offsets carry 16 fractional bits, so these are the whole pixels (160, 112), where a
    // point straight ahead of the eye lands.
    gte.offsetX = 160 << 16;
    gte.offsetY = 112 << 16;
    gte.projection = kDistance;
    // A third and a quarter of 4096. The geometry unit multiplies the sum of three or four depths
    // by these and shifts right by 12, which gives the average: 1000 + 1100 + 1200 is 3300, and
    // 3300 x 1365 >> 12 is 1099.
    gte.zScale3 = 1365;
    gte.zScale4 = 1024;
    return gte;
}

/// One triangle facing the eye, its corners `kDistance` away plus the given depths.
std::shared_ptr<GearModelPack> trianglePack(s16 depth1, s16 depth2)
{
    // The first corner has depth 0 in the model, so with arguments of 0 or more it is the nearest:
    // trianglePack(100, 200), placed by placeModel, has corners at 1000, 1100 and 1200.
    auto pack = std::make_shared<GearModelPack>();
    MdlPart& part = pack->parts.emplace_back();
    part.vertices = {{0, 0, 0}, {100, 0, depth1}, {0, 100, depth2}};
    part.boundsMax = {100, 100, std::max(depth1, depth2)};
    MdlPrimitive& triangle = part.primitives.emplace_back();
    triangle.indices = {0, 1, 2, 0};
    return pack;
}

// Owns what the objects point to. The geometry context and the table are declared before the
// machine, so they are destroyed after it and the plain pointers set in the constructor stay valid
// for the machine's whole life.
struct ObjectDrawingTest : ::testing::Test {
    ObjectDrawingTest()
    {
        // The objects write to the fixture's own context, so a test can read results such as the
        // back colour straight from gte.
        objects->gte = &gte;
        objects->arctangentTable = &arctangents;
        objects->primitiveSelection = 0;
    }

    // Writes the art out as file bytes and parses them back, so a test describes a stage by its
    // fields while the drawing code gets a record made by the real reader.
    const StageRecord& attach(sample::StageRecordArt art)
    {
        auto parsed = parseStageRecord(sample::writeStageRecordFile(art));
        EXPECT_TRUE(parsed.ok());
        // The fixture keeps the record alive after this call. A second attach replaces it and
        // leaves a reference returned earlier dangling.
        stage = std::make_unique<StageRecord>(std::move(*parsed));
        // Attaching frees objects already in slots and clears the shadow flag, as
        // AttachingTheStageSetsLightsAndPools checks. Tests therefore attach first, and then place
        // models and set shadows.
        attachStage(*objects, *stage);
        return *stage;
    }

    /// A root and one bone that carries the model's part at `depth` in front of the eye.
    ObjectSlot& placeModel(u32 slotNumber, std::shared_ptr<GearModelPack> pack, u16 drawWord)
    {
        // The fields set below are the ones renewed. Placing a second model in a slot keeps its
        // other fields, such as its trails, palette animations and active flag.
        ObjectSlot& slot = objects->slots[slotNumber];
        slot.inUse = 1;
        slot.ownSlot = static_cast<u8>(slotNumber);
        slot.scale = kFixedOne;
        slot.bones.assign(2, ModelBone{});
        slot.bones[0].local = slot.bones[0].world = kIdentityMatrix;
        ModelBone& bone = slot.bones[1];
        // An index into the pack's parts, of which there is one. Tests that want a bone with
        // nothing to draw overwrite it with kNoPart.
        bone.part = 0;
        bone.drawWord = drawWord;
        bone.world = kIdentityMatrix;
        bone.world.t = {0, 0, kDistance};
        BuiltModelPart built{.bone = 1, .part = 0};
        // Built packets need one lit entry for each primitive of the part; another count makes the
        // drawing fault.
        built.lit.resize(pack->parts[0].primitives.size());
        slot.builtParts = std::make_shared<std::vector<BuiltModelPart>>(std::vector{built});
        // Moved last, because sizing the lit entries above still reads the pack.
        slot.model = std::move(pack);
        return slot;
    }

    GteContext gte = screenContext();
    ArctangentTable arctangents = sample::makeArctangentTable();
    std::unique_ptr<BattleMachine> machine = std::make_unique<BattleMachine>();
    BattleObjects* objects = &machine->objects;
    std::unique_ptr<StageRecord> stage;
};

// The corners lie at 1000, 1100 and 1200, so the shifts, 4 bits in all, leave 75 for the farthest
// and 62 for the nearest.
TEST_F(ObjectDrawingTest, StageBonesTakeTheirDepthFromTheirDrawingWord)
{
    struct Case {
        u16 drawWord;
        s32 depth;
    };
    // Word 0 puts everything behind all else; 4 and 5 take the farthest (1200) and nearest (1000) corner, each
    // shifted by the machine's 2 and the geometry unit's 2.
    for (const Case& c : {Case{0, 4095}, Case{4, 1200 >> 4}, Case{5, 1000 >> 4}}) {
        SCOPED_TRACE(c.drawWord);
        placeModel(kStageModelSlot, trianglePack(100, 200), c.drawWord);
        // Each call empties the packets first, which is why one entry is expected in each round
        // although the slot is drawn three times.
        beginObjectPackets(*objects, kIdentityMatrix, true);
        ASSERT_EQ(objects->packets.order.size(), 1u);
        EXPECT_EQ(objects->packets.order[0].depth, c.depth);
        EXPECT_EQ(objects->packets.parts[0].slot, kStageModelSlot);
        EXPECT_EQ(objects->packets.parts[0].bone, 1);
    }
}

TEST_F(ObjectDrawingTest, OnlyStageBonesWithDrawingWordsOneAndTwoFaceTheScreen)
{
    // Under a quarter turn the view's first element is 0; a bone facing the screen has the scale, 4096, there.
    const Matrix view = makeRotationY(1024);
    // The list leaves out 0, so the comparison with 2 below picks exactly the words 1 and 2. It
    // also leaves out 6 and 7, the words for fog, which have their own test.
    for (const u16 drawWord : {1, 2, 3, 4, 5, 8}) {
        SCOPED_TRACE(drawWord);
        placeModel(kStageModelSlot, trianglePack(0, 0), drawWord);
        beginObjectPackets(*objects, view, true);
        ASSERT_EQ(objects->packets.parts.size(), 1u);
        EXPECT_EQ(objects->packets.parts[0].modelView.m[0][0], drawWord <= 2 ? 4096 : 0);
    }
}

// Takes the two conditions one at a time: first the slot is in use but the stage is not asked for,
// then it is asked for but the slot is not in use.
TEST_F(ObjectDrawingTest, TheStageIsDrawnOnlyWhenAskedAndInUse)
{
    ObjectSlot& slot = placeModel(kStageModelSlot, trianglePack(0, 0), 0);
    beginObjectPackets(*objects, kIdentityMatrix, false);
    EXPECT_TRUE(objects->packets.order.empty());
    slot.inUse = 0;
    beginObjectPackets(*objects, kIdentityMatrix, true);
    EXPECT_TRUE(objects->packets.order.empty());
}

// Word 6 with a plain polygon must pass before word 7 with a fogged one, since a latched fault
// would spoil the first check.
TEST_F(ObjectDrawingTest, AStageBoneInFogFaultsOnlyWithFoggedPolygons)
{
    auto fogged = trianglePack(0, 0);
    placeModel(kStageModelSlot, trianglePack(0, 0), 6);
    beginObjectPackets(*objects, kIdentityMatrix, true);
    EXPECT_FALSE(objects->faulted());
    EXPECT_EQ(objects->packets.order.size(), 1u);

    // Kind 5 is what makes the polygon count as fogged; the word alone, as the draw above shows,
    // does no harm.
    fogged->parts[0].primitives[0].kind = 5;
    placeModel(kStageModelSlot, fogged, 7);
    beginObjectPackets(*objects, kIdentityMatrix, true);
    EXPECT_EQ(objects->fault, "the battle's objects: the stage's bone 1 is drawn in fog, whose colours the battle's "
                              "fog state would give: no stage asks for it");
    // The entry of the good draw is gone as well, so a faulting stage leaves nothing half drawn in
    // the order.
    EXPECT_TRUE(objects->packets.order.empty());
}

TEST_F(ObjectDrawingTest, APartWithoutItsBuiltPacketsFaults)
{
    ObjectSlot& slot = placeModel(kStageModelSlot, trianglePack(0, 0), 0);
    // An empty list stands in for a model whose making built no packets, while the bone still
    // names part 0.
    slot.builtParts = std::make_shared<std::vector<BuiltModelPart>>();
    beginObjectPackets(*objects, kIdentityMatrix, true);
    EXPECT_EQ(objects->fault, "the battle's objects: object 31's bone 1 has a part its making built nothing for");
}

TEST_F(ObjectDrawingTest, PacketsBuiltForAnotherPartFault)
{
    ObjectSlot& slot = placeModel(kStageModelSlot, trianglePack(0, 0), 0);
    // Copied, so that the change is made to a separate list. Two lit entries against the part's
    // one primitive are the whole mismatch; bone and part numbers still agree.
    auto built = std::make_shared<std::vector<BuiltModelPart>>(*slot.builtParts);
    (*built)[0].lit.resize(2);
    slot.builtParts = built;
    beginObjectPackets(*objects, kIdentityMatrix, true);
    EXPECT_EQ(objects->fault, "the battle's objects: object 31's bone 1 draws packets built for another part");
    EXPECT_TRUE(objects->packets.parts.empty());
}

// The expected volumes fit 107 less an eighth of the depth, and no lower than 16. Distance 1000
// has depth 62, and 107 - 7 is 100; depth 728 gives 107 - 91, which is 16; distance 20000 stays at
// 16.
TEST_F(ObjectDrawingTest, AnObjectsSoundVolumeFallsWithItsShadowsDepth)
{
    struct Case {
        s32 distance;
        u8 volume;
    };
    // The shadow's depth is the nearest corner's z >> 2 >> 2: 6 is near, 1,250 is past the 728 that gives 16.
    attach(test::smallStage());
    // Set after attaching, which would clear it.
    objects->shadows = 1;
    for (const Case& c : {Case{100, 107}, Case{kDistance, 100}, Case{20000, 16}}) {
        SCOPED_TRACE(c.distance);
        ObjectSlot& slot = placeModel(0, trianglePack(0, 0), 0);
        // Without a part the bone draws nothing itself, and with its own position at zero the
        // root's translation alone decides how far away the shadow is.
        slot.bones[1].part = kNoPart;
        slot.bones[1].world.t = {};
        slot.bones[0].local.t = slot.bones[0].world.t = {0, 0, c.distance};
        slot.active = 1;
        beginObjectPackets(*objects, kIdentityMatrix, false);
        drawObject(*machine, 0, kIdentityMatrix, 0);
        ASSERT_EQ(objects->packets.shadows.size(), 1u);
        EXPECT_EQ(slot.loudness, c.volume);
    }
    EXPECT_EQ(volumeAtDepth(0), 107);
    EXPECT_EQ(volumeAtDepth(728), 16);
}

TEST_F(ObjectDrawingTest, AModelOfOneBoneHasNoShadowToRead)
{
    attach(test::smallStage());
    objects->shadows = 1;
    ObjectSlot& slot = placeModel(3, trianglePack(0, 0), 0);
    // Leaves the root alone. The shadow is read from bone 1, so the index has to be checked
    // against the bones before anything is drawn.
    slot.bones.resize(1);
    drawObject(*machine, 3, kIdentityMatrix, 0);
    EXPECT_EQ(objects->fault, "the battle's objects: object 3's shadow reads a bone 1 it does not have");
    EXPECT_TRUE(objects->packets.parts.empty());
}

TEST_F(ObjectDrawingTest, AnUndrawnSlotStillTakesItsColourAndOnlyLowSlotsTheirOwn)
{
    attach(test::smallStage()); // back colour 1, 2, 3
    // One bit for each of the slots 0 to 15. Slot 16 has no bit here and so gets the stage's back
    // colour even with the whole word set.
    objects->ownColourSlots = 0xFFFF;
    objects->highlightColour = {10, 20, 30};
    ObjectSlot& low = placeModel(2, trianglePack(0, 0), 0);
    low.active = 0;
    drawObject(*machine, 2, kIdentityMatrix, 0);
    // Colours reach the geometry unit multiplied by 16: the highlight's 10, 20, 30 become 160,
    // 320, 480, and the stage's 1, 2, 3 become 16, 32, 48 below.
    EXPECT_EQ(gte.backColor, (std::array<s32, 3>{160, 320, 480}));
    EXPECT_TRUE(objects->packets.parts.empty());

    ObjectSlot& high = placeModel(16, trianglePack(0, 0), 0);
    high.active = 0;
    drawObject(*machine, 16, kIdentityMatrix, 0);
    EXPECT_EQ(gte.backColor, (std::array<s32, 3>{16, 32, 48}));
}

TEST_F(ObjectDrawingTest, AttachingTheStageSetsLightsAndPools)
{
    sample::StageRecordArt art = test::smallStage();
    art.lightColour = {4096, 2048, 1024};
    art.segmentPoolLast = 3;
    // These two are set so that the checks below can tell a value cleared by attaching from one
    // that was zero all along.
    objects->slots[5].inUse = 1;
    objects->shadows = 1;
    attach(art);
    EXPECT_FALSE(objects->faulted());
    EXPECT_EQ(objects->channels.size(), 48u);
    EXPECT_EQ(objects->slots[5].inUse, 0);
    EXPECT_EQ(objects->shadows, 0);
    // Each row of the light matrix is one light's direction, and the rows of the colour matrix are
    // the colour channels. With a single light, the other light rows are zero and its green, 2048,
    // stands first in colour row 1.
    EXPECT_EQ(objects->lightMatrix.m[0], (MatrixRow{-2048, 3000, 1000}));
    EXPECT_EQ(objects->lightMatrix.m[1], (MatrixRow{}));
    EXPECT_EQ(objects->colourMatrix.m[1], (MatrixRow{2048, 0, 0}));
    EXPECT_EQ(gte.colorMatrix, objects->colourMatrix);
    EXPECT_EQ(gte.backColor, (std::array<s32, 3>{16, 32, 48}));
    // The stage gives the index of the last record, not a count, so 3 makes a pool of 4.
    ASSERT_EQ(objects->drawing.trailPool.size(), 4u);
    for (const TrailSegment& segment : objects->drawing.trailPool) {
        EXPECT_EQ(segment.age, TrailSegment::kFree);
        EXPECT_EQ(segment.flag, 1);
    }
}

TEST_F(ObjectDrawingTest, ANegativeTrailPoolKeepsItsScratchRecord)
{
    sample::StageRecordArt art = test::smallStage();
    // Read as a signed 16-bit number this is -32768, yet the pool still gets one record. The last
    // record of a pool is the scratch record, which is not drawn even when its age and life make
    // it look alive.
    art.segmentPoolLast = 0x8000;
    attach(art);
    ASSERT_EQ(objects->drawing.trailPool.size(), 1u);
    objects->drawing.trailPool[0].age = 0;
    objects->drawing.trailPool[0].life = 5;
    drawTrails(*objects, kIdentityMatrix, 1);
    EXPECT_TRUE(objects->packets.trailQuads.empty());
}

TEST_F(ObjectDrawingTest, AStageWithoutTracksFaults)
{
    sample::StageRecordArt art = test::smallStage();
    // Read as a signed 16-bit number this is -1. Unlike the trail pool, the track pool is not
    // raised to a smallest size but refused.
    art.trackPoolSize = 0xFFFF;
    attach(art);
    EXPECT_EQ(objects->fault, "the battle's objects: the stage asks for a track pool of -1");
}

TEST_F(ObjectDrawingTest, TrailSegmentsFadeAndAreFreedAtTheirLife)
{
    sample::StageRecordArt art = test::smallStage();
    art.segmentPoolLast = 3;
    attach(art);
    // Starts above the segment under test, to show that freeing record 1 brings the hint back down
    // to it.
    objects->drawing.trailHint = 3;
    TrailSegment& segment = objects->drawing.trailPool[1];
    // Trail colours carry 6 fractional bits, so 255 << 6 is drawn as 255. The fade is taken off in
    // that same finer unit, 100 for each frame.
    segment = {.age = 0, .mode = 1, .life = 3, .colour = {255 << 6, 0, 64 << 6}, .fade = {100, 0, 0}, .flag = 2};
    segment.corners[2] = {0, 0, 1600};
    objects->drawing.trailPool[3].age = 0; // the scratch record is never drawn
    objects->drawing.trailPool[3].life = 9;

    // Two frames pass in each call. The quad takes the colour before it fades, and then age goes
    // from 0 to 2 and red loses 2 x 100.
    drawTrails(*objects, kIdentityMatrix, 2);
    ASSERT_EQ(objects->packets.trailQuads.size(), 1u);
    const TrailQuad& quad = objects->packets.trailQuads[0];
    EXPECT_EQ(quad.segment, 1);
    EXPECT_EQ(quad.colour, (std::array<u8, 3>{255, 0, 64}));
    EXPECT_EQ(quad.flag, 2);
    EXPECT_EQ(objects->packets.order[0].kind, ObjectDrawKind::TrailQuad);
    EXPECT_EQ(objects->packets.order[0].depth, 1600 >> 4);
    EXPECT_EQ(segment.age, 2);
    EXPECT_EQ(segment.colour[0], (255 << 6) - 200);

    drawTrails(*objects, kIdentityMatrix, 2);
    EXPECT_EQ(segment.age, 4);
    // Age 4 has passed the life of 3, so this call frees the segment without drawing it. The count
    // of quads stays at 2, one from each earlier call, because nothing has emptied the packets
    // between them.
    drawTrails(*objects, kIdentityMatrix, 2);
    EXPECT_EQ(segment.age, TrailSegment::kFree);
    EXPECT_EQ(objects->drawing.trailHint, 1);
    EXPECT_EQ(objects->packets.trailQuads.size(), 2u);
}

/// A slot whose bone 1 carries no part and a trail of points (10, 0, 0) and (0, 20, 0), drawn at depth z.
struct TrailFrames {
    ObjectDrawingTest& test;
    ObjectSlot& slot;

    // The slot is filled while the members are being initialised, so the fixture must already have
    // its stage attached.
    TrailFrames(ObjectDrawingTest& t, u8 mode, u16 interval) : test(t), slot(t.placeModel(0, trianglePack(0, 0), 0))
    {
        slot.bones[1].part = kNoPart;
        slot.trails.assign(1, TrailEmitter{.bone = 1,
                                           .mode = mode,
                                           .flag = 5,
                                           .pointA = {10, 0, 0},
                                           .pointB = {0, 20, 0},
                                           .interval = interval,
                                           .life = 3,
                                           .colour = {100 << 6, 0, 0},
                                           .fade = {7, 0, 0}});
    }
    // Moves the bone and then draws the object, as one frame would. The points keep their x and y,
    // so z alone tells the frames apart in the corners.
    void draw(s32 z)
    {
        slot.bones[1].world.t = {0, 0, z};
        drawObject(*test.machine, 0, kIdentityMatrix, 0);
    }
    TrailEmitter& emitter() { return slot.trails[0]; }
};

TEST_F(ObjectDrawingTest, ATrailStretchesItsSegmentUntilItsIntervalHasPassedAndThenBeginsAnother)
{
    sample::StageRecordArt art = test::smallStage();
    art.segmentPoolLast = 3;
    attach(art);
    TrailFrames trail(*this, 1, 2);
    // A reference, so the checks below see the pool as it stands after each draw.
    const std::vector<TrailSegment>& pool = objects->drawing.trailPool;

    trail.draw(1000); // the first frame only records where the points are
    EXPECT_EQ(trail.emitter().currentSegment, -1);
    EXPECT_EQ(pool[0].age, TrailSegment::kFree);

    trail.draw(1100); // a segment from there to here, at the hint
    ASSERT_EQ(trail.emitter().currentSegment, 0);
    // Corners come in the order point A before, point A now, point B before, point B now.
    EXPECT_EQ(pool[0].corners, (std::array<ShortVector, 4>{ShortVector{10, 0, 1000}, ShortVector{10, 0, 1100},
                                                           ShortVector{0, 20, 1000}, ShortVector{0, 20, 1100}}));
    EXPECT_EQ(pool[0].age, 0);
    EXPECT_EQ(pool[0].life, 3);
    EXPECT_EQ(pool[0].colour[0], 100 << 6);
    EXPECT_EQ(pool[0].fade[0], 7);
    // The emitter's flag of 5 arrives as 1, so it is not copied whole.
    EXPECT_EQ(pool[0].flag, 1);
    EXPECT_EQ(objects->drawing.trailHint, 1);

    trail.draw(1200); // within the interval of 2 frames the same segment reaches on
    EXPECT_EQ(trail.emitter().currentSegment, 0);
    EXPECT_EQ(pool[0].corners[0], (ShortVector{10, 0, 1000}));
    EXPECT_EQ(pool[0].corners[1], (ShortVector{10, 0, 1200}));

    // Segment 0 covers z 1000 to 1200 and segment 1 starts at 1200, so the two meet without a gap.
    trail.draw(1300); // past it a new one begins where the last frame left the points
    ASSERT_EQ(trail.emitter().currentSegment, 1);
    EXPECT_EQ(pool[1].corners[0], (ShortVector{10, 0, 1200}));
    EXPECT_EQ(pool[1].corners[3], (ShortVector{0, 20, 1300}));
    EXPECT_EQ(pool[0].corners[1], (ShortVector{10, 0, 1200}));
    EXPECT_EQ(objects->drawing.trailHint, 2);
}

TEST_F(ObjectDrawingTest, AScreenTrailKeepsItsPointsWhereTheyAreProjected)
{
    sample::StageRecordArt art = test::smallStage();
    art.segmentPoolLast = 3;
    attach(art);
    TrailFrames trail(*this, 0, 2);
    trail.draw(1000);
    trail.draw(2000);
    // At depth 1000 and 2000 from an eye 1000 in front of the screen centred at (160, 112).
    const TrailSegment& segment = objects->drawing.trailPool[0];
    // Point A is projected to 160 + 10 x 1000 / 1000 = 170 and then, at twice the depth, to 165;
    // point B's y goes from 132 to 122 in the same way. The corners hold screen positions with no
    // depth.
    EXPECT_EQ(segment.mode, 0);
    EXPECT_EQ(segment.corners, (std::array<ShortVector, 4>{ShortVector{170, 112, 0}, ShortVector{165, 112, 0},
                                                           ShortVector{160, 132, 0}, ShortVector{160, 122, 0}}));
}

TEST_F(ObjectDrawingTest, WithAPoolOfOneRecordEveryTrailSegmentGoesToTheScratchRecord)
{
    sample::StageRecordArt art = test::smallStage();
    art.segmentPoolLast = 0;
    attach(art);
    TrailFrames trail(*this, 1, 2);
    // With an interval of 2 these five frames need more than one segment, yet each lands in record
    // 0, the last of the pool.
    for (const s32 z : {1000, 1100, 1200, 1300, 1400})
        trail.draw(z);
    EXPECT_EQ(trail.emitter().currentSegment, 0);
    drawTrails(*objects, kIdentityMatrix, 1);
    EXPECT_TRUE(objects->packets.trailQuads.empty());
}

TEST_F(ObjectDrawingTest, ADrawnObjectsPaletteAnimationsStepByTheFramesThisFrameStandsForEvenAfterAFault)
{
    attach(test::smallStage());
    ObjectSlot& slot = placeModel(0, trianglePack(0, 0), 0);
    slot.bones[1].part = kNoPart;
    slot.clutAnimations.resize(1);
    ClutAnimation& animation = slot.clutAnimations[0];
    startClutAnimation(*machine, animation,
                       {.kind = 0,
                        .mode = ClutMode::kHoldsOutput | ClutMode::kHoldsFirst | 1,
                        .firstSource = {0, 480, 0},
                        .y = 480,
                        .width = 4,
                        .rows = 1,
                        .rate = 3,
                        .divisor = 1,
                        .curve = 1});
    drawObject(*machine, 0, kIdentityMatrix, 2);
    EXPECT_EQ(animation.phase, 9); // (2 + 1) x 3

    // An object that is not drawn leaves its palettes where they are, so the phase keeps its 9.
    slot.active = 0;
    drawObject(*machine, 0, kIdentityMatrix, 0);
    EXPECT_EQ(animation.phase, 9);

    // A shadow that cannot be read latches its fault; the palettes step on.
    slot.active = 1;
    slot.bones.resize(1);
    objects->shadows = 1;
    drawObject(*machine, 0, kIdentityMatrix, 0);
    EXPECT_TRUE(objects->faulted());
    EXPECT_EQ(animation.phase, 12);
}

TEST_F(ObjectDrawingTest, PointLightsFollowTheirBoneOrSitAtTheirOffset)
{
    ObjectSlot& slot = placeModel(4, trianglePack(0, 0), 0);
    slot.bones[0].local.t = {10, 20, 30};
    // The followed bone is counted without the root, so 0 means bone 1. Its place, (0, 0, 1000),
    // the root's (10, 20, 30) and the offset (1, 2, 3) add up to (11, 22, 1033).
    objects->pointLights[0] = {.strength = 100, .offset = {1, 2, 3}, .followedSlot = 4, .followedBone = 0};
    // Slot 40 lies past the last object, 31, so this light follows nothing and stays at its
    // offset.
    objects->pointLights[1] = {.strength = 100, .offset = {7, 8, 9}, .followedSlot = 40, .followedBone = 0};
    placePointLights(*objects);
    EXPECT_EQ(objects->packets.pointLights[0].position, (ShortVector{11, 22, 1033}));
    EXPECT_EQ(objects->packets.pointLights[1].position, (ShortVector{7, 8, 9}));

    // Counted without the root this is bone 5, while the model has bones 0 and 1.
    objects->pointLights[0].followedBone = 4;
    placePointLights(*objects);
    EXPECT_EQ(objects->fault, "the battle's objects: object 4's drawing names bone 5, which it does not have");
}

TEST_F(ObjectDrawingTest, TakingThePacketsSwapsThemWithTheDrawnModelsImages)
{
    placeModel(kStageModelSlot, trianglePack(0, 0), 0);
    auto images = std::make_shared<ModelTextureImages>(2);
    objects->slots[1].inUse = objects->slots[2].inUse = 1;
    // Both slots hold the same list of two images. Counting it once for each slot would give 4.
    objects->slots[1].cutTextures = objects->slots[2].cutTextures = images;
    beginObjectPackets(*objects, kIdentityMatrix, true);
    ObjectPackets taker;
    taker.order.reserve(64);
    // Taken before the exchange. Finding this same address in the objects afterwards proves that
    // the storage was swapped and not copied, so its room can be used again for the next frame.
    const ObjectDrawOrderEntry* const takerStorage = taker.order.data();
    takeObjectPackets(*objects, taker);
    EXPECT_EQ(taker.order.size(), 1u);
    EXPECT_EQ(taker.textureImages.size(), 2u); // the shared list once
    EXPECT_EQ(objects->packets.order.data(), takerStorage);
}

} // namespace
} // namespace corvath
