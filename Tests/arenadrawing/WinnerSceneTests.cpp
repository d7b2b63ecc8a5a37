#include "Formats/ArctangentMaker.h"
#include "arena/data/SkirrowData.h"
#include "arena/drawing/SkirrowFrameRecord.h"
#include "arena/drawing/SkirrowRenderer.h"
#include "arena/drawing/SkirrowWinnerScene.h"
#include "arena/state/SkirrowArena.h"
#include "kernel/geometry/FloatMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvath {
namespace {

constexpr u8 kPlainTriangle = kPolygonUnlit;

/// Side 1 shown, its one triangle `x` units right of the gear, seen from 1,000 units in front.
struct WinnerScene : testing::Test {
    WinnerScene()
    {
        data.heightfield.cells.assign(kSkirrowCells, 0);
        arena.camera.position = {0, 0, -1000};
        arena.camera.target = {0, 0, 0};
        arena.camera.projection = 1024;
        arena.winnerView.side = 1;
        arena.winnerView.offsets = {0, 0, 0, 1000};
        arena.frameCounter = 42;
    }

    void giveTriangle(std::array<ShortVector, 3> corners)
    {
        MdlPart part;
        part.vertices = {corners.begin(), corners.end()};
        part.primitives = {{.kind = kPlainTriangle, .red = 9, .indices = {0, 1, 2, 0}}};
        SkirrowGearModel& model = arena.gears[1].model;
        model.parts = {part};
        model.joints = {{.part = 0}};
        renderer.gearDraws[1] = {{.colours = *lightMdlPart(part, true, GteContext{}), .textureWords = {0}}};
    }

    /// Where the page's view shows the floor point.
    void expectOnFloorAt(const DepthPrimEntry& entry, size_t corner, const FloatVector& floor) const
    {
        const FloatVector expected = toFloatMatrix(record.scene.camera).apply(floor);
        EXPECT_NEAR(entry.positions[corner].x, expected.x, 1) << corner;
        EXPECT_NEAR(entry.positions[corner].y, expected.y, 1) << corner;
        EXPECT_NEAR(entry.positions[corner].z, expected.z, 1) << corner;
    }

    s64 count(u8 kind) const { return std::ranges::count(record.scene.entries, kind, &DepthPrimEntry::kind); }

    SkirrowData data;
    u32 seed = 1;
    SkirrowArena arena{data, seed};
    ArctangentTable arctangents = sample::makeArctangentTable();
    SkirrowRenderer renderer{data.drawingTables, data.pictures, data.heightfield, arctangents};
    SkirrowFrameRecord record;
};

TEST_F(WinnerScene, ThePageIs640WideOnBlackAndDrawsItsGearAcrossThatWidth)
{
    // 250 units at depth 1,000 land at about 494 of the page's 640 pixels: past 320, which a bout would cull.
    giveTriangle({{{250, -100, 0}, {300, -100, 0}, {250, 0, 0}}});
    // The page's words, "WINNER" and the rest, are the frame's glyphs, last first.
    arena.screenList = {SkirrowGlyph{.left = 10}, SkirrowGlyph{.left = 30}};
    drawMatchWinnerScene(renderer, arena, record);
    ASSERT_EQ(record.screen.primitives.size(), 2u);
    EXPECT_EQ(record.screen.primitives[0].command, 0x2C);
    EXPECT_EQ(record.screen.primitives[0].vertices[0].x, 30);
    EXPECT_EQ(record.width, 640);
    EXPECT_EQ((std::array{record.offsetX, record.offsetY}), (std::array{320, 109}));
    EXPECT_EQ(record.backdrop, (Rgb{0, 0, 0}));
    EXPECT_EQ(record.frameNumber, 42u);
    EXPECT_EQ(record.scene.projection, 1024);
    ASSERT_EQ(count(9), 1);
    const auto gear = std::ranges::find(record.scene.entries, u8{9}, &DepthPrimEntry::kind);
    EXPECT_GT(gear->extraA[0], 480);
    EXPECT_LT(gear->extraA[0], 510);
}

TEST_F(WinnerScene, TheShadowFallsAwayFromTheLightAndAVertexLevelWithItKeepsItsPlace)
{
    // Looking down on the floor from the front.
    arena.camera.position = {0, -1000, -1000};
    // The light lies up and back at about (-26752, -26752, -53504): a point 100 above the floor falls about 100
    // along x and 200 along z from below it.
    giveTriangle({{{0, -100, 0}, {0, -100, 300}, {300, -100, 0}}});
    drawMatchWinnerScene(renderer, arena, record);
    const auto shadow = std::ranges::find(record.scene.entries, kSkirrowCastShadowEntry, &DepthPrimEntry::kind);
    ASSERT_NE(shadow, record.scene.entries.end());
    EXPECT_EQ(shadow->key, 4097);
    EXPECT_EQ(shadow->vertexCount, 3);
    EXPECT_EQ(shadow->colours[2], (Rgb{48, 48, 64}));
    expectOnFloorAt(*shadow, 0, {100, 0, 200});

    const s16 level = static_cast<s16>(normalizeVector({-8, -8, -16}).y * 16);
    giveTriangle({{{0, level, 0}, {0, level, 300}, {300, level, 0}}});
    drawMatchWinnerScene(renderer, arena, record);
    const auto kept = std::ranges::find(record.scene.entries, kSkirrowCastShadowEntry, &DepthPrimEntry::kind);
    ASSERT_NE(kept, record.scene.entries.end());
    expectOnFloorAt(*kept, 1, {0, 0, 300});
    expectOnFloorAt(*kept, 2, {300, 0, 0});
}

} // namespace
} // namespace corvath
