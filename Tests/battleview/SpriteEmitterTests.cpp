/*
 * Emits single sprites, markers and trails into a frame and checks the records written, then runs
 * whole battle machines to see such objects reach a published frame. A drawn object gets a header
 * in frame.objects; its quads, points, lines, triangles or trail segments are tied to headers by
 * index, and order lists the pieces with their kind, their index in their own list and their depth
 * key. The emitter also keeps a sprite's depth, which children and trails read later, so that
 * sprite is emitted first. Output adds up across calls, so tests that count from 0 again clear it.
 */
#include "Formats/ArctangentMaker.h"
#include "Formats/TmdWriter.h"
#include "battleview/BattleMachine.h"
#include "battleview/effects/EffectTasks.h"
#include "battleview/files/MarkerModel.h"
#include "battleview/frame/SpriteEmitters.h"
#include "battleview/show/PartySpriteLoader.h"
#include "battleview/show/TargetMarkers.h"
#include "battleview/slots/BattleSlots.h"
#include "graphics/sprite/SpriteEngine.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::ElementsAre;

/// A camera at the origin looking down +z, the screen's centre at 0, 0.
struct EmitterFixture : testing::Test {
    SpriteEngine engine;
    BattleSlots slots;
    BattleFrameData frame;
    std::vector<BattleDrawEntry> order;
    SpriteDrawEmitter emitter;
    // With this camera a sprite's key comes out as a sixteenth of its z, the fraction dropped:
    // 1,600 gives 100, 1,000 gives 62 and 8 gives 0. zScale3 is about 4,096 / 3, so the sum of a
    // triangle's three depths times it, over 4,096, is their average.
    GteContext camera{.rotation = kIdentityMatrix, .projection = 256, .zScale3 = 1365};

    SpriteEmitTarget target() { return {camera, frame, order}; }

    // The parts stand on the anchor and are centred on it: x from -8 to 8, y from -16 to 0. The
    // engine owns the object. Tests go on using earlier references after asking for more objects,
    // so newObject must not move the ones it has made.
    SpriteObject& sprite(SpriteKind kind, ShortVector at, u8 parts = 1)
    {
        SpriteObject& made = engine.newObject();
        made.kind = kind;
        made.setWholePosition(at);
        made.partCount = parts;
        for (u8 i = 0; i < parts; ++i)
            made.parts[i] = {.x = -8, .y = -16, .width = 16, .height = 16, .texturePage = 0x1C, .clut = 0x7A40};
        return made;
    }

    StopCode emit(SpriteObject& object) { return emitter.emitSprite(target(), slots, object); }
};

// A Point and a Rectangle both become a BattleDrawPoint. The Point is marked plain and keeps a
// size of 0, while the Rectangle is not plain and takes its size from heightA.
TEST_F(EmitterFixture, PointsAreWrittenWithTheirDepthSizeAndBlend)
{
    SpriteObject& plain = sprite(SpriteKind::Point, {10, 20, 1600}, 0);
    plain.colour = {1, 2, 3};
    plain.blend = 3;
    SpriteObject& sized = sprite(SpriteKind::Rectangle, {0, 0, 320}, 0);
    sized.heightA = 3;
    EXPECT_EQ(emit(plain), StopCode::None);
    EXPECT_EQ(emit(sized), StopCode::None);
    // A hidden node is an ordinary case and not a stop: the call still returns None, and the list
    // stays at the two points written before.
    sized.node->visible = false;
    EXPECT_EQ(emit(sized), StopCode::None);

    ASSERT_EQ(frame.points.size(), 2u);
    EXPECT_THAT(order, ElementsAre(BattleDrawEntry{BattleDrawKind::Point, 0, 100},
                                   BattleDrawEntry{BattleDrawKind::Point, 1, 20}));
    const BattleDrawPoint& first = frame.points[0];
    EXPECT_EQ(first.x, 10);
    EXPECT_EQ(first.z, 1600);
    EXPECT_EQ(first.size, 0);
    EXPECT_EQ(first.plain, 1);
    // Red lies in the lowest byte, so {1, 2, 3} reads 0x030201. The mask leaves the top byte out
    // of the comparison.
    EXPECT_EQ(first.colour & 0xFFFFFF, 0x030201u);
    EXPECT_EQ(first.blend, 3);
    EXPECT_EQ(frame.points[1].size, 3);
    EXPECT_EQ(frame.points[1].plain, 0);
    EXPECT_EQ(frame.points[1].object, 1);
    EXPECT_EQ(frame.objects[1].kind, BattleObjectKind::Point);
    EXPECT_EQ(frame.objects[1].id, sized.ownerId());
}

