#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "base/ByteWriter.h"
#include "disc/identity/DiscRelease.h"
#include "graphics/scene/DepthPrimList.h"
#include "graphics/scene/RenderFrame.h"
#include "graphics/screen/ScreenQuad.h"
#include "graphics/sprite/SpriteObject.h"
#include "graphics/vram/Vram.h"
#include "kernel/state/GameState.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/drawing/DriftDrawing.h"
#include "worldmap/drawing/GroundDrawing.h"
#include "worldmap/drawing/ModelDrawing.h"
#include "worldmap/drawing/ParticleDrawing.h"
#include "worldmap/drawing/SkyDrawing.h"
#include "worldmap/drawing/SpriteDrawing.h"
#include "worldmap/drawing/TerrainDrawing.h"
#include "worldmap/drawing/WorldMapDrawing.h"
#include "worldmap/drawing/WorldMapDrawingTables.h"
#include "worldmap/drawing/WorldMapTextures.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/WorldMapScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <ranges>
#include <set>

namespace corvath {
namespace {

/// A camera at the world's middle that looks along +z, 1,000 units in front of what it sees at its focus.
DrawCamera cameraAhead()
{
    DrawCamera camera;
    camera.view = kIdentityMatrix;
    camera.view.t = {0, 0, 1000};
    camera.focusX = 16384 << 12;
    camera.focusZ = 16384 << 12;
    camera.screenCentreY = 108;
    camera.projectionDistance = 256;
    return camera;
}

Bytes animationSection(std::initializer_list<u32> offsets, size_t dataBytes)
{
    Bytes section(4 + 4 * offsets.size() + dataBytes, 0);
    storeAt<u32>(section, 0, static_cast<u32>(offsets.size()));
    size_t at = 4;
    for (const u32 offset : offsets) {
        storeAt<u32>(section, at, offset);
        at += 4;
    }
    return section;
}

TEST(WorldMapTextureAnimations, ASectionIsCheckedAgainstTheDefinitionsAndItsImages)
{
    std::array<TextureAnimationDef, 2> definitions{};
    definitions[0].frames = {{0, 4}, {4, 4}, {0, -1}};
    definitions[1].frames = {{0, -1}};
    std::vector<TextureAnimation> animations;
    EXPECT_OK(readTextureAnimations(animations, Bytes(4, 0), definitions, true));
    EXPECT_TRUE(animations.empty());
    EXPECT_EQ((readTextureAnimations(animations, animationSection({8, 8, 8}, 0), definitions, true)).error(),
              "a world map scene animates 3 textures where the program knows 2");
    EXPECT_EQ((readTextureAnimations(animations, Bytes(3, 0), definitions, true)).error(),
              "a world map scene's texture animations lack their count");

    // Image 4 of 16-byte palette frames needs 5 of them after the offset.
    const u32 offset = 8;
    Bytes enough = animationSection({offset}, 5 * 16);
    EXPECT_OK(readTextureAnimations(animations, enough, std::span(definitions).first(1), true));
    EXPECT_EQ(animations.size(), 1u);
    enough.pop_back();
    EXPECT_EQ((readTextureAnimations(animations, enough, std::span(definitions).first(1), true)).error(),
              "a world map texture animation shows images its scene lacks");
}

TEST(WorldMapTextureAnimations, EachEntryShowsForItsDurationAndTheEndEntryIsNeverShown)
{
    std::array<TextureAnimationDef, 1> definitions{};
    definitions[0] = {.x = 640, .y = 0, .width = 8, .height = 1, .frames = {{1, 1}, {2, 3}, {0, 2}, {0, -1}}};
    Bytes section = animationSection({8}, 3 * 16);
    for (u16 image = 0; image < 3; ++image)
        for (size_t i = 0; i < 8; ++i)
            storeAt<u16>(section, 8 + 16 * image + 2 * i, static_cast<u16>(100 + image));
    std::vector<TextureAnimation> animations;
    ASSERT_OK(readTextureAnimations(animations, section, definitions, true));

    // The countdown starts at 1, so the first frame moves on to entry 1; entry 0 comes back after the end entry.
    const std::array<s32, 8> shown{102, 102, 102, 100, 100, 101, 102, 102};
    Vram vram;
    for (size_t frame = 0; frame < shown.size(); ++frame) {
        animateTextures(animations, vram);
        EXPECT_EQ(vram.pixel(640, 0), shown[frame]) << frame;
        EXPECT_EQ(vram.pixel(647, 0), shown[frame]) << frame;
    }
}

TEST(WorldMapFogLevels, LevelZeroIsTheRowAndTheLevelsBlendTowardTheFog)
{
    std::array<u16, 256> row{};
    row[1] = 0x001F;          // red 31
    row[2] = 0x8000 | 0x2800; // blue 10 with the semi-transparency bit
    std::vector<u16> out(2 * 256);
    fadePaletteRows(row, 2, {248, 0, 0}, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0x001F);
    EXPECT_EQ(out[2], 0xA800);
    EXPECT_EQ(out[256], 0) << "a transparent colour stays transparent";
    // Half way: (31 x 8 x 2048 + 2048 x 248) >> 15 = 31, and blue (80 x 2048) >> 15 = 5 with red 248 x 2048 >> 15.
    EXPECT_EQ(out[256 + 1], 0x001F);
    EXPECT_EQ(out[256 + 2], 0x8000 | 5 << 10 | 15);
}

TEST(WorldMapFadeQuad, CoversTheScreenInTheLevelsGreyWithTheShownMode)
{
    WorldMapProgramTables tables;
    WorldMapScene scene;
    WorldMapState state(tables, scene);
    std::vector<ScreenQuad> quads;
    drawFadeQuad(state, quads);
    EXPECT_TRUE(quads.empty());

    state.fadeLevel = 300;
    state.fade.shownMode = 6;
    drawFadeQuad(state, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].vertices[3].x, 320);
    EXPECT_EQ(quads[0].vertices[3].y, 216);
    EXPECT_EQ(quads[0].vertices[0].colour, (Rgb{255, 255, 255}));
    EXPECT_EQ(quads[0].blendMode, BlendMode::Subtract);
    EXPECT_EQ(quads[0].key, 128u);
    EXPECT_TRUE(quads[0].wholePicture) << "a window wider than the screen is faded only in its middle";
}

struct SkyFixture : testing::Test {
    WorldMapDrawingTables tables;
    DrawCamera camera = cameraAhead();
    RenderFrame frame;
    DepthPrimList list;

