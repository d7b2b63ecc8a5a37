// The models and round shadows that follow the scenery in a map's static scene, and what each frame adds to them.
#include "QuadScenery.h"
#include "Rendering/DrawList/ScreenDrawList.h"
#include "Rendering/Field/FieldScene.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scene/SceneModels.h"
#include "graphics/primitives/GpuPrimitive.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::Contains, testing::ElementsAre, testing::Field, testing::IsEmpty, testing::SizeIs;

constexpr s32 kScene = 5;
constexpr TexturePage kShadowPage{640, 256, TexelDepth::Bits4, BlendMode::Subtract};
constexpr ClutPosition kShadowClut{256, 243};
// A model part's page in the extra rows, which only the extended words can name.
constexpr TexturePage kPartPage{128, 512, TexelDepth::Bits8, BlendMode::Add};
constexpr ClutPosition kPartClut{32, 600};

MdlPart texturedQuad()
{
    MdlPart part;
    part.vertices = {{0, -40, 0}, {20, -40, 0}, {0, 0, 0}, {20, 0, 0}};
    part.primitives = {{.kind = kPolygonQuad | kPolygonTextured | kPolygonGouraud,
                        .gpuCode = gpu::kSemiTransparent | gpu::kRawTexture,
                        .indices = {0, 1, 2, 3},
                        .texels = {{{4, 8}, {20, 8}, {4, 30}, {20, 30}}}}};
    return part;
}

Matrix placedAt(s32 x)
{
    Matrix matrix = kIdentityMatrix;
    matrix.t = {x, 0, 1000};
    return matrix;
}