// The shadow repeats the parts under a header of its own, so 2 parts make 4 quads, the last of
// them under header 1. The tag added to the owner's id keeps the two headers' ids apart.
TEST_F(EmitterFixture, ASpritesPartsTakeItsAnchorsDepthAndItsShadowASecondHeader)
{
    SpriteObject& fighter = sprite(SpriteKind::Sprite, {0, 0, 1600}, 2);
    fighter.flags.set(SpriteFlag::CastsShadow);
    EXPECT_EQ(emit(fighter), StopCode::None);
    EXPECT_FALSE(fighter.flags.has(SpriteFlag::TransformChanged));
    ASSERT_EQ(frame.objects.size(), 2u);
    EXPECT_EQ(frame.objects[0].kind, BattleObjectKind::SpriteParts);
    EXPECT_EQ(frame.objects[0].id, fighter.ownerId());
    EXPECT_EQ(frame.objects[1].kind, BattleObjectKind::SpritePartSet);
    EXPECT_EQ(frame.objects[1].id, BattleDrawTag::SpritePartSet + fighter.ownerId());
    ASSERT_EQ(frame.quads.size(), 4u);
    EXPECT_EQ(frame.quads[0].depth, 100);
    // The palette word fills the upper half and the texture page the lower: 0x7A40 and 0x001C.
    EXPECT_EQ(frame.quads[0].texture, 0x7A40001Cu);
    EXPECT_EQ(frame.quads[3].object, 1);
    EXPECT_EQ(order[0], (BattleDrawEntry{BattleDrawKind::Quad, 0, 100}));
    EXPECT_EQ(emitter.keptDepth(fighter), 100);
}

// A key of 0 already counts as outside the range, just as a place behind the camera does. Neither
// is an error, so the calls return None, but no header without parts may be left in the frame.
TEST_F(EmitterFixture, SpritesOutsideTheDepthRangeLeaveNoHeader)
{
    SpriteObject& behind = sprite(SpriteKind::Sprite, {0, 0, -200});
    SpriteObject& near = sprite(SpriteKind::Sprite, {0, 0, 8}); // a key of 0
    SpriteObject& placed = sprite(SpriteKind::Sprite, {0, 0, 1600});
    placed.flags.set(SpriteFlag::ThroughCamera); // placed in 3-D, without a far depth: its key is its bias, 0
    EXPECT_EQ(emit(behind), StopCode::None);
    EXPECT_EQ(emit(near), StopCode::None);
    EXPECT_EQ(emit(placed), StopCode::None);
    EXPECT_TRUE(frame.objects.empty());
    EXPECT_TRUE(order.empty());
}

// Its own z of 100 would give a key of 6; AtTheBack puts it at 4,095 instead.
TEST_F(EmitterFixture, AFixedFarSpriteIsDrawnAtTheStagesDepthEveryFrame)
{
    SpriteObject& sky = sprite(SpriteKind::Sprite, {0, 0, 100});
    sky.flags.set(SpriteFlag::ThroughCamera);
    sky.flags.set(SpriteFlag::AtTheBack);
    for (int pass = 0; pass < 2; ++pass) {
        // The emitter clears this flag on each pass, so it is set again to send the second pass
        // down the same path. ThroughCamera has to survive, or the second frame would treat the
        // sprite as an ordinary one.
        sky.flags.set(SpriteFlag::TransformChanged);
        EXPECT_EQ(emit(sky), StopCode::None);
        EXPECT_FALSE(sky.flags.has(SpriteFlag::TransformChanged));
        EXPECT_TRUE(sky.flags.has(SpriteFlag::ThroughCamera));
    }
    EXPECT_THAT(order, ElementsAre(BattleDrawEntry{BattleDrawKind::Quad, 0, 4095},
                                   BattleDrawEntry{BattleDrawKind::Quad, 1, 4095}));
}