    SkyFixture()
    {
        for (size_t i = 0; i < 8; ++i)
            tables.cloudBandQuads[i] = {static_cast<s16>(i % 2 ? 100 : -100), static_cast<s16>(i % 4 < 2 ? -50 : 0),
                                        2000};
        list.reset(frame);
    }

    std::vector<const DepthPrimEntry*> clouds() const
    {
        std::vector<const DepthPrimEntry*> found;
        for (const DepthPrimEntry& entry : list.entries)
            if (entry.kind == 2)
                found.push_back(&entry);
        return found;
    }
};

TEST_F(SkyFixture, TheCloudsScrollByAQuarterOfTheYaw)
{
    for (const auto& [yaw, u] : {std::pair{512, 0}, {4, 1}, {0x1FC, 127}}) {
        list.entries.clear();
        camera.yaw = static_cast<s16>(yaw);
        drawWorldMapSky(tables, camera, 0, list);
        const std::vector<const DepthPrimEntry*> bands = clouds();
        ASSERT_EQ(bands.size(), 2u) << yaw;
        EXPECT_EQ(bands[0]->u[0], u) << yaw;
        EXPECT_EQ(bands[0]->u[1], u | 0x80) << yaw;
        EXPECT_EQ(bands[0]->texelBounds, (TexelBounds{0, 0, 127, 63}));
        EXPECT_EQ(bands[0]->split, 128);
    }
}

TEST_F(SkyFixture, AReferenceQuadBehindTheCameraDropsTheBandOnlyInTheConsolesDrawing)
{
    tables.cloudBandQuads[7].z = -2000;
    drawWorldMapSky(tables, camera, 0, list);
    EXPECT_TRUE(clouds().empty());
    EXPECT_EQ(referenceDepthKey(tables, camera), 0u);

    drawWorldMapSky(tables, camera, 1, list);
    const std::vector<const DepthPrimEntry*> bands = clouds();
    ASSERT_EQ(bands.size(), 6u);
    EXPECT_EQ(bands[0]->key, 0x13FF);
}

/// The wide drawing lays each of the sample's two cloud bands three times, 8,192 apart: each copy's right edge is the
/// next one's left, so no stretch of sky takes a band's light twice.
TEST_F(SkyFixture, TheSamplesCloudBandsMeetEdgeToEdgeInTheWideDrawing)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    tables.cloudBandQuads =
        sample::require(readWorldMapDrawingTables(disc.image, disc.index, DiscRelease::UsaDisc1)).cloudBandQuads;
    drawWorldMapSky(tables, camera, 1, list);
    const std::vector<const DepthPrimEntry*> bands = clouds();
    ASSERT_EQ(bands.size(), 6u);
    // In the order drawn: the cloud band and the reference band to the left, in the middle, then to the right.
    for (size_t copy = 0; copy < 4; ++copy) {
        const DepthPrimEntry& left = *bands[copy];
        const DepthPrimEntry& right = *bands[copy + 2];
        for (const auto& [leftCorner, rightCorner] : {std::pair{1, 0}, {3, 2}})
            for (size_t axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(left.positions[leftCorner][axis], right.positions[rightCorner][axis], 0.01)
                    << "copy " << copy << " corner " << leftCorner << " axis " << axis;
    }
}

TEST(WorldMapSpriteDrawing, AMirroredPartTakesItsTexelsOneToTheLeftOrOneNarrowerAtTheEdge)
{
    const DrawCamera camera = cameraAhead();
    RenderFrame frame;
    DepthPrimList list;
    list.reset(frame);
    std::vector<SpritePartQuad> scratch;
    SpriteObject sprite{.partCount = 2};
    sprite.parts[0] = {.x = 4, .y = -20, .u = 0, .v = 100, .width = 16, .height = 20, .colour = 0x02102030};
    sprite.parts[1] = {.x = 4, .y = -20, .u = 32, .v = 100, .width = 16, .height = 20};
    drawSpriteObject3d(sprite, 7, camera, 300, list, scratch);
    sprite.flags.set(SpriteFlag::Mirrored);
    drawSpriteObject3d(sprite, 7, camera, 300, list, scratch);
    ASSERT_EQ(list.entries.size(), 4u);
    ASSERT_EQ(list.records.size(), 2u);
    EXPECT_EQ(list.records[0].key, 2u << 24 | 7);

    struct Case {
        size_t entry;
        std::array<u8, 4> u;
        float right;
        TexelBounds bounds;
    };
    const Case cases[] = {
        {0, {0, 15, 0, 15}, 16, {0, 100, 15, 119}}, // as it stands
        {1, {32, 47, 32, 47}, 48, {32, 100, 47, 119}},
        {2, {0, 14, 0, 14}, 16, {0, 100, 15, 119}},    // mirrored at u 0: one texel narrower
        {3, {31, 46, 31, 46}, 48, {32, 100, 47, 119}}, // mirrored: one texel to the left
    };
    for (const auto& [index, u, right, bounds] : cases) {
        const DepthPrimEntry& entry = list.entries[index];
        EXPECT_EQ(entry.kind, 3) << index;
        EXPECT_EQ(entry.key, 300) << index;
        EXPECT_EQ(entry.u, u) << index;
        EXPECT_EQ(entry.v, (std::array<u8, 4>{100, 100, 119, 119})) << index;
        EXPECT_EQ(entry.texels[1].u, right) << index;
        EXPECT_EQ(entry.texels[3].v, 120.0f) << index;
        EXPECT_EQ(entry.texelBounds, bounds) << index;
        EXPECT_EQ(entry.transformIndex, index < 2 ? 0 : 1) << index;
    }
    // The colour word's bit 25 makes the part semi-transparent, its bit 24 would take the texels raw.
    EXPECT_TRUE(list.entries[0].semiTransparent);
    EXPECT_EQ(list.entries[0].polygonFlags, 0);
    EXPECT_EQ(list.entries[0].colours[3], (Rgb{0x30, 0x20, 0x10}));
}

TEST(WorldMapModelParts, APlacementOfAMissingPartIsRefused)
{
    WorldMapScene scene;
    WorldMapDrawingTables tables;
    EXPECT_OK(lightPlacedModels(scene, tables));
    scene.placements.push_back({.part = -1});
    EXPECT_EQ((lightPlacedModels(scene, tables)).error(),
              "a world map placement names model part -1, which the scene lacks");
}

TEST(WorldMapModelParts, TheFifthModelsHideIsFollowedOnlyOntoAFourthTexelPair)
{
    WorldMapScene scene;
    MdlPart& part = scene.model.parts.emplace_back();
    part.vertices.resize(4);
    for (s32 i = 0; i < 3; ++i)
        part.primitives.push_back({.kind = kPolygonQuad | kPolygonTextured});
    scene.placements = {{.part = 0}, {.part = 0}};
    PlacedModelParts lists{std::vector<PolygonDraw>(3)};

    // 84 x (4 - 2) = 168 bytes on: record (168 - 8) / 40 = 4 is past the three polygons.
    EXPECT_EQ((checkFifthModelHide(scene, 168, lists)).error(),
              "a world map scene of 2 models: the start's hide of the fifth writes where the port does not "
              "follow it");
    // 84 x (4 - 3) = 84 lands on record 1 at byte 36, its fourth texel pair.
    EXPECT_OK(checkFifthModelHide(scene, 84, lists));
    EXPECT_EQ(lists[0][1].texels[3], (MdlTexel{1, 0}));
    EXPECT_EQ((checkFifthModelHide(scene, 85, lists)).error(),
              "a world map scene of 2 models: the start's hide of the fifth writes where the port does not "
              "follow it");
}

struct ModelFixture : testing::Test {
    WorldMapProgramTables programTables;
    WorldMapScene scene;
    WorldMapDrawingTables tables;
    DrawCamera camera = cameraAhead();
    RenderFrame frame;
    DepthPrimList list;
    std::vector<WorldMapModel> models;
    PlacedModelParts parts;

