/*
 * Builds screen draw lists from two small scenery quads and a pair of frame records, and checks
 * the order, passes, colours, transforms and blending that come out. The fixture holds the
 * scenery, its static scene and the frames `before` and `now`; a test puts what both frames share
 * in place, calls `nextFrame`, then changes `now` and builds. The default fraction of a quarter
 * makes a blended value easy to tell from either frame's own. The same `data` is filled by each
 * build, so later builds in a test also check that nothing stale is left.
 */
#include "QuadScenery.h"
#include "Rendering/DrawList/ScreenDrawList.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scenery/MapScenery.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::ElementsAre, testing::Field, testing::FloatNear, testing::IsEmpty, testing::SizeIs;

constexpr u16 kAddingPage = 1 << 5 | 3;
constexpr u16 kClut = 480 << 6;
// What the page and palette words become in a polygon: the page's 3 without its bit 5, and `kClut`
// moved up by eight bits.
constexpr TextureFlags kTexture = 3 | 480 << 14;

Matrix movedBy(s32 x, s32 y, s32 z)
{
    Matrix matrix = kIdentityMatrix;
    matrix.t = {x, y, z};
    return matrix;
}

/// Two objects of one textured quad each; the second's first vertex is welded to the first object.
MapScenery twoQuads()
{
    MapScenery scenery = quadScenery(2, kAddingPage, kClut, kPolygonQuad | kPolygonTextured | kPolygonGouraud);
    scenery.vertexEntries = {{1, 0, 0, {10.5f, 0, 0}}};
    return scenery;
}

/// `now` is the frame after `before`, and the same until a test changes it.
struct DrawList : testing::Test {
    DrawList()
    {
        scene.BuildFromScenery(scenery);
        now = quadFrame(2);
        // The second object comes first, so that drawing in the frame's order differs from drawing
        // in the scenery's.
        now.drawOrder = {{1}, {0}};
        nextFrame();
    }

    // What is set in `now` before this call stands in both frames; what is set after it is a
    // change between them.
    void nextFrame()
    {
        before = now;
        ++now.frameNumber;
    }

    // The result tells whether the two frames were blended, not whether anything was drawn.
    bool build(float fraction = 0.25f)
    {
        return BuildScreenDrawList(scenery, now, &before, scene, 0, settings, data, fraction, nullptr);
    }

    /// In the view's space.
    FloatVector cornerAt(s32 index) const
    {
        const FFieldCorner& corner = data.DynamicCorners.at(index);
        return data.Objects.at(corner.Object).apply(corner.Position);
    }

    // The quad is 16 wide and 32 high and stands on its origin, as y grows downwards. Its texture
    // columns run from 16 to 0, so it is mirrored, and its window still comes out as columns 0 to
    // 15.
    void addSprite(s32 key, s32 x, bool clipped)
    {
        const std::array<ShortVector, 4> corners{{{-8, -32, 0}, {8, -32, 0}, {-8, 0, 0}, {8, 0, 0}}};
        const SpritePartQuad part{movedBy(x, 0, 900), corners, {16, 0},    {40, 64}, {32, 64},
                                  kAddingPage,        kClut,   0x2F404040, 56};
        // Both indices are taken from the sizes before the push, so they name the entries about to
        // be added.
        now.drawOrder.push_back({u32(now.partQuads.size()), DrawKind::PartQuad});
        now.partQuads.push_back({part, u16(now.transforms.size())});
        now.transforms.push_back({key, {float(x), 0, 900}, {x, 0, 0}, clipped});
    }

    MapScenery scenery = twoQuads();
    FFieldStaticScene scene;
    FieldSettings settings{.sorting = FieldSorting::PaintersOrder};
    FieldFrameRecord before, now;
    FScreenDrawListData data;
};