TEST_F(EmitterFixture, AScreenPlacedSpriteKeepsItsPlaceWhereverTheCameraTurns)
{
    // A camera turned a quarter about y and moved: a screen-placed sprite's parts stay at its own position.
    camera.rotation = makeRotationY(1024);
    // The rotation and the move both differ from the identity, so either one leaking into the
    // quad's transform would show in the checks on t and m.
    camera.rotation.t = {50, 60, 70};
    SpriteObject& flash = sprite(SpriteKind::Sprite, {10, 20, 300});
    flash.flags.set(SpriteFlag::ThroughCamera);
    flash.flags.set(SpriteFlag::AtTheBack);
    emit(flash);
    ASSERT_EQ(frame.quads.size(), 1u);
    EXPECT_EQ(frame.quads[0].transform.t, (LongVector{10, 20, 300}));
    EXPECT_EQ(frame.quads[0].transform.m, kIdentityMatrix.m);
}

// The child's own z of 3,200 would give 200, so the 100 found at the end can only have come from
// the parent. Without a parent the emitter stops before it writes a header.
TEST_F(EmitterFixture, AChildTakesItsParentsDepthOrStopsWithoutOne)
{
    SpriteObject& parent = sprite(SpriteKind::Sprite, {0, 0, 1600});
    SpriteObject& child = sprite(SpriteKind::Sprite, {0, 0, 3200});
    child.flags.set(SpriteFlag::TakesParentDepth);
    EXPECT_EQ(emit(child), StopCode::MissingSlotObject);
    EXPECT_TRUE(frame.objects.empty());
    child.parent = &parent;
    // The parent goes first because the child reads the depth kept for it, not the parent's
    // position.
    emit(parent);
    EXPECT_EQ(emit(child), StopCode::None);
    ASSERT_EQ(frame.quads.size(), 2u);
    EXPECT_EQ(frame.quads[1].depth, 100);
}

TEST_F(EmitterFixture, ModelKindsAreOnlyMarkedAndAnAttachedModelIsRefused)
{
    SpriteObject& model = sprite(SpriteKind::Model, {0, 0, 1600});
    model.flags.set(SpriteFlag::TransformChanged);
    EXPECT_EQ(emit(model), StopCode::None);
    EXPECT_FALSE(model.flags.has(SpriteFlag::TransformChanged));
    const SpriteFile file;
    // The extras hold only a pointer, so the file has to outlive the calls that emit the model.
    // With it attached, the same object that just returned None now stops.
    slots.extrasOf(model).modelFile = &file;
    EXPECT_EQ(emit(model), StopCode::DrawingRefused);
    EXPECT_TRUE(frame.objects.empty());
}

TEST_F(EmitterFixture, DisplayModesOneAndTwoDrawLinesBehindTheMotionOrToTheParent)
{
    // A streak: the second end lies the step shifted right by 8 behind the position.
    SpriteObject& spark = sprite(SpriteKind::Sprite, {10, 20, 1600});
    // Shifted right by 8, the step is 256 along x and -512 along z. Taking it away from the
    // position puts the second end at x = 10 - 256 = -246 and z = 1,600 + 512 = 2,112.
    spark.setVelocity({1 << 16, 0, -(2 << 16)});
    spark.colour = {200, 100, 50};
    spark.blend = 2;
    slots.extrasOf(spark).displayMode = 1;
    EXPECT_EQ(emit(spark), StopCode::None);
    ASSERT_EQ(frame.lines.size(), 1u);
    const BattleDrawLine& streak = frame.lines[0];
    EXPECT_EQ(streak.first, (BattleDrawVertex{10, 20, 1600}));
    EXPECT_EQ(streak.second, (BattleDrawVertex{10 - 256, 20, 1600 + 512}));
    // A line's blend is one below the sprite's 2, unlike a point's, which is passed on unchanged.
    // That leaves -1 free to mean opaque.
    EXPECT_EQ(streak.blend, 1);
    EXPECT_EQ(streak.colour & 0xFFFFFF, 0x3264C8u);
    EXPECT_EQ(frame.objects[streak.object].kind, BattleObjectKind::Line);
    EXPECT_THAT(order, ElementsAre(BattleDrawEntry{BattleDrawKind::Line, 0, 100}));

    SpriteObject& tether = sprite(SpriteKind::Sprite, {0, 0, 800});
    slots.extrasOf(tether).displayMode = 2;
    // Mode 2 needs a parent for its second end. The stop comes before anything is written, which
    // is why the list holds two lines and not three after the next call.
    EXPECT_EQ(emit(tether), StopCode::MissingSlotObject);
    tether.parent = &spark;
    EXPECT_EQ(emit(tether), StopCode::None);
    ASSERT_EQ(frame.lines.size(), 2u);
    EXPECT_EQ(frame.lines[1].second, (BattleDrawVertex{10, 20, 1600}));
    EXPECT_EQ(frame.lines[1].blend, -1) << "an opaque line";
    EXPECT_TRUE(frame.quads.empty()) << "a line draws no parts";
}