    ModelFixture()
    {
        scene.terrain = {std::vector<TerrainBlock>(256), 16, 16};
        MdlPart& part = scene.model.parts.emplace_back();
        part.vertices = {{-10, -10, 0}, {10, -10, 0}, {-10, 10, 0}, {10, 10, 0}};
        part.primitives.push_back({.kind = kPolygonQuad | kPolygonTextured | kPolygonUnlit, .indices = {0, 1, 2, 3}});
        part.boundsMin = {-10, -10, 0};
        part.boundsMax = {10, 10, 0};
        scene.placements.push_back({.part = 0, .x = 16384, .z = -16384});
        WorldMapModel& model = models.emplace_back();
        model.x = 16384, model.z = 16384;
        model.transform = kIdentityMatrix;
        Result<PlacedModelParts> lit = lightPlacedModels(scene, tables);
        EXPECT_OK(lit);
        parts = std::move(*lit);
    }

    size_t drawn()
    {
        const TerrainView terrain(scene.terrain, programTables);
        list.reset(frame);
        drawWorldMapModels(models, scene, parts, tables, terrain, camera, 1, list);
        return list.entries.size();
    }
};

TEST_F(ModelFixture, AModelIsDrawnOnlyInTheDrawModesAndKindsThatShowIt)
{
    EXPECT_EQ(drawn(), 1u);
    EXPECT_EQ(list.entries[0].kind, 4);
    EXPECT_EQ(list.records[0].key, 3u << 24);
    for (const s16 drawMode : {1, 6, 7}) {
        tables.modelDrawModes[0] = drawMode;
        EXPECT_EQ(drawn(), 0u) << drawMode;
    }
    tables.modelDrawModes[0] = 0;
    models[0].kind = 16;
    EXPECT_EQ(drawn(), 0u);
    models[0].kind = 0;
    models[0].hidden = 1;
    EXPECT_EQ(drawn(), 0u);
}

TEST_F(ModelFixture, TheDrawModeChoosesTheDepthAPolygonSortsBy)
{
    // A quad leaning away, drawn at half its size: its corners lie 980 and 1,020 deep. The average is
    // (2 x 980 + 2 x 1,020) x 256 >> 12, and a quarter of it the key.
    scene.model.parts[0].vertices = {{-40, -40, -40}, {40, -40, -40}, {-40, 40, 40}, {40, 40, 40}};
    for (const auto& [drawMode, key] : {std::pair{3, 980 >> 4}, {2, 1020 >> 4}, {0, 250 >> 2}}) {
        tables.modelDrawModes[0] = static_cast<s16>(drawMode);
        ASSERT_EQ(drawn(), 1u) << drawMode;
        EXPECT_EQ(list.entries[0].key, key) << drawMode;
    }
}

TEST_F(ModelFixture, AParentChainThatComesBackOnItselfIsFollowedOnceRound)
{
    models.push_back(models[0]);
    parts.push_back(parts[0]);
    models[0].parent = 1;
    models[1].parent = 0;
    EXPECT_EQ(drawn(), 2u);
}

TEST_F(ModelFixture, AHiddenModelIsNotDrawnButItsChildIsPlacedThroughIt)
{
    // The child 30 units right of its hidden parent, which stands 20 units right of the focus.
    models[0].x += 20;
    models.push_back(models[0]);
    parts.push_back(parts[0]);
    models[0].hidden = 1;
    models[1].x = 30;
    models[1].z = 0;
    models[1].parent = 0;
    EXPECT_EQ(drawn(), 1u);
    ASSERT_EQ(list.records.size(), 1u);
    EXPECT_EQ(list.records[0].key, 3u << 24 | 1);
    EXPECT_EQ(list.records[0].matrix.t.x, 50);
}

TEST_F(ModelFixture, AModelStandsAtItsWorldPlaceAsTheFocusSeesIt)
{
    // A model's z is the world's z, as a placement of z -Z builds it and as a task's position sets it; the camera
    // 1,000 in front of the focus sees a model at the focus 1,000 deep, and one d further along z, 1,000 - d deep,
    // as a tree or a sprite there.
    const struct {
        s32 focusZ, modelZ, depth;
    } cases[] = {{16384, 16384, 1000}, {8000, 8000, 1000}, {8000, 8200, 800}, {8000, 7700, 1300}, {100, 32700, 1168}};
    for (const auto& c : cases) {
        camera.focusZ = c.focusZ << 12;
        models[0].z = c.modelZ;
        ASSERT_EQ(drawn(), 1u) << c.modelZ;
        ASSERT_EQ(list.records.size(), 1u);
        EXPECT_EQ(list.records[0].matrix.t.x, 0) << c.modelZ;
        EXPECT_EQ(list.records[0].matrix.t.z, c.depth) << c.modelZ;
    }
}

/// The console's drawing leaves out the polygons turned away from the camera, so each face of the sample's boxes must
/// be wound to face out of its box: seen from any side, the faces drawn are the near ones, those whose middle lies
/// beyond the box's middle as the camera sees it, and none of the far ones.
TEST_F(ModelFixture, TheSamplesBoxesShowTheirNearFacesToTheConsolesDrawing)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    const WorldMapProgramTables sampleTables =
        sample::require(readWorldMapProgramTables(disc.image, disc.index, DiscRelease::UsaDisc1));
    const auto middleOf = [](const DepthPrimEntry& face) {
        FloatVector middle;
        for (size_t i = 0; i < face.vertexCount; ++i)
            for (size_t axis = 0; axis < 3; ++axis)
                middle[axis] += face.positions[i][axis] / static_cast<float>(face.vertexCount);
        return middle;
    };
    const auto dot = [](const FloatVector& a, const FloatVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    s32 boxes = 0;
    std::set<s16> archives;
    for (size_t sceneEntry = 0; sceneEntry < sampleTables.scenes.size(); ++sceneEntry) {
        if (!archives.insert(sampleTables.scenes[sceneEntry].baseFile).second)
            continue;
        Result<WorldMapScene> read = readWorldMapScene(disc.image, disc.index, sampleTables.scenes[sceneEntry]);
        if (read.failed())
            continue;
        scene = std::move(*read);
        for (u16 mesh = 0; mesh < scene.model.parts.size(); ++mesh) {
            if (scene.model.parts[mesh].vertices.size() != 8)
                continue;
            ++boxes;
            scene.placements = {{.part = static_cast<s16>(mesh)}};
            parts = sample::require(lightPlacedModels(scene, tables));
            models[0].mesh = mesh;
            // Stretched or squeezed to about 100 units a side, 600 ahead, so that no face is too thin to be seen.
            const MdlPart& part = scene.model.parts[mesh];
            const auto fitted = [](s32 low, s32 high) {
                return static_cast<s16>(std::min(4096 * 100 / std::max(high - low, 1), 32767));
            };
            const Matrix sized = scaleMatrix(kIdentityMatrix, {fitted(part.boundsMin.x, part.boundsMax.x),
                                                               fitted(part.boundsMin.y, part.boundsMax.y),
                                                               fitted(part.boundsMin.z, part.boundsMax.z)});
            camera.view.t.z = 600;
            for (const s16 tilt : {-300, 300})
                for (s16 turn = 256; turn < 4096; turn += 512) {
                    models[0].transform = multiplyMatrix(makeRotationMatrixYxz({tilt, turn, 0}), sized);
                    drawn();
                    const std::vector<DepthPrimEntry> everyFace = list.entries;
                    // The box's middle, from its eight corners as every face drawn holds them.
                    std::vector<FloatVector> corners;
                    for (const DepthPrimEntry& face : everyFace)
                        for (size_t i = 0; i < face.vertexCount; ++i)
                            if (std::ranges::none_of(corners, [&](const FloatVector& c) {
                                    return c.x == face.positions[i].x && c.y == face.positions[i].y &&
                                           c.z == face.positions[i].z;
                                }))
                                corners.push_back(face.positions[i]);
                    ASSERT_EQ(corners.size(), 8u);
                    FloatVector box;
                    for (const FloatVector& corner : corners)
                        for (size_t axis = 0; axis < 3; ++axis)
                            box[axis] += corner[axis] / 8;
                    list.reset(frame);
                    drawWorldMapModels(models, scene, parts, tables, TerrainView(scene.terrain, programTables), camera,
                                       0, list);
                    for (const DepthPrimEntry& face : everyFace) {
                        const FloatVector middle = middleOf(face);
                        const FloatVector outward{middle.x - box.x, middle.y - box.y, middle.z - box.z};
                        const float towards =
                            -dot(outward, middle) / std::sqrt(dot(outward, outward) * dot(middle, middle));
                        if (std::abs(towards) < 0.05f)
                            continue;
                        const bool shown = std::ranges::any_of(list.entries, [&](const DepthPrimEntry& kept) {
                            const FloatVector at = middleOf(kept);
                            return std::abs(at.x - middle.x) + std::abs(at.y - middle.y) + std::abs(at.z - middle.z) <
                                   0.01f;
                        });
                        EXPECT_EQ(shown, towards > 0) << "scene entry " << sceneEntry << ", part " << mesh << ", tilt "
                                                      << tilt << ", turn " << turn;
                    }
                }
        }
    }
    // The island's places, the old stones, and the blocks of the lookout's, the fleet's and the sea-lights' scenes.
    EXPECT_GE(boxes, 30);
}

struct TreeFixture : testing::Test {
    WorldMapScene scene;
    DrawCamera camera = cameraAhead();
    RenderFrame frame;
    DepthPrimList list;
    TerrainVisibility window;