TEST_F(DrawList, TheStaticSceneIsDrawnInTheFramesOrderWithItsColours)
{
    // Two triangles of three corners make a quad, and the last number is the end of the last part.
    EXPECT_THAT(scene.PartFirstCorners, ElementsAre(0, 6, 12));
    EXPECT_THAT(scene.RelitPolygons, ElementsAre(1));
    const auto numbered = [](u32 number) { return Field(&FFieldCorner::CornerNumber, number); };
    EXPECT_THAT(std::span(scene.Corners).first(6),
                ElementsAre(numbered(0), numbered(1), numbered(2), numbered(1), numbered(3), numbered(2)));
    // The welded corner is given in the first object's space and moves with that object; the
    // quad's other corners stay with the second.
    EXPECT_EQ(scene.Corners[6].Position, (FloatVector{10.5f, 0, 0}));
    EXPECT_EQ(scene.Corners[6].Object, 0u);
    EXPECT_EQ(scene.Corners[7].Object, 1u);
    EXPECT_EQ(scene.Polygons[1].Texture, kTexture);
    EXPECT_EQ(scene.Polygons[1].Window(), (TexelBounds{8, 16, 23, 31}));

    now.clearColour = {0xFF, 0x87, 0};
    now.scenery.primitiveFrames[1].colours[0] = {1, 2, 3};
    // The flag does not take the quad out: its corners 6 to 11 are still in the order below.
    now.scenery.primitiveFrames[1].flags = CullFlag::TooFar;
    EXPECT_TRUE(build());
    EXPECT_THAT(data.Order, ElementsAre(6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5));
    EXPECT_THAT(data.Passes, SizeIs(1));
    EXPECT_EQ(data.Colors[1][0], 0x20030201u);
    // The backdrop keeps five bits a channel: 0x87 >> 3 is 16, which widens to 16 << 3 | 16 >> 2,
    // or 0x84.
    EXPECT_EQ(data.BackdropColor.green, 0x84 / 255.0f);
    EXPECT_EQ(data.FloorUp, (FloatVector{0, -1, 0}));
    EXPECT_FALSE(data.AreaIsPartial);

    now.showsField = false;
    now.displayRect.height = 200;
    EXPECT_FALSE(build());
    EXPECT_THAT(data.Passes, IsEmpty());
    EXPECT_TRUE(data.AreaIsPartial);
}

TEST_F(DrawList, OnlyTheNextFrameOfTheSameShotIsBlended)
{
    // Sine and cosine count 4096 as one: 2048 is a turn of 30 degrees, which still blends, and
    // 2110 one of about 31, which does not.
    const auto turn = [](s16 sine, s16 cosine) {
        return [=](FieldFrameRecord& frame) { frame.view.geometry.camera.m[2] = {sine, 0, cosine}; };
    };
    const std::pair<std::function<void(FieldFrameRecord&)>, bool> cases[] = {
        {[](auto& frame) { ++frame.frameNumber; }, false},
        {[](auto& frame) { frame.view.eye.y = 1024; }, true},
        {[](auto& frame) { frame.view.eye.y = 1025; }, false},
        {[](auto& frame) { frame.view.target.z = -1025; }, false},
        {turn(2048, 3548), true},
        {turn(2110, 3511), false},
    };
    // Only `now` gets 612, while `before` keeps 512: a quarter of the way is 537, and a cut shows
    // 612 at once.
    now.view.geometry.distance = 612;
    const FieldFrameRecord unchanged = now;
    for (const auto& [change, blends] : cases) {
        // Each case starts from the unchanged frame, so the changes do not add up.
        change(now = unchanged);
        EXPECT_EQ(build(), blends);
        EXPECT_EQ(data.ProjectionDistance, blends ? 537 : 612);
    }
}

TEST_F(DrawList, AMoveOf256BlendsAndOneOf257Snaps)
{
    // Moves one of each kind of thing together. A particle's life has to fall from 10 to 9 between
    // the frames for it to count as the same particle.
    const auto placeAll = [&](s32 x) {
        now.transforms.clear();
        now.partQuads.clear();
        now.drawOrder.clear();
        addSprite(8, x, false);
        addSprite(15, x, true);
        now.objectPositions[0].x = x;
        now.scenery.objectFrames[0].floatTransform.t.x = float(x);
        now.particles = {{.key = 5, .life = u16(x ? 9 : 10), .matrix = movedBy(x, 0, 0), .position = {x, 0, 0}}};
        now.spriteModels.transforms = {{movedBy(x, 0, 0), {x, 0, 0}}};
        now.spriteModels.primitives = {{.key = 1, .cullFlags = {}}, {.key = 2, .cullFlags = {}, .drawn = true}};
    };
    placeAll(0);
    nextFrame();
    for (const auto& [move, shown] : {std::pair(256, 64.0f), std::pair(257, 257.0f)}) {
        placeAll(move);
        ASSERT_TRUE(build());
        EXPECT_EQ(data.Objects[0].toMatrix().t.x, shown);
        EXPECT_EQ(cornerAt(0), (FloatVector{shown - 8, -32, 900}));
        EXPECT_EQ(cornerAt(6), (FloatVector{shown - 8, -32, 900}));
        EXPECT_EQ(cornerAt(data.FirstObjectCorner).x, shown);
        // The two sprites and the particle take six corners each, so the one primitive that is
        // drawn starts at 18; the other has -1.
        ASSERT_THAT(data.MovingPolygonCorners, ElementsAre(-1, 18));
        EXPECT_EQ(cornerAt(18).x, shown);
    }

    placeAll(256);
    now.particles[0].colour = {2, 0, 0};
    build();
    // Polygon 4 is the particle, after two of scenery and two sprites. A quarter of the way from 0
    // to 2 is 0.5.
    EXPECT_EQ(data.Colors[4][3], 1u) << "half rounds up";
    now.particles[0].life = 10;
    build();
    EXPECT_EQ(cornerAt(data.FirstObjectCorner).x, 256) << "a new particle in an old one's place";
}