// The handler installed on an object decides what is drawn, ahead of the object's kind. Under Slot
// the depth is still worked out and kept, so whatever reads it later finds 100 although the frame
// stays empty.
TEST_F(EmitterFixture, ABattleSlotsObjectKeepsItsDepthButDrawsNothing)
{
    slots.engine = &engine;
    slots.beginBattle();
    SpriteObject& held = sprite(SpriteKind::Sprite, {0, 0, 1600});
    slots.installHandler(held, SlotHandlerKind::Slot);
    EXPECT_EQ(emit(held), StopCode::None);
    EXPECT_TRUE(frame.objects.empty());
    EXPECT_EQ(emitter.keptDepth(held), 100);

    SpriteObject& pinned = sprite(SpriteKind::Point, {0, 0, 1600});
    slots.installHandler(pinned, SlotHandlerKind::Path); // drawn as a plain sprite: parts, not a point
    // While the slots are paused an object with a Path handler is left out; the same object is
    // drawn as soon as the pause is lifted.
    slots.paused = 1;
    emit(pinned);
    EXPECT_TRUE(frame.objects.empty());
    slots.paused = 0;
    emit(pinned);
    ASSERT_EQ(frame.objects.size(), 1u);
    EXPECT_EQ(frame.objects[0].kind, BattleObjectKind::SpriteParts);
}

struct MarkerFixture : EmitterFixture {
    MarkerModel model;
    SlotMarker marker;