struct SceneModels : testing::Test {
    SceneModels()
    {
        items = {{.halfWidth = 24, .halfDepth = 16},
                 {.part = &part,
                  .texturePage = encodeTexturePage(kPartPage),
                  .clut = encodeClutWord(kPartClut),
                  .extendedWords = true}};
        const TextureRef extra{.flags = 7, .width = 8, .height = 8};
        scene.BuildFromSceneryAndModels(scenery, items, 1234, std::span(&extra, 1));

        now = quadFrame(1);
        now.sceneNumber = kScene;
        now.actors = {{.transform = placedAt(0), .position = {0, 0, 0}, .matchable = true},
                      {.transform = placedAt(0), .position = {0, 0, 0}, .matchable = true}};
        now.actorNumbers = {3, 3};
        now.modelPolygonColours = {{{Rgb{128, 128, 128}, {128, 128, 128}, {128, 128, 128}, {128, 128, 128}}, 40},
                                   {{Rgb{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}, 30}};
        now.drawOrder = {{0, DrawKind::Scenery}, {0, DrawKind::SceneModel}, {1, DrawKind::SceneModel}};
        before = now;
        --before.frameNumber;
    }

    bool build(float fraction = 0.25f)
    {
        return BuildScreenDrawList(scenery, now, &before, scene, kScene, settings, data, fraction, nullptr);
    }

    /// Where transform `object` puts a point of its space in the view's.
    FloatVector placed(u32 object, FloatVector point) const { return data.Objects.at(object).apply(point); }

    MapScenery scenery = quadScenery(1, 0, 0, kPolygonQuad | kPolygonTextured);
    MdlPart part = texturedQuad();
    std::vector<SceneryModelItem> items;
    FFieldStaticScene scene;
    FieldSettings settings{.sorting = FieldSorting::PaintersOrder};
    FieldFrameRecord before, now;
    FScreenDrawListData data;
};

// Without models the static scene is the scenery alone, and samples only the scenery's textures.
TEST(StaticScene, FromTheSceneryAloneItHoldsTheSceneryAndItsTextures)
{
    FFieldStaticScene scene;
    scene.BuildFromScenery(MapScenery{});
    EXPECT_THAT(scene.Corners, IsEmpty());
    EXPECT_THAT(scene.Polygons, IsEmpty());
    EXPECT_EQ(scene.SceneryPolygonCount, 0);
    EXPECT_EQ(scene.SceneryObjectCount, 1);
    EXPECT_THAT(scene.PartFirstCorners, ElementsAre(0));
    EXPECT_THAT(scene.TextureKeys, IsEmpty());

    const MapScenery scenery = quadScenery(2, 0, 0, kPolygonQuad | kPolygonTextured);
    scene.BuildFromScenery(scenery);
    EXPECT_EQ(scene.SceneryObjectCount, 3);
    EXPECT_THAT(scene.PartFirstCorners, ElementsAre(0, 6, 12));
    EXPECT_THAT(scene.ModelPolygonFlags, IsEmpty());
    EXPECT_EQ(scene.TextureKeys, scenery.listTextureRefs());
    EXPECT_THAT(scene.TextureKeys, testing::Not(IsEmpty()));
}

TEST_F(SceneModels, ARoundShadowAndAModelPartFollowTheScenery)
{
    EXPECT_EQ(scene.SceneryPolygonCount, 1);
    EXPECT_EQ(scene.SceneryObjectCount, 2);
    EXPECT_EQ(scene.SceneryHash, 1234);
    EXPECT_THAT(scene.PartFirstCorners, ElementsAre(0, 6, 12, 18));

    // The shadow: item 0, on the first transform after the scenery's.
    const std::span<const FFieldCorner> shadow = std::span(scene.Corners).subspan(6, 6);
    const auto corner = [](float x, float z, float u, float v) {
        return testing::AllOf(Field(&FFieldCorner::Position, FloatVector{x, 0, z}), Field(&FFieldCorner::U, u),
                              Field(&FFieldCorner::V, v), Field(&FFieldCorner::Object, 2u),
                              Field(&FFieldCorner::Polygon, 1u), Field(&FFieldCorner::CornerNumber, 0u));
    };
    EXPECT_THAT(shadow, ElementsAre(corner(24, 16, 0, 224), corner(-24, 16, 15, 224), corner(24, -16, 0, 239),
                                    corner(-24, 16, 15, 224), corner(-24, -16, 15, 239), corner(24, -16, 0, 239)));
    const FFieldPolygon& disc = scene.Polygons[1];
    EXPECT_EQ(disc.Texture, encodeTextureFlags(kShadowPage, kShadowClut));
    EXPECT_EQ(disc.Flags, 16u);
    EXPECT_EQ(disc.WindowMin, 0u | 224 << 8);
    EXPECT_EQ(disc.WindowMax, 15u | 239 << 8);

    // The part: item 1, its page and palette read as extended words, its corners numbered for smooth shading.
    const FFieldPolygon& model = scene.Polygons[2];
    EXPECT_EQ(model.Texture, encodeTextureFlags(kPartPage, kPartClut));
    EXPECT_EQ(model.Flags, 1u) << "the raw texture bit of its command";
    EXPECT_EQ(model.Window(), (TexelBounds{4, 8, 20, 30}));
    EXPECT_EQ(scene.Corners[12].Position, (FloatVector{0, -40, 0}));
    EXPECT_EQ(scene.Corners[16].CornerNumber, 3u);
    EXPECT_EQ(scene.Corners[16].Object, 3u);

    // Semi-transparent, textured, blend mode, round shadow.
    EXPECT_THAT(scene.ModelPolygonFlags, ElementsAre(1 | 2 | 2 << 2 | 16, 1 | 2 | 1 << 2));

    // The scenery's own rectangles, then the extra one, then the models', merged and in the order of their flags.
    const std::vector<TextureRef> ofScenery = scenery.listTextureRefs();
    ASSERT_THAT(ofScenery, SizeIs(1));
    std::vector<TextureRef> ofModels{makeTextureRef(disc.Texture, 0, 224, 15, 239),
                                     makeTextureRef(model.Texture, 4, 8, 20, 30)};
    std::ranges::sort(ofModels, {}, &TextureRef::flags);
    EXPECT_THAT(scene.TextureKeys, ElementsAre(ofScenery[0], Field(&TextureRef::flags, 7u), ofModels[0], ofModels[1]));
}

// An untextured polygon names no blend mode of its own: it takes that of the textured polygon drawn before it.
TEST_F(SceneModels, AModelPartsUntexturedPolygonBlendsAsTheTexturedOneBeforeIt)
{
    part.primitives[0].gpuCode = gpu::kSemiTransparent;
    part.primitives.push_back({.kind = 0, .gpuCode = gpu::kSemiTransparent, .indices = {0, 1, 2}});
    items.pop_back();
    items.front() = {.part = &part, .texturePage = encodeTexturePage(kPartPage), .clut = encodeClutWord(kPartClut)};
    scene.BuildFromSceneryAndModels(scenery, items, 0, {});
    EXPECT_THAT(scene.ModelPolygonFlags, ElementsAre(1 | 2 | 1 << 2, 1 | 1 << 2));
    EXPECT_TRUE(scene.Polygons.at(1).IsTextured()) << "by its kind, whatever its command";
    EXPECT_FALSE(scene.Polygons.at(2).IsTextured());
    EXPECT_THAT(scene.PartFirstCorners, ElementsAre(0, 6, 12, 15));

    build();
    std::vector<std::pair<DrawPassKind, BlendMode>> passes;
    for (const DrawListPass& pass : data.Passes)
        passes.emplace_back(pass.Kind, pass.BlendMode);
    EXPECT_THAT(passes, ElementsAre(std::pair{DrawPassKind::Opaque, BlendMode::Average},
                                    std::pair{DrawPassKind::OpaqueTexels, BlendMode::Average},
                                    std::pair{DrawPassKind::SemiTransparentTexels, BlendMode::Add},
                                    std::pair{DrawPassKind::SemiTransparent, BlendMode::Add}));
    EXPECT_THAT(data.Order, SizeIs(6 + 6 + 3));
}

TEST_F(SceneModels, AFrameOfTheSceneColoursPlacesAndOrdersTheModels)
{
    ASSERT_TRUE(build());
    EXPECT_TRUE(data.SceneMatches);
    EXPECT_EQ(data.Colors[1], (FFieldColors{0x808080, 0x808080, 0x808080, 0x808080}));
    EXPECT_EQ(data.Colors[2], (FFieldColors{0x030201, 0x060504, 0x090807, 0x0C0B0A}));
    EXPECT_EQ(placed(2, {24, 0, 16}), (FloatVector{24, 0, 1016}));
    EXPECT_THAT(data.Order, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17));

