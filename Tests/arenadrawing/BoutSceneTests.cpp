#include "Formats/ArctangentMaker.h"
#include "Support/ArenaRig.h"
#include "arena/data/SkirrowData.h"
#include "arena/drawing/SkirrowBoutScene.h"
#include "arena/drawing/SkirrowFrameRecord.h"
#include "arena/drawing/SkirrowRenderer.h"
#include "arena/state/SkirrowArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

struct BoutScene : testing::Test {
    BoutScene()
    {
        data.heightfield.cells.assign(kSkirrowCells, 0);
        data.drawingTables.firstFloorCells.fill(0);
        data.drawingTables.lastFloorCells.fill(127);
        for (u8 set = 0; set < 3; ++set)
            data.drawingTables.colourSets[set].colours[2] = {static_cast<u8>(10 + set), 20, 30};
        // No shadows unless a test asks for them: ground of kind 1 under both gears.
        for (SkirrowGear& gear : arena.gears)
            gear.status = Flags<SkirrowGearStatus>::fromBits(1u << kSkirrowGroundKindShift);
        arena.gears[1].status.set(SkirrowGearStatus::Side);
    }

    /// Looking almost straight down from 6,000 units above the ground at (x, z).
    void lookDownAt(s32 x, s32 z)
    {
        arena.camera.position = {x, -6000, z};
        arena.camera.target = {x, 0, z + 200};
    }

    s64 count(u8 kind, u8 vertices) const
    {
        return std::ranges::count_if(record.scene.entries, [&](const DepthPrimEntry& entry) {
            return entry.kind == kind && entry.vertexCount == vertices;
        });
    }

    SkirrowData data;
    u32 seed = 1;
    SkirrowArena arena{data, seed};
    ArctangentTable arctangents = sample::makeArctangentTable();
    SkirrowRenderer renderer{data.drawingTables, data.pictures, data.heightfield, arctangents};
    SkirrowFrameRecord record;
};

TEST_F(BoutScene, InRangeTheFloorIsASquareOf51CellsRoundTheCameraAndRow127IsNeverDrawn)
{
    renderer.inRangeCulling = 1;
    lookDownAt(16256, 16256);
    drawSkirrowBoutScene(renderer, arena, record);
    EXPECT_EQ(count(kSkirrowSceneEntry, 3), 51 * 51 * 2);
    EXPECT_EQ(count(kSkirrowSkyEntry, 4), 1);

    // From row 126 the square would run to row 151; rows 101 to 126 are drawn.
    lookDownAt(16256, 126 * 256 + 128);
    drawSkirrowBoutScene(renderer, arena, record);
    EXPECT_EQ(count(kSkirrowSceneEntry, 3), 26 * 51 * 2);

    // The tables clip each row.
    data.drawingTables.firstFloorCells.fill(60);
    data.drawingTables.lastFloorCells.fill(61);
    drawSkirrowBoutScene(renderer, arena, record);
    EXPECT_EQ(count(kSkirrowSceneEntry, 3), 26 * 2 * 2);
}

TEST_F(BoutScene, UnderTheOriginalCullingTheFloorIsTheConeTheCameraLooksAlong)
{
    // From cell (64, 64) looking along +z the cone's corners are (55, 58), (44, 77), (50, 83), (59, 87), (68, 87),
    // (77, 83), (83, 77) and (72, 58); its edges stepped row by row span 806 cells (worked out by hand, and the
    // same with every sine one unit off).
    lookDownAt(16384, 16384);
    drawSkirrowBoutScene(renderer, arena, record);
    EXPECT_EQ(count(kSkirrowSceneEntry, 3), 806 * 2);
}

TEST_F(BoutScene, TheStageByteChoosesTheColourSetUpToTheThird)
{
    lookDownAt(16256, 16256);
    arena.bout.stageVariant = 5;
    arena.frameCounter = 77;
    drawSkirrowBoutScene(renderer, arena, record);
    EXPECT_EQ(record.backdrop, (Rgb{12, 20, 30}));
    EXPECT_EQ(record.backdropFlag, 0);
    EXPECT_EQ(record.frameNumber, 77u);
    EXPECT_EQ(record.width, 320);
    EXPECT_EQ((std::array{record.offsetX, record.offsetY}), (std::array{160, 109}));
    EXPECT_EQ((std::array{record.originX, record.originZ}), (std::array{16256, -16456}));
    EXPECT_TRUE(record.threeD);
    EXPECT_EQ(record.scene.projection, 192);

    drawSkirrowDemonstrationScene(renderer, arena, record);
    EXPECT_EQ(record.backdrop, (Rgb{0, 0, 0}));
    EXPECT_EQ(record.backdropFlag, 1);
    EXPECT_TRUE(record.scene.entries.empty());
}