    // The two triangles share their corners and differ only in the order of the last two. Their
    // depths are therefore equal, and only the winding can decide which one is drawn.
    MarkerFixture()
    {
        model.vertices = {{0, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
        MarkerTriangle facing{
            .vertices = {0, 1, 2}, .colours = {{{200, 150, 0}, {200, 150, 0}, {200, 150, 0}}}, .mode = 0x20};
        MarkerTriangle away = facing;
        away.vertices = {0, 2, 1};
        model.triangles = {facing, away};
        marker.serial = 3;
        marker.z = 1000;
    }

    // This overload hides the base's emit for sprites, so marker tests can call it only without an
    // argument.
    StopCode emit() { return emitter.emitMarker(target(), &model, marker); }
};

TEST_F(MarkerFixture, OnlyTheTrianglesFacingTheEyeAreDrawnAtTheirAverageDepth)
{
    EXPECT_EQ(emit(), StopCode::None);
    ASSERT_EQ(frame.objects.size(), 1u);
    EXPECT_EQ(frame.objects[0].id, BattleDrawTag::Marker + 3);
    EXPECT_EQ(frame.objects[0].kind, BattleObjectKind::Marker);
    EXPECT_EQ(frame.objects[0].z, 1000);
    ASSERT_EQ(frame.triangles.size(), 1u);
    // Three depths of 1,000 by 1,365 / 4,096 make 999, a quarter of it 249.
    EXPECT_THAT(order, ElementsAre(BattleDrawEntry{BattleDrawKind::Triangle, 0, 249}));
    // The first colour carries the triangle's mode in its top byte, 0x20 with the lowest bit set
    // as well; the second has a top byte of 0. Below it lie blue 0, green 150 (0x96) and red 200.
    EXPECT_EQ(frame.triangles[0].colours[0], 0x21009600u | 200);
    EXPECT_EQ(frame.triangles[0].colours[1], 0x009600u | 200);
    // 256 x 4,096 / 1,000 = 1,048; half of 2^24 / 1,048 scales the model 8,004 / 4,096.
    EXPECT_EQ(frame.triangles[0].transform.m[0][0], 8004);
    EXPECT_EQ(frame.triangles[0].transform.t.z, 1000);
}

// Being too far only drops the triangles and returns None, whereas a null model or a scale of 0
// stops the marker with a code of its own.
TEST_F(MarkerFixture, FarTrianglesAreDroppedAndAMissingModelOrScaleStops)
{
    camera.zScale3 = 4096 * 6; // 3 x 1,000 x 6: past 16,383
    EXPECT_EQ(emit(), StopCode::None);
    EXPECT_TRUE(frame.triangles.empty());
    EXPECT_EQ(emitter.emitMarker(target(), nullptr, marker), StopCode::BattleFileMissing);
    // A projection of 0 makes 0 x 4,096 / 1,000 = 0, and 2^24 cannot be divided by that, so the
    // emitter has to stop before it scales the model.
    camera.projection = 0;
    EXPECT_EQ(emit(), StopCode::SpriteScaleZero);
}

struct TrailFixture : EmitterFixture {
    ArctangentTable arctangents = sample::makeArctangentTable();
    std::array<u16, 160> weights{};
    TrailDrawRecord trail;

    /// Every weight 1.0: each curve point is the mean of its four control points.
    TrailFixture()
    {
        weights.fill(4096);
        SpriteObject& blade = sprite(SpriteKind::Sprite, {0, 0, 1000});
        // A trail has no depth of its own and takes the one kept for its sprite, so the blade must
        // be emitted before any trail. The records this leaves are then thrown away to let the
        // trail's start at index 0.
        emit(blade); // its depth, 62
        frame = {};
        order.clear();
        trail = {.object = &blade,
                 .points = {{{0, 0, 0}, {40, 0, 0}, {80, 0, 0}, {120, 0, 0}, {160, 0, 0}}},
                 .scale = 16,
                 .blend = 2,
                 .colour = 0x0101,
                 .valid = true};
    }

    // A second emit in this struct would hide the base's, so the using declaration brings that one
    // back; the constructor and the tests need both.
    void emit(u8 renderState = 1) { emitter.emitTrail(target(), trail, weights, arctangents, renderState); }
    using EmitterFixture::emit;
};

// A step between two equal curve points draws nothing. The front mean is (0 + 40 + 80 + 120) / 4 =
// 60 and the back mean (40 + 80 + 120 + 160) / 4 = 100, so only 60 to 100 and 100 to 160 are left.
TEST_F(TrailFixture, ACurveOfEqualPointsDrawsOnlyItsSteps)
{
    emit();
    // 60 (the front mean) seven more times, 100 (the back mean) eight times, then the last point: two steps.
    ASSERT_EQ(frame.trails.size(), 2u);
    ASSERT_EQ(frame.objects.size(), 1u);
    EXPECT_EQ(frame.objects[0].kind, BattleObjectKind::Trail);
    EXPECT_EQ(frame.objects[0].id, BattleDrawTag::Channel);
    EXPECT_THAT(order, ElementsAre(BattleDrawEntry{BattleDrawKind::Trail, 0, 64},
                                   BattleDrawEntry{BattleDrawKind::Trail, 1, 64}));
    const BattleDrawTrailSegment& first = frame.trails[0];
    const BattleDrawTrailSegment& second = frame.trails[1];
    // A step along x turns a quarter: the edge stands upright, half the width either side.
    EXPECT_EQ(first.previousEdge[1], -8);
    EXPECT_EQ(first.previousEdge[3], 8);
    EXPECT_EQ(first.previousEdge[0], first.previousEdge[2]);
    // Each segment starts on the very edge the last one ended on, so no gap opens where the trail
    // bends.
    EXPECT_EQ(second.previousEdge, first.newEdge);
    EXPECT_GT(second.newEdge[0], first.newEdge[0]);
    EXPECT_EQ(first.u0, 192);
    // The texture column moves on by one for each segment drawn, not for each curve point: the
    // steps of no length in between leave it at 193.
    EXPECT_EQ(second.u0, 193);
    EXPECT_EQ(second.u1, 194);
    EXPECT_EQ(first.clut, 0x3F);
    EXPECT_EQ(first.colour, 0x2FF0F0F0u);
    EXPECT_EQ(first.previousDepth, 1000u);
}

TEST_F(TrailFixture, EachEightSegmentsStandFourNearerWhereTheirByteOfTheColourWordIsZero)
{
    // Weights that give seventeen points apart along x: sixteen segments, the first eight under the low byte.
    weights.fill(0);
    // Rows 1 to 7 weigh only the second of the front four points, 400. The first gives 400 x 512 /
    // 4,096 / 4 = 12.5 and the seventh 87.5; row 0 has no weight and gives 0.
    for (size_t i = 0; i < 7; ++i)
        weights[4 + 4 * i + 1] = static_cast<u16>(512 * (i + 1));
    // From 128 on the rows weigh the first of the back four, the same 400: 4,096 gives 100 and
    // 7,680 gives 187.5, and the curve closes on 200. No two neighbours are equal, so none of the
    // sixteen segments drops out.
    for (size_t i = 0; i < 8; ++i)
        weights[128 + 4 * i] = static_cast<u16>(512 * (i + 8));
    trail.points = {{{0, 0, 0}, {400, 0, 0}, {0, 0, 0}, {0, 0, 0}, {200, 0, 0}}};
    // The low byte, 0, rules segments 0 to 7 and the high byte, 1, the rest. The kept depth of 62
    // becomes 64 under a byte other than 0, and 64 - 4 = 60 under a 0.
    trail.colour = 0x0100;
    emit();
    ASSERT_EQ(order.size(), 16u);
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i].depth, i < 8 ? 60 : 64) << "segment " << i;