TEST_F(DrawList, AnUprightSpriteHasATransformAndADepthOfItsOwn)
{
    settings.sorting = FieldSorting::PerPixel;
    now.drawOrder.clear();
    addSprite(8, 100, false);
    addSprite(15, 100, true);
    build();
    // After the scenery's two, the identity and the camera.
    EXPECT_EQ(data.FullTransformRows, 12);
    EXPECT_EQ(data.DynamicCorners[0].Position, (FloatVector{-8, -32, 0}));
    EXPECT_EQ(data.DynamicCorners[0].Object, 4u);
    // The clipped sprite uses the identity, so its corners must already hold their place.
    EXPECT_EQ(data.DynamicCorners[6].Object, 2u);
    EXPECT_EQ(data.DynamicCorners[6].Polygon, 3u);
    // The part's 56 appears as 57, one more; the clipped sprite has 0 there.
    EXPECT_THAT(data.DynamicPolygons,
                ElementsAre(Field(&FFieldPolygon::Flags, 57 << 8 | 5), Field(&FFieldPolygon::Flags, 5)));
    EXPECT_EQ(data.DynamicPolygons[0].Window(), (TexelBounds{0, 40, 15, 63}));
    EXPECT_EQ(data.TextureRefs[0], (TextureRef{kTexture, 0, 32, 16, 32}));

    std::vector<int> depthModes;
    for (const DrawListPass& pass : data.Passes)
        depthModes.push_back(int(pass.DepthMode));
    // The first four belong to the upright sprite, which lays down depth before it blends; the
    // clipped one takes mode 9 for both of its passes.
    EXPECT_THAT(depthModes, ElementsAre(1, 7, 4, 8, 9, 9));
    EXPECT_EQ(data.Passes.back().BlendMode, BlendMode::Add);
    // The order counts the dynamic corners on from the 12 static ones.
    EXPECT_EQ(data.Order.back(), 12u + 11);
}

TEST_F(DrawList, AnimatedOrUnweldedSceneryReplacesItsStaticPolygons)
{
    now.vertexOverrides = {{0, 0, 4}};
    now.overrideVertices.assign(4, {0, 0, 0});
    nextFrame();
    now.overrideVertices[0].y = 40;
    now.textureScrollOffsets = {{0, 2, 250}};
    build();
    EXPECT_THAT(data.StaticPolygonReplacements, ElementsAre(0, -1));
    EXPECT_EQ(data.DynamicCorners[0].Position.y, 10);
    // The scroll applies in full and wraps at 256: column 8 + 2 is 10, and row 16 + 250 is 266,
    // which comes round to 10.
    EXPECT_EQ(data.DynamicPolygons[0].Window(), (TexelBounds{10, 10, 25, 25}));
    EXPECT_EQ(data.Order[6], 12u);

    now.vertexOverrides.clear();
    now.textureScrollOffsets.clear();
    // The weld holds only while both objects rest. Whichever one moves, the second quad is
    // replaced by one with its own vertex, at its own origin.
    for (const int moved : {0, 1}) {
        now.scenery.objectFrames[moved].atRest = false;
        now.scenery.objectFrames[1 - moved].atRest = true;
        build();
        EXPECT_THAT(data.StaticPolygonReplacements, ElementsAre(-1, 0));
        EXPECT_EQ(data.DynamicCorners[0].Position, FloatVector{});
        EXPECT_EQ(data.DynamicCorners[0].Object, 1u);
    }
}