    settings.sorting = FieldSorting::PerPixel;
    build();
    std::vector<int> depthModes;
    for (const DrawListPass& pass : data.Passes)
        depthModes.push_back(int(pass.DepthMode));
    // The model's depth first; then the scenery, the shadow's two kinds of texel flat on the ground, and the model's
    // where it is the nearest and where it blends.
    EXPECT_THAT(depthModes, ElementsAre(1, 4, 9, 9, 7, 4));
}

TEST_F(SceneModels, AnActorMovesBetweenFramesOnlyWithinReach)
{
    const auto moveTo = [&](s32 x, bool matchable) {
        before.actors[0] = {.transform = placedAt(0), .position = {0, 0, 0}, .matchable = matchable};
        now.actors[0] = {.transform = placedAt(x), .position = {x, 0, 0}, .matchable = true};
        build();
        return placed(2, {}).x;
    };
    EXPECT_EQ(moveTo(256, true), 64);
    EXPECT_EQ(moveTo(257, true), 257);
    EXPECT_EQ(moveTo(100, false), 100) << "an actor that the frame before could not match";

    now.actors[0].hasFloatMatrix = true;
    now.actors[0].floatMatrix = toFloatMatrix(placedAt(100));
    build();
    EXPECT_EQ(placed(2, {}).x, 100) << "a float matrix is not blended with a fixed-point one";
}

TEST_F(SceneModels, AFrameOfAnotherSceneDrawsNoneOfThem)
{
    now.shadows = {{.corners = {{{0, 0, 0}, {8, 0, 0}, {0, 0, 8}}}}};
    now.drawOrder.push_back({0, DrawKind::SceneModel, kShadowSubKind});
    for (const auto& change : std::initializer_list<std::function<void()>>{
             [&] { now.sceneNumber = kScene + 1; }, [&] { now.modelPolygonColours.pop_back(); }}) {
        const FieldFrameRecord unchanged = now;
        change();
        build();
        EXPECT_FALSE(data.SceneMatches);
        EXPECT_EQ(data.Colors[1], (FFieldColors{})) << "the models' colours are zero";
        EXPECT_THAT(data.Objects, SizeIs(2)) << "the scenery's and the identity";
        EXPECT_THAT(data.DynamicCorners, IsEmpty());
        EXPECT_THAT(data.Order, ElementsAre(0, 1, 2, 3, 4, 5));
        now = unchanged;
    }
}