    // A depth of 2 less 4 lies before the nearest a trail takes, and a segment left out does not count: under a
    // low byte of 0 nothing is drawn, under a low byte of 1 the first eight are.
    SpriteObject& near = sprite(SpriteKind::Sprite, {0, 0, 32});
    emit(near);
    ASSERT_EQ(emitter.keptDepth(near), 2);
    trail.object = &near;
    // The kept 2 becomes 4, or 0 where the byte is 0, and 0 is too near. Under 0x0100 the count
    // never reaches eight, so the high byte's turn never comes; under 0x0001 eight are drawn at 4
    // and the others fall to the high byte's 0.
    for (const auto& [colour, drawn] : {std::pair{0x0100, 0u}, std::pair{0x0001, 8u}}) {
        frame = {};
        order.clear();
        trail.colour = static_cast<u16>(colour);
        emit();
        ASSERT_EQ(order.size(), drawn) << "colour word " << colour;
        if (drawn != 0) {
            EXPECT_EQ(order[0].depth, 4);
        }
    }
}

TEST_F(TrailFixture, ATrailTurnsWithItsSprite)
{
    // A quarter turn about z takes the points' steps along x to steps along y on the screen.
    SpriteObject& blade = *const_cast<SpriteObject*>(trail.object);
    blade.angles = {0, 0, 1024};
    emit();
    ASSERT_EQ(frame.trails.size(), 2u);
    const BattleDrawTrailSegment& first = frame.trails[0];
    // An edge holds x, y, x, y for its two ends. Halving their sum takes the trail's width out and
    // leaves the curve point.
    const auto middle = [](const std::array<s16, 4>& edge) {
        return std::array<int, 2>{(edge[0] + edge[2]) / 2, (edge[1] + edge[3]) / 2};
    };
    EXPECT_EQ(middle(first.previousEdge)[0], 0);
    EXPECT_EQ(middle(first.newEdge)[0], 0);
    // Absolute values leave the direction of the turn open: the trail may run up or down as long
    // as it moves away from the centre.
    EXPECT_GT(std::abs(middle(first.newEdge)[1]), std::abs(middle(first.previousEdge)[1]));
}

TEST_F(TrailFixture, ATrailWhosePointsCoincideWritesNothing)
{
    // The mean of four equal points is the point itself, and the closing point matches it too, so
    // all the steps have no length. The header must be missing as well, not just the segments.
    trail.points.fill({30, 30, 0});
    emit();
    EXPECT_TRUE(frame.objects.empty());
    EXPECT_TRUE(frame.trails.empty());
    EXPECT_TRUE(order.empty());
}

TEST(BattleFrame, ASpriteTasksObjectIsDrawnIntoTheFrame)
{
    BattleMachine machine;
    machine.beginBattle({.keepScreen = 1});
    machine.colourFade.start(0, 2, 0, 0, 0, 0);
    SpriteObject& spark = machine.sprites.newObject();
    spark.kind = SpriteKind::Point;
    machine.update();
    // The frame read below is the published one, so update has to run first to draw the objects
    // and publishFrame after it to hand them over.
    machine.publishFrame();
    const BattleFrameData& frame = machine.publishedFrame();
    ASSERT_EQ(frame.points.size(), 1u);
    EXPECT_EQ(frame.objects[frame.points[0].object].id, spark.ownerId());
    EXPECT_THAT(frame.order, testing::Contains(testing::Field(&BattleDrawEntry::kind, BattleDrawKind::Point)));
}