TEST_F(DrawList, TheWaveSplitsThePassesAndItsGridBlends)
{
    now.waveOn = true;
    now.waveGrid.resize(57);
    now.scenery.primitiveFrames[1].depth = 2;
    now.scenery.primitiveFrames[0].depth = 1;
    nextFrame();
    now.waveCells[21].corners[3] = {8, 4};
    build();
    EXPECT_TRUE(data.WaveSplit);
    EXPECT_EQ(data.PassesBeforeWave, 1);
    EXPECT_THAT(data.Passes, SizeIs(2));
    ASSERT_THAT(data.WaveGrid, SizeIs(280 * 6));
    // Cell 21 is the second of the second row, with 20 cells of 16 pixels to a row. Its fifth
    // vertex is corner 3, at (32, 32), and a quarter of (8, 4) is (2, 1).
    EXPECT_EQ(data.WaveGrid[21 * 6 + 4], (WaveVertex{2, 1, 32, 32}));
    EXPECT_EQ(data.WideWaveGrid.at(56 * 6), (WaveVertex{0, 0, -288, 16}));

    // On the back layer the first object no longer falls on the other side of the wave from the
    // second, so the two share a pass.
    scenery.objects[0].backLayer = true;
    build();
    EXPECT_THAT(data.Passes, SizeIs(1));
}

TEST_F(DrawList, TheBackdropLiesOnAFarPlaneWhereTheProjectionPutsItBack)
{
    now.backdrop = {
        .valid = true, .description = {.enabled = true, .height = 64}, .nearHorizon = 100, .farHorizon = 120};
    now.drawOrder = {{0, DrawKind::Backdrop}};
    nextFrame();
    for (const u16 distance : {512, 0}) {
        now.view.geometry.distance = distance;
        build(1);
        ASSERT_THAT(data.BackdropPrimitives, testing::Not(IsEmpty()));
        EXPECT_THAT(data.Order, SizeIs(6 * data.BackdropPrimitives.size()));
        const FloatVector corner = cornerAt(data.FirstBackdropCorner);
        // Projects the corner back to the screen, whose middle is x 160. A distance of 0 counts as
        // 1, which keeps the plane's corners finite.
        EXPECT_EQ(corner.x * std::max<float>(distance, 1) / corner.z + 160, data.BackdropPrimitives[0].corners[0].x);
    }
}

TEST_F(DrawList, AStretchedPictureMakesEverythingTellWhereItStands)
{
    addSprite(15, 100, true);
    now.textureScrollOffsets = {{0, 1, 1}};
    build();
    EXPECT_FALSE(data.WideScene);
    EXPECT_THAT(data.CornerPositions, IsEmpty());

    scenery.objects[0].scenePicture = true;
    build();
    EXPECT_THAT(data.MovingSceneryObjects, ElementsAre(0));
    EXPECT_THAT(data.TransformSlots, ElementsAre(-1, 1, -1, -1));
    EXPECT_THAT(data.CornerHasPosition, ElementsAre(1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0));
    // The position is where the whole sprite stands, 100, though its corners lie at x 92 and 108.
    EXPECT_EQ(data.CornerPositions[5], (FloatVector{100, 0, 900}));
}

TEST_F(DrawList, RebasingTakesTheRoundingOutOfTheCamera)
{
    const auto shiftFor = [&](float error, float earlierError) {
        now.view.transform = FloatMatrix{.t = {error, 0, 0}}.toTransform();
        before.view.transform = FloatMatrix{.t = {earlierError, 0, 0}}.toTransform();
        build();
        RebaseToCamera(data, now, &before, 0.25f);
        return data.Objects[0].toMatrix().t.x;
    };
    // A quarter of the way from -0.5 to 0.5 is -0.25. An earlier camera that is 300 off is left
    // out, so the present 0.5 counts whole; when the present one is that far off, nothing is
    // moved.
    EXPECT_THAT(shiftFor(0.5f, -0.5f), FloatNear(-0.25f, 1e-5f));
    EXPECT_THAT(shiftFor(0.5f, 300), FloatNear(0.5f, 1e-5f));
    EXPECT_EQ(shiftFor(300, 0.5f), 0);
}

} // namespace
} // namespace corvath::test