TEST_F(SceneModels, AShadowHangsOnItsAttachedTransformAndItsCornersMoveByTheirNames)
{
    now.attachedTransforms = {{.id = 9, .matrix = toFloatMatrix(placedAt(50))},
                              {.id = 11, .matrix = toFloatMatrix(placedAt(70))}};
    before.attachedTransforms = {{.id = 9, .matrix = toFloatMatrix(placedAt(10))}};
    FrameShadow shadow{.corners = {{{0, 0, 0}, {40, 0, 0}, {0, 0, 40}}},
                       .texels = {{{0, 0}, {8, 0}, {0, 8}}},
                       .cornerIds = {{1, 2, 3}},
                       .transformId = 9,
                       .texturePage = encodeTexturePage(kPartPage),
                       .clut = encodeClutWord(kPartClut),
                       .colours = {{{10, 0, 0}, {0, 10, 0}, {0, 0, 10}}}};
    now.shadows = {shadow, shadow, shadow};
    now.shadows[1].transformId = 11;
    now.shadows[2].transformId = 4; // No such transform: it hangs on the camera.
    std::ranges::reverse(shadow.cornerIds);
    before.shadows = {shadow};
    now.drawOrder = {{1, DrawKind::SceneModel, kShadowSubKind}};
    scenery.objects[0].scenePicture = true;
    build();

    // The scenery's transform, the identity, two actors, the camera, the attached transforms.
    ASSERT_THAT(data.Objects, SizeIs(7));
    EXPECT_EQ(placed(5, {}).x, 20) << "the attached transform moves between frames";
    EXPECT_EQ(data.FirstShadowCorner, 18);
    EXPECT_EQ(data.DynamicCorners[0].Object, 5u);
    EXPECT_EQ(data.DynamicCorners[3].Object, 6u);
    EXPECT_EQ(data.DynamicCorners[6].Object, 4u);
    // Corner 1 was where corner 3 is now, and corner 3 where corner 1 is.
    EXPECT_EQ(data.DynamicCorners[0].Position, (FloatVector{0, 0, 30}));
    EXPECT_EQ(data.DynamicCorners[2].Position, (FloatVector{0, 0, 10}));
    EXPECT_EQ(data.DynamicCorners[1].Position, (FloatVector{40, 0, 0}));
    EXPECT_EQ(data.DynamicPolygons[0].Texture, encodeTextureFlags(kPartPage, kPartClut));
    EXPECT_EQ(data.DynamicPolygons[0].Flags, 0u);
    EXPECT_EQ(data.DynamicPolygons[0].Window(), (TexelBounds{0, 0, 8, 8}));
    EXPECT_EQ(data.Colors[3], (FFieldColors{10, 10 << 8, 10 << 16, 0}));
    EXPECT_THAT(data.Order, ElementsAre(21, 22, 23));
    const auto cornerAt = [](u32 number, float u, float v) {
        return testing::AllOf(Field(&FFieldCorner::CornerNumber, number), Field(&FFieldCorner::U, u),
                              Field(&FFieldCorner::V, v), Field(&FFieldCorner::Polygon, 3u));
    };
    EXPECT_THAT(std::span(data.DynamicCorners).first(3),
                ElementsAre(cornerAt(0, 0, 0), cornerAt(1, 8, 0), cornerAt(2, 0, 8)));
    // Widened, a shadow on an attached transform stands where that transform puts it.
    EXPECT_THAT(data.CornerHasPosition, ElementsAre(1, 1, 1, 1, 1, 1, 0, 0, 0));
    EXPECT_EQ(data.CornerPositions.at(0), FloatVector{});
}