TEST(BattleFrame, ASpritePerformersModelIsDrawnByTheModelDrawerAndABrokenOneStops)
{
    sample::TmdObjectArt art;
    art.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    art.normals = {{0, 0, -4096}};
    sample::TmdPrimitiveArt flat{.colours = {{100, 110, 120}}};
    flat.vertices = {0, 1, 2};
    art.primitives = {flat};
    SpriteFile model;
    model.bytes = sample::writeTmdObject(art);
    SpriteFile broken;
    broken.bytes = Bytes(8, 0xFF);

    // The machine is returned by pointer, so it stays at one address while it is handed out and
    // the frame read from it remains valid. It also keeps the address of the file, which therefore
    // has to outlive it.
    const auto drawn = [](const SpriteFile& file) {
        auto machine = std::make_unique<BattleMachine>();
        machine->beginBattle({.keepScreen = 1});
        // With the loader's task gone, the ember's header is the only one that can appear, which
        // the count of 1 relies on.
        machine->sprites.removeTask(*machine->spriteLoader);
        // The eye and its goal are set alike, so there is no distance between them for the update
        // to close.
        machine->camera.eye = machine->camera.goalEye = {0, 0, -1000};
        SpriteObject& ember = machine->sprites.newObject();
        ember.kind = SpriteKind::ColouredModel;
        machine->slots.extrasOf(ember).modelFile = &file;
        const u32 id = ember.ownerId();
        machine->update();
        machine->publishFrame();
        return std::pair{std::move(machine), id};
    };
    const auto [shown, id] = drawn(model);
    const BattleFrameData& frame = shown->publishedFrame();
    ASSERT_EQ(frame.objects.size(), 1u);
    EXPECT_EQ(frame.objects[0].kind, BattleObjectKind::Model);
    EXPECT_EQ(frame.objects[0].id, id);
    EXPECT_EQ(shown->stopCode(), StopCode::None);

    // A model that cannot be read does not throw: the machine still publishes a frame, an empty
    // one, and reports the refusal through its stop code.
    const std::unique_ptr<BattleMachine> refused = drawn(broken).first;
    EXPECT_TRUE(refused->publishedFrame().objects.empty());
    EXPECT_EQ(refused->stopCode(), StopCode::DrawingRefused);
}

/// One frame of a machine whose only task is a wave over a 16-row sprite, seen from 1,000 units in front.
struct WaveFrame {
    explicit WaveFrame(bool visible)
    {
        machine.beginBattle({.keepScreen = 1});
        machine.sprites.removeTask(*machine.spriteLoader);
        machine.camera.eye = machine.camera.goalEye = {0, 0, -1000};
        machine.camera.target = machine.camera.goalTarget = {0, 0, 0};
        SpriteObject& owner = machine.sprites.newObject();
        shimmer.anchorParent = &owner;
        shimmer.kind = SpriteKind::Controller; // draws nothing of its own
        shimmer.partCount = 1;
        shimmer.setPartLimit(1);
        shimmer.parts[0] = {.x = -8, .y = -16, .width = 16, .height = 16};
        shimmer.node->visible = visible;
        machine.objectTasks.startWave(shimmer, {});
        machine.update();
        machine.publishFrame();
    }

    BattleMachine machine;
    // The initialiser takes the object from machine, so machine must stay declared above it. The
    // object is thus made before the constructor's body begins the battle.
    SpriteObject& shimmer = machine.sprites.newObject();
};

// The wave writes the bands itself, under the Channel tag plus the object's id. If the object is
// hidden, the task stops the machine instead of passing over it as the emitter does with a hidden
// point.
TEST(BattleFrame, AWaveTasksObjectIsDrawnInBandsUnderItsOwnHeaderAndAHiddenOneStops)
{
    const WaveFrame shown(true);
    const BattleFrameData& frame = shown.machine.publishedFrame();
    ASSERT_EQ(frame.objects.size(), 1u);
    EXPECT_EQ(frame.objects[0].kind, BattleObjectKind::Channel);
    EXPECT_EQ(frame.objects[0].id, BattleDrawTag::Channel + shown.shimmer.ownerId());
    // The bands number (rows - 1) / 4, the fraction dropped: 15 / 4 gives 3.
    EXPECT_EQ(frame.quads.size(), 3u) << "16 rows make three bands of four";
    EXPECT_EQ(shown.machine.stopCode(), StopCode::None);

    const WaveFrame hidden(false);
    EXPECT_TRUE(hidden.machine.publishedFrame().objects.empty());
    EXPECT_EQ(hidden.machine.stopCode(), StopCode::WrongEffectPhase);
}

} // namespace
} // namespace corvath