    TreeFixture()
    {
        scene.terrain = {std::vector<TerrainBlock>(256), 16, 16};
        window.blockX = window.blockZ = 8;
        list.reset(frame);
    }

    void plant(s32 block, s32 count, s16 x, s16 z)
    {
        BillboardEntry tree;
        storeAt<s16>(tree.bytes, 0, x);
        storeAt<s16>(tree.bytes, 4, z);
        scene.billboards[static_cast<size_t>(block)].assign(static_cast<size_t>(count), tree);
    }

    size_t trees() const { return static_cast<size_t>(std::ranges::count(list.entries, 6, &DepthPrimEntry::kind)); }
};

TEST_F(TreeFixture, TheConsolesDrawingStopsAtFiveHundredAndTwelveTrees)
{
    // The focus's block is 8, 8; the window of 5 starts two blocks before it.
    plant(8 * 16 + 8, 300, 16384, 16384);
    plant(8 * 16 + 9, 300, 16384, 16384);
    drawWorldMapTrees(scene, window, 0, camera, 0, false, list);
    EXPECT_EQ(trees(), 512u);
    EXPECT_EQ(list.records.back().key, 5u << 24 | (8 * 16 + 9) << 16 | 211);
    EXPECT_EQ(list.entries[0].clut, 0x7C0F);
    EXPECT_EQ(list.entries[0].texturePage, 30);
}

TEST_F(TreeFixture, TheBlocksOfAWorldLargerThanTheTreeListsHaveNoTrees)
{
    // 32 x 16 blocks, the camera in block 300 (12, 9): of its window only rows 7 and 8 name blocks below 256.
    scene.terrain = {std::vector<TerrainBlock>(512), 32, 16};
    camera.focusX = 12 << 23;
    camera.focusZ = 9 << 23;
    window.blockX = 12;
    window.blockZ = 9;
    plant(7 * 32 + 12, 4, 12 * 2048, 9 * 2048);
    drawWorldMapTrees(scene, window, 0, camera, 0, false, list);
    EXPECT_EQ(trees(), 4u);
}

TEST_F(TreeFixture, TheTreesDepthOrderFixSortsThemAmongThemselvesAndOffTheyStayInListOrder)
{
    // Block 8, 8 lists a tree 200 south of the focus (1,200 deep) before one 200 north of it (800 deep).
    plant(8 * 16 + 8, 2, 16384, 16384 - 200);
    storeAt<s16>(scene.billboards[8 * 16 + 8][1].bytes, 4, 16384 + 200);
    const struct {
        bool sortTrees;
        std::array<float, 2> depths;
    } cases[] = {{false, {1200.0f, 800.0f}}, {true, {800.0f, 1200.0f}}};
    for (const auto& c : cases) {
        list.reset(frame);
        drawWorldMapTrees(scene, window, 0, camera, 0, c.sortTrees, list);
        ASSERT_EQ(list.entries.size(), 2u) << c.sortTrees;
        EXPECT_EQ((std::array{list.entries[0].depth(), list.entries[1].depth()}), c.depths) << c.sortTrees;
    }
}

TEST_F(TreeFixture, ATreeHalfTheWorldEastIsTakenToTheWest)
{
    // The focus at x 0 of a world 32,768 wide: a tree at 16,384 is 16,384 to the west.
    camera.focusX = 0;
    plant(8 * 16 + 0, 1, 16384, 16384);
    camera.focusZ = 16384 << 12;
    window.side = 0;
    drawWorldMapTrees(scene, window, 0, camera, 1, false, list);
    ASSERT_EQ(list.records.size(), 1u);
    EXPECT_EQ(list.records[0].matrix.t.x, -16384);
}

TEST(WorldMapGroundMarks, AGearsMarkIsOneAndAHalfAMembersAndATurnedMarkLongerStill)
{
    WorldMapProgramTables programTables;
    const TerrainBlocks blocks{std::vector<TerrainBlock>(256), 16, 16};
    const TerrainView terrain(blocks, programTables);
    const DrawCamera camera = cameraAhead();
    RenderFrame frame;
    DepthPrimList list;
    list.reset(frame);
    // Three marks at the focus on flat ground: a member's, a gear's and a turned one (angle 0).
    const std::array<GroundMark, 3> marks{{{16384, 0, 16384}, {16384, 1, 16384}, {16384, 2, 16384}}};
    drawGroundMarks(marks, terrain, 0, camera, 0, list);
    ASSERT_EQ(list.entries.size(), 3u);
    ASSERT_EQ(list.records.size(), 3u);
    const auto corner = [&](size_t mark) {
        const FloatVector& p = list.entries[mark].positions[1];
        const LongVector& t = list.records[mark].matrix.t;
        return std::array<float, 2>{std::abs(p.x - static_cast<float>(t.x)), std::abs(p.z - static_cast<float>(t.z))};
    };
    // Corner 1 is (16, 0, 16); a gear's scale is 6,144 on every axis, a turned mark's 6,144 across, 18,432 along.
    EXPECT_EQ(corner(0), (std::array<float, 2>{16.0f, 16.0f}));
    EXPECT_EQ(corner(1), (std::array<float, 2>{24.0f, 24.0f}));
    EXPECT_EQ(corner(2), (std::array<float, 2>{24.0f, 72.0f}));
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(list.records[i].key, 4u << 24 | i | i << 2);
    const DepthPrimEntry& mark = list.entries[0];
    EXPECT_EQ(mark.kind, 5);
    EXPECT_EQ(mark.clut, 0x7F92);
    EXPECT_EQ(mark.texturePage, 30);
    EXPECT_EQ(mark.colours[3], (Rgb{0x40, 0x40, 0x48}));
    EXPECT_EQ(mark.u[3], 143);
    EXPECT_EQ(mark.v[3], 255);
}

TEST(WorldMapMinimap, TheMapTheVehiclesDotAndTheArrowInTheirKeys)
{
    WorldMapProgramTables programTables;
    WorldMapScene scene;
    WorldMapDrawingTables tables;
    GameState game;
    WorldMapState state{programTables, scene};
    state.gameState = &game;
    state.scene = &scene;
    const DrawCamera camera = cameraAhead();
    std::vector<ScreenQuad> quads;

    // The vehicle at 3,150, 3,410: 3,150 / 315 + 207 = 217 and 3,410 / 341 + 119 = 129.
    state.setGameWord(6188, 3150);
    state.setGameWord(6192, 3410);
    state.setGameWord(6958, 0x0100); // bit 24 of the dots mask at 6956
    // The party there too: the arrow's point 9 at its origin lands 160 + 3,150 / 315 + 48 across and
    // 108 + 3,410 / 341 - 108 + 120 down.
    state.viewFocus = {3150 << 12, 0, 3410 << 12, 0};
    tables.minimapShape[10] = {8, 0, 0};
    tables.minimapShape[11] = {0, 8, 0};
    drawMinimap(state, tables, camera, quads);
    ASSERT_EQ(quads.size(), 6u);
    const auto keys = quads | std::views::transform(&ScreenQuad::key);
    EXPECT_EQ(std::vector<u32>(keys.begin(), keys.end()), (std::vector<u32>{1, 40, 67, 66, 65, 64}));
    EXPECT_EQ(quads[0].vertices[0].x, 208.0f);
    EXPECT_EQ(quads[0].vertices[3].x, 311.0f);
    EXPECT_EQ(quads[0].vertices[3].y, 215.0f);
    EXPECT_EQ(quads[0].vertices[3].v, 255.0f);
    EXPECT_EQ(quads[1].vertices[0].x, 217.0f);
    EXPECT_EQ(quads[1].vertices[0].y, 129.0f);
    EXPECT_EQ(quads[1].vertices[3].x, 219.0f);
    EXPECT_EQ(quads[1].vertices[0].colour, (Rgb{128, 128, 16}));
    EXPECT_EQ(quads[2].vertexCount, 3);
    EXPECT_EQ(quads[2].vertices[0].x, 218.0f);
    EXPECT_EQ(quads[2].vertices[0].y, 130.0f);
    EXPECT_EQ(quads[2].vertices[0].colour, (Rgb{255, 64, 64}));
    EXPECT_EQ(quads[2].vertices[1].colour, (Rgb{0, 0, 0}));

    // Away, the vehicle has no dot.
    state.vehicleAway = 1;
    drawMinimap(state, tables, camera, quads);
    EXPECT_EQ(quads.size(), 5u);
}

TEST(WorldMapTerrainDrawing, ABlockWhollyBehindAPlaneIsCulledAndOnePartlyBehindIsTestedByQuadrant)
{
    // One plane: what lies behind the camera's view is outside. The camera stands on a block's corner.
    WorldMapDrawingTables tables;
    tables.viewPlanes[0] = {0, 0, 1};
    const TerrainBlocks terrain{std::vector<TerrainBlock>(256), 16, 16};
    DrawCamera camera = cameraAhead();
    camera.view.t = {};
    RenderFrame frame;
    DepthPrimList list;
    list.reset(frame);
    std::vector<s32> visibility;
    drawWorldMapTerrain(terrain, tables, camera, 0, list, &visibility);
    // Rows 0 and 1 lie ahead; row 2 starts at the camera, so only its far side is behind; rows 3 and 4 are behind.
    std::vector<s32> expected(10, 1);
    expected.insert(expected.end(), 5, 0);
    expected.insert(expected.end(), 10, -1);
    EXPECT_EQ(visibility, expected);
    ASSERT_FALSE(list.records.empty());
    EXPECT_EQ(list.records[0].key, 0u);
    EXPECT_EQ(list.records[0].matrix, camera.view);
}

struct DriftFixture : testing::Test {
    WorldMapDrawingTables tables;
    DrawCamera camera = cameraAhead();
    std::array<DriftObject, 1> puff{};
    RenderFrame frame;
    DepthPrimList list;