// The camera moves with any frame that continues; the actors, their attached transforms and the shadows' corners only
// with one of the same scene, and the first two only while it has as many actors.
TEST_F(SceneModels, WhatHangsOnTheActorsMovesOnlyWithAFrameOfTheSameSceneAndActors)
{
    now.view.geometry.camera.t = {100, 0, 0};
    before.attachedTransforms = {{.id = 9, .matrix = toFloatMatrix(placedAt(10))}};
    now.attachedTransforms = {{.id = 9, .matrix = toFloatMatrix(placedAt(50))}};
    now.actors[1].transform = placedAt(40);
    before.shadows = {{.corners = {{{0, 0, 0}, {0, 0, 0}, {0, 0, 40}}}, .cornerIds = {{1, 2, 3}}}};
    now.shadows = {{.corners = {{{0, 0, 0}, {0, 0, 0}, {0, 0, 80}}}, .cornerIds = {{1, 2, 3}}, .transformId = 9}};
    struct Case {
        const char* before;
        s32 sceneBefore;
        size_t actorsBefore;
        float actor, attached, shadow;
    };
    for (const Case& each :
         {Case{"of the same scene", kScene, 2, 10, 20, 50}, Case{"of another scene", kScene + 1, 2, 40, 50, 80},
          Case{"with fewer actors", kScene, 1, 40, 50, 50}}) {
        FieldFrameRecord earlier = before;
        earlier.sceneNumber = each.sceneBefore;
        earlier.actors.resize(each.actorsBefore);
        ASSERT_TRUE(BuildScreenDrawList(scenery, now, &earlier, scene, kScene, settings, data, 0.25f, nullptr));
        ASSERT_THAT(data.Objects, SizeIs(6)) << each.before;
        EXPECT_EQ(placed(3, {}).z, 1000) << each.before;
        EXPECT_EQ(placed(3, {}).x, each.actor) << each.before;
        EXPECT_EQ(placed(4, {}).x, 25) << "the camera, " << each.before;
        EXPECT_EQ(placed(5, {}).x, each.attached) << each.before;
        EXPECT_EQ(data.DynamicCorners.at(2).Position.z, each.shadow) << each.before;
    }
}

// A frame's wave bends what lies behind it: the models and shadows of the static scene lie there down to a key of 2.
TEST_F(SceneModels, TheWaveStopsAtTheFirstModelOrShadowInFrontOfIt)
{
    now.waveOn = true;
    now.scenery.primitiveFrames[0].depth = 50;
    now.shadows = {{.corners = {{{0, 0, 0}, {8, 0, 0}, {0, 0, 8}}}, .depth = 20}};
    now.drawOrder.push_back({0, DrawKind::SceneModel, kShadowSubKind});
    struct Case {
        u16 shadowItem, part, shadow;
        s32 passesBeforeWave;
    };
    // The scenery takes one pass, the round shadow two (its opaque texels, then the others), the part two and the
    // shadow one.
    for (const auto& [shadowItem, part, shadow, passes] : {Case{40, 30, 20, 6}, Case{40, 30, 2, 6}, Case{40, 30, 1, 5},
                                                           Case{40, 2, 1, 5}, Case{40, 1, 20, 3}, Case{1, 30, 20, 1}}) {
        now.modelPolygonColours[0].depth = shadowItem;
        now.modelPolygonColours[1].depth = part;
        now.shadows[0].depth = shadow;
        build();
        EXPECT_TRUE(data.WaveSplit);
        EXPECT_EQ(data.PassesBeforeWave, passes) << shadowItem << ", " << part << ", " << shadow;
    }
}

TEST_F(SceneModels, TheActorsOfOneNumberStretchWithTheFirstOfThem)
{
    scenery.objects[0].scenePicture = true;
    now.actors.push_back(now.actors.back());
    now.actorNumbers = {3, 5, 5};
    build();
    // The scenery object moves outward by itself; the actor transforms of one number move by the first of them.
    EXPECT_THAT(data.MovingSceneryObjects, ElementsAre(0));
    EXPECT_THAT(data.TransformSlots, ElementsAre(-1, -1, 2, 3, 3, -1))
        << "the scenery's, the identity, the actors', the camera";
}

} // namespace
} // namespace corvath::test