TEST_F(BoutScene, AGearRisingTooHighCastsNoShadowAndJustBelowItCastsOneOfHalfSizeOne)
{
    arena.camera.position = {16256, -600, 15256};
    arena.camera.target = {16256, 0, 16256};
    SkirrowGear& gear = arena.gears[0];
    gear.status.clear(SkirrowGearStatus::GroundKind);
    gear.centrePoint = {16256, 0, 16256};
    gear.bodyPoint = {16256, -4608, 16256};
    drawSkirrowBoutScene(renderer, arena, record);
    EXPECT_EQ(count(kSkirrowShadowEntry, 4), 0);

    gear.bodyPoint.y = -4607;
    drawSkirrowBoutScene(renderer, arena, record);
    ASSERT_EQ(count(kSkirrowShadowEntry, 4), 1);
    const auto shadow = std::ranges::find(record.scene.entries, kSkirrowShadowEntry, &DepthPrimEntry::kind);
    // Corners 0 and 2 lie 2 units apart across the view, which the screen scale narrows to 2 x 2790 / 4096.
    EXPECT_NEAR(shadow->positions[2].x - shadow->positions[0].x, 2 * 2790 / 4096.0, 0.05);
    EXPECT_TRUE(shadow->semiTransparent);
}

TEST_F(BoutScene, TheRingWallFacesTheCameraInBandsOfTheSidewaysRampPicture)
{
    // Near the ring's edge at angle 0, looking out at the wall.
    arena.camera.position = {kSkirrowRingCentre, -600, kSkirrowRingCentre + 15000};
    arena.camera.target = {kSkirrowRingCentre, -600, kSkirrowRingCentre + 15500};
    data.pictures.words.rampV = 64;
    data.pictures.words.rampPage = 0x8A;
    const auto wall = [&] {
        drawSkirrowBoutScene(renderer, arena, record);
        std::vector<DepthPrimEntry> quads;
        for (const DepthPrimEntry& entry : record.scene.entries)
            if (entry.kind == kSkirrowSceneEntry && entry.vertexCount == 4)
                quads.push_back(entry);
        return quads;
    };
    const std::vector<DepthPrimEntry> original = wall();
    // 32 segments of two bands at most, from 256 units of arc either side of the camera's own angle.
    ASSERT_FALSE(original.empty());
    EXPECT_LE(original.size(), 64u);
    EXPECT_EQ(original.size() % 2, 0u);
    // Within a segment's depth the band added last, the upper, comes out first.
    const DepthPrimEntry &upper = original[0], &lower = original[1];
    EXPECT_EQ(lower.texturePage, 0x8A);
    EXPECT_EQ((std::array{lower.u[0], lower.v[0], lower.u[1], lower.v[1], lower.u[2], lower.u[3]}),
              (std::array<u8, 6>{127, 127, 127, 64, 63, 63}));
    EXPECT_EQ((std::array{upper.u[0], upper.v[0], upper.u[2], upper.v[3]}), (std::array<u8, 4>{63, 127, 0, 64}));

    renderer.inRangeCulling = 1;
    EXPECT_GE(wall().size(), original.size());
}

TEST(SampleBoutScene, DrawsTheSkyTheGearsTheirShadowsTheWallAndTheFloor)
{
    test::ArenaRig rig;
    for (const u8 culling : {0, 1}) {
        rig.renderer.inRangeCulling = culling;
        SkirrowFrameRecord record;
        drawSkirrowBoutScene(rig.renderer, rig.arena, record);
        const auto count = [&](u8 kind) {
            return std::ranges::count(record.scene.entries, kind, &DepthPrimEntry::kind);
        };
        EXPECT_EQ(count(kSkirrowSkyEntry), 1) << int{culling};
        EXPECT_GT(count(9), 40) << int{culling};
        EXPECT_EQ(count(kSkirrowShadowEntry), 2) << int{culling};
        EXPECT_GT(count(kSkirrowSceneEntry), 500) << int{culling};
        for (const DepthPrimEntry& entry : record.scene.entries)
            for (size_t k = 0; k < entry.vertexCount; ++k)
                ASSERT_TRUE(std::isfinite(entry.positions[k].x) && std::isfinite(entry.positions[k].z));
        // The sky's record first, then each gear's joints, side 0's and side 1's.
        EXPECT_EQ(record.scene.records.front().kind(), static_cast<RecordKind>(kSkirrowSkyRecord));
        for (const u32 side : {0u, 1u})
            EXPECT_TRUE(std::ranges::any_of(record.scene.records, [&](const RenderRecord& r) {
                return r.key >> 16 == (3u << 8 | side);
            })) << side;
        EXPECT_FALSE(record.screen.primitives.empty());
    }
}

} // namespace
} // namespace corvath