    DriftFixture()
    {
        const std::array<ShortVector, 4> square{{{-64, 0, 64}, {64, 0, 64}, {-64, 0, -64}, {64, 0, -64}}};
        for (size_t i = 0; i < tables.driftShapes.size(); ++i)
            tables.driftShapes[i] = square[i % 4];
        for (size_t i = 0; i < tables.driftShapePairs.size(); ++i)
            tables.driftShapePairs[i] = square[i % 4];
        tables.driftShapes[0] = {-192, 0, 192};
        tables.driftTexels = {0x0000, 0x0040, 0x0080, 0, 0x4000, 0x4040, 0x4080, 0};
        puff[0].x = camera.focusX & 0x1FFFFFF;
        puff[0].z = camera.focusZ & 0x1FFFFFF;
    }

    size_t quadsAt(s32 depth)
    {
        camera.view.t.z = depth;
        list.reset(frame);
        drawDriftObjects(puff, tables, camera, 1, list);
        return list.entries.size();
    }
};

TEST_F(DriftFixture, APuffsDetailFollowsItsDepthAndTheFarLayersStopAtTheFog)
{
    // Near: three layers of 4 x 4 cells; middle: three of four quads; far: three single quads, the last layers
    // left out once one lies deeper than 2,816 and all of them past 3,328.
    for (const auto& [depth, quads] : {std::pair{1024, 48u}, {1025, 12u}, {1409, 3u}, {3000, 1u}, {3400, 0u}})
        EXPECT_EQ(quadsAt(depth), quads) << depth;
    quadsAt(1409);
    const DepthPrimEntry& far = list.entries[1];
    EXPECT_EQ(far.u[1], 0x40 | 63);
    EXPECT_EQ(far.v[2], 63);
    EXPECT_EQ(far.texturePage, 0x3F);
    EXPECT_EQ(far.clut, 0x7F93);
    EXPECT_EQ(list.records[0].key, 7u << 24);
}

/// The sample's puffs are one cloud at every distance: drawn far, middle or near, a layer's corners stand in the same
/// places, with the same texels, as the near drawing's grid of cells puts them.
TEST_F(DriftFixture, TheSamplesPuffsAreTheSameCloudFarMiddleAndNear)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    const WorldMapDrawingTables drawn =
        sample::require(readWorldMapDrawingTables(disc.image, disc.index, DiscRelease::UsaDisc1));
    tables.driftShapes = drawn.driftShapes;
    tables.driftShapePairs = drawn.driftShapePairs;
    tables.driftTexels = drawn.driftTexels;
    // The first layer's four corner texels, and where each is drawn less the depth of the puff.
    const auto corners = [&](s32 depth) {
        quadsAt(depth);
        std::map<std::pair<u8, u8>, std::array<float, 3>> places;
        for (const DepthPrimEntry& quad : list.entries)
            for (size_t i = 0; i < 4; ++i)
                if ((quad.u[i] == 0 || quad.u[i] == 63) && (quad.v[i] == 0 || quad.v[i] == 63))
                    places[{quad.u[i], quad.v[i]}] = {quad.positions[i].x, quad.positions[i].y,
                                                      quad.positions[i].z - static_cast<float>(depth)};
        return places;
    };
    const auto nearPlaces = corners(1000);
    ASSERT_EQ(nearPlaces.size(), 4u);
    for (const s32 depth : {1025, 1409}) {
        const auto places = corners(depth);
        ASSERT_EQ(places.size(), 4u) << depth;
        for (const auto& [texel, place] : nearPlaces)
            for (size_t axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(places.at(texel)[axis], place[axis], 0.5)
                    << depth << " texel " << int{texel.first} << ", " << int{texel.second} << " axis " << axis;
    }
}

TEST(WorldMapParticleDrawing, ALiveParticleFacesTheScreenUntilItLiesPastTheFog)
{
    WorldMapDrawingTables tables;
    tables.particleShapes[4] = {-8, -8, 0};
    tables.particleShapes[5] = {8, -8, 0};
    tables.particleShapes[6] = {-8, 8, 0};
    tables.particleShapes[7] = {8, 8, 0};
    tables.particleShapeRecords[1] = {30, 0x2010, 0x2F1F, 0};
    WorldMapProgramTables programTables;
    const TerrainBlocks blocks{std::vector<TerrainBlock>(256), 16, 16};
    const TerrainView terrain(blocks, programTables);
    DrawCamera camera = cameraAhead();
    camera.frameNumber = 5;
    WorldMapEmitters emitters;
    Particle& particle = emitters.particles[3];
    particle = {.life = 7, .shape = 1, .position = {camera.focusX, 0, camera.focusZ}, .size = {4096, 4096}};
    particle.colour = 0x204060;
    RenderFrame frame;
    DepthPrimList list;
    list.reset(frame);
    drawParticles(emitters, tables, terrain, camera, 0, list);
    ASSERT_EQ(list.entries.size(), 1u);
    const DepthPrimEntry& quad = list.entries[0];
    EXPECT_EQ(quad.kind, 8);
    EXPECT_EQ(quad.clut, 32720);
    EXPECT_EQ(quad.key, 1000 >> 4);
    EXPECT_EQ(quad.u[3], 0x1F);
    EXPECT_EQ(quad.v[3], 0x2F);
    EXPECT_EQ(quad.colours[2], (Rgb{0x60, 0x40, 0x20}));
    EXPECT_EQ(list.records[0].key, 6u << 24 | 3u << 16 | 12u);

    camera.view.t.z = 3072;
    list.reset(frame);
    drawParticles(emitters, tables, terrain, camera, 0, list);
    EXPECT_TRUE(list.entries.empty());
}

struct TerrainCellFixture : testing::Test {
    // One cell word on the camera's block: page selector 4, the second palette group, mirrored in u, split from
    // top-left to bottom-right, tile column 2 and row 3. Only quadrant 0 of that block is left open.
    static constexpr u32 kWord = 0x400 | 0x800 | 0x2000 | 0x8000 | 2u << 16 | 3u << 20;
    WorldMapDrawingTables tables;
    TerrainBlocks terrain{std::vector<TerrainBlock>(256), 16, 16};
    DrawCamera camera = cameraAhead();
    RenderFrame frame;
    DepthPrimList list;

    TerrainCellFixture()
    {
        for (u64& mask : tables.cullingMasks[0])
            mask = ~u64{0};
        tables.cullingMasks[0][12] = 0xFFFF'FFFF'FFFF'0000;
        terrain.blocks[8 + 8 * 16].vertices[0][0] = kWord;
    }

    void draw(s32 depth)
    {
        camera.view.t = {0, 0, depth};
        list.reset(frame);
        drawWorldMapTerrain(terrain, tables, camera, 1, list, nullptr);
    }

    /// Looking straight down: view x = x, view y = -z, depth = 1,100 - height.
    void lookStraightDown()
    {
        camera.view = Matrix{};
        camera.view.m[0][0] = 4096;
        camera.view.m[1][2] = -4096;
        camera.view.m[2][1] = -4096;
        camera.view.t = {0, 0, 1100};
    }
};

TEST_F(TerrainCellFixture, TheCamerasQuarterOfItsBlockChoosesTheCullingTableSet)
{
    // Set 2 (z at 1,024 or more) + (x at 1,024 or more), from the camera's place inside its block; only the chosen
    // set leaves the camera's block open, so only it draws anything.
    struct Case {
        s32 x, z, set;
    };
    for (const Case& c :
         {Case{1023, 1023, 0}, {1024, 1023, 1}, {1023, 1024, 2}, {1024, 1024, 3}, {0, 2047, 2}, {2047, 0, 1}}) {
        camera.focusX = (16384 + c.x) << 12;
        camera.focusZ = (16384 + c.z) << 12;
        for (s32 set = 0; set < 4; ++set) {
            for (s32 each = 0; each < 4; ++each)
                for (u64& mask : tables.cullingMasks[each])
                    mask = ~u64{0};
            tables.cullingMasks[set][12] = 0xFFFF'FFFF'FFFF'0000;
            draw(2000);
            EXPECT_EQ(!list.entries.empty(), set == c.set) << c.x << ", " << c.z << ": set " << set;
        }
    }
}

TEST_F(TerrainCellFixture, TrianglesAtTheFarLimitAreLeftOut)
{
    // The quadrant's vertices lie at view depth d - 128 k; a cell's nearest row is its deepest point.
    for (const auto& [depth, triangles] : {std::pair{3840, 112u}, {3839, 128u}}) {
        draw(depth);
        EXPECT_EQ(list.entries.size(), triangles) << depth;
    }
}

TEST_F(TerrainCellFixture, ACellsWordGivesItsTrianglesCornersTexelsPageAndPalette)
{
    draw(2000);
    ASSERT_GE(list.entries.size(), 2u);
    const DepthPrimEntry& first = list.entries[0];
    // Split top-left to bottom-right: vertices 0, 10, 9, then 1, 10, 0; mirrored in u: left is u 47, right u 32.
    EXPECT_EQ(first.positions[1], (FloatVector{128, 0, 2000 - 128}));
    EXPECT_EQ(first.u, (std::array<u8, 4>{47, 32, 47, 0}));
    EXPECT_EQ(first.v, (std::array<u8, 4>{48, 63, 63, 0}));
    EXPECT_EQ(first.texelBounds, (TexelBounds{32, 48, 47, 63}));
    EXPECT_EQ(first.texturePage, 0x96);
    EXPECT_EQ(first.clut, 0x6C00 + 0x800); // nearer than the fog
    EXPECT_EQ(first.key, 2000 >> 4);
    EXPECT_EQ(first.vertexCount, 3);
    EXPECT_EQ(first.kind, 0);
    const DepthPrimEntry& second = list.entries[1];
    EXPECT_EQ(second.positions[0], (FloatVector{128, 0, 2000}));
    EXPECT_EQ(second.u, (std::array<u8, 4>{32, 32, 47, 0}));
    EXPECT_EQ(second.v, (std::array<u8, 4>{48, 63, 48, 0}));

    // Past the fog's far end the third vertex's depth cue is full: the last fog row.
    draw(3839);
    ASSERT_GE(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[1].clut, 0x6C00 + 0x800 + 31 * 64);
}

TEST_F(TerrainCellFixture, AWaveVertexRisesAndFallsByTheProductOfItsColumnsAndRowsSines)
{
    // y += rsin(frameClock + 512 j) x rsin(waveBase + 512 k) >> 19, with frameClock 0 and waveBase 1024: a quarter
    // and three quarters of a turn give 4096 and -4096, so +-32; a height of 2 adds 16.
    constexpr u32 kWave = 1u << 12;
    std::array<u32, 81>& vertices = terrain.blocks[8 + 8 * 16].vertices[0];
    vertices[2] = kWave;         // j 2, k 0: 4096 x 4096
    vertices[6] = kWave | 2;     // j 6, k 0: -4096 x 4096, and 16 up
    vertices[9 * 4 + 2] = kWave; // j 2, k 4: 4096 x -4096
    vertices[9 * 1 + 0] = kWave; // j 0: no wave
    // Between the peaks: an eighth of a turn on both gives 2896 x 2896 >> 19 = 15; five eighths on the column
    // gives -2896 x 2896, which the shift takes down to -16.
    vertices[9 * 1 + 1] = kWave;
    vertices[9 * 1 + 5] = kWave;
    draw(2000);
    const auto heightAt = [&](float x, float z) -> std::optional<float> {
        for (const DepthPrimEntry& entry : list.entries)
            for (s32 k = 0; k < entry.vertexCount; ++k)
                if (entry.positions[k].x == x && entry.positions[k].z == z)
                    return entry.positions[k].y;
        return std::nullopt;
    };
    EXPECT_EQ(heightAt(256, 2000), 32.0f);
    EXPECT_EQ(heightAt(768, 2000), 16.0f - 32.0f);
    EXPECT_EQ(heightAt(256, 2000 - 512), -32.0f);
    EXPECT_EQ(heightAt(0, 2000 - 128), 0.0f);
    EXPECT_EQ(heightAt(128, 2000 - 128), 15.0f);
    EXPECT_EQ(heightAt(640, 2000 - 128), -16.0f);
}

TEST_F(TerrainCellFixture, InTheConsolesDrawingACellWhoseFirstTriangleDoesNotProjectIsLeftOutWhole)
{
    // Vertex 0 raised by 1,016 lies 84 deep, where the projection overflows; the cell's second triangle (1, 10, 9)
    // stays on screen and facing.
    lookStraightDown();
    u32& corner = terrain.blocks[8 + 8 * 16].vertices[0][0];
    const auto triangles = [&](u32 word) {
        corner = word;
        list.reset(frame);
        drawWorldMapTerrain(terrain, tables, camera, 0, list, nullptr);
        return list.entries.size();
    };
    const size_t flat = triangles(0), raised = triangles(127);
    EXPECT_GE(flat, 2u);
    EXPECT_EQ(raised, flat - 2);
}

// The wide drawing, which tests no triangle against the screen, leaves its ground out of the renderer's sorting by
// depth; the console's drawing leaves it in.
TEST_F(TerrainCellFixture, OnlyTheWideDrawingLeavesTheGroundOutOfTheSortingByDepth)
{
    lookStraightDown();
    for (const WorldMapDrawMode mode : {0, 1}) {
        list.reset(frame);
        drawWorldMapTerrain(terrain, tables, camera, mode, list, nullptr);
        ASSERT_FALSE(list.entries.empty()) << "mode " << int{mode};
        for (const DepthPrimEntry& triangle : list.entries)
            ASSERT_EQ(triangle.unsorted, mode != 0) << "mode " << int{mode};
    }
}

} // namespace
} // namespace corvath
