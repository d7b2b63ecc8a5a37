/*
 * Checks how terrain blocks are read from a file and how TerrainView answers heights, normals,
 * ground kinds, regions and wrapping from them. Positions have 12 fractional bits; a block is 2048
 * units wide and a cell 128, so block edges lie at multiples of 1 << 23. A vertex word carries a
 * signed height in its low byte, in steps of eight units, and a region in its top six bits.
 * Reading outside the blocks leaves a fault on the view until it is cleared.
 */
#include "Formats/WorldMapWriter.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/terrain/TerrainView.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

constexpr s32 kUnit = 1 << 12;

/// Four blocks at height `height`; block 3's first cell word names kind 2 on the line's side, kind 5 off it.
TerrainBlocks flatBlocks(s32 width, s32 height, s8 level)
{
    // Width and height count blocks along x and z; the ground's own height is level, so level 3 is
    // 24 units.
    TerrainBlocks terrain{std::vector<TerrainBlock>(width * height), width, height};
    for (TerrainBlock& block : terrain.blocks)
        for (auto& quadrant : block.vertices)
            quadrant.fill(static_cast<u8>(level));
    return terrain;
}

// The view is built from terrain and tables, so both must be declared before it. Tests edit them
// afterwards and the view answers from the edited data.
struct TerrainFixture : testing::Test {
    WorldMapProgramTables tables;
    TerrainBlocks terrain = flatBlocks(16, 16, 3);
    TerrainView view{terrain, tables};

    TerrainFixture()
    {
        tables.cellSplit = {1, -1, 1, 1};
        // Slope line 1: x at the cell's middle, its positive side towards +x.
        tables.groundSlopes[1] = {4096, 0, 32768, 0};
        tables.passability[2][6] = 1;
    }
};

TEST_F(TerrainFixture, TheFileHoldsEveryBlockAndMayCutTheLast)
{
    const Bytes whole = sample::writeTerrainFile(flatBlocks(2, 3, 1));
    const Bytes cut = sample::writeTerrainFile(flatBlocks(2, 3, 1), true);
    EXPECT_EQ(cut.size(), 6u * 2048 - 240);
    EXPECT_OK(readTerrainBlocks(whole, 2, 3));
    const Result<TerrainBlocks> read = readTerrainBlocks(cut, 2, 3);
    ASSERT_OK(read);
    EXPECT_EQ(read->blocks.size(), 6u);
    // Index 80 is the last vertex of the last 9 x 9 quadrant, so the 240 bytes cut off hold no
    // heights. One byte less is refused.
    EXPECT_EQ(TerrainBlock::height(read->blocks[5].vertices[3][80]), 1);
    EXPECT_EQ(readTerrainBlocks(ByteSpan(cut).first(cut.size() - 1), 2, 3).error(),
              "the world map's terrain file is too short for its blocks");
    EXPECT_EQ(readTerrainBlocks(whole, 0, 3).error(), "a world map's terrain needs at least one block");
    EXPECT_EQ(readTerrainBlocks({}, 2, -1).error(), "a world map's terrain needs at least one block");
}

TEST_F(TerrainFixture, PositionsAndDifferencesWrapRoundTheWorld)
{
    const s32 w = 16 << 23;
    const std::pair<s32, s32> positions[]{{w, 0}, {-1, w - 1}, {2 * w - 1, w - 1}, {5, 5}};
    for (const auto& [x, wrapped] : positions) {
        s32 px = x, pz = x;
        view.wrapPosition(px, pz);
        EXPECT_EQ(px, wrapped) << x;
        EXPECT_EQ(pz, wrapped) << x;
    }
    // A difference of exactly half the world, 1 << 26, is kept; one step more becomes the short
    // way round with the opposite sign.
    const std::pair<s32, s32> deltas[]{
        {1 << 26, 1 << 26}, {(1 << 26) + 1, (1 << 26) + 1 - w}, {-(1 << 26) - 1, w - (1 << 26) - 1}};
    for (const auto& [d, wrapped] : deltas) {
        s32 dx = d, dz = 0;
        view.wrapDelta(dx, dz);
        EXPECT_EQ(dx, wrapped) << d;
    }
    s32 ux = 16385, uz = -16384;
    view.wrapDeltaUnits(ux, uz);
    EXPECT_EQ(ux, 16385 - (16 << 11));
    EXPECT_EQ(uz, -16384);
}

TEST_F(TerrainFixture, AFlatCellIsFlatEverywhere)
{
    for (const s32 x : {0, 77 * kUnit + 5, 1023 * kUnit, 2047 * kUnit + 4095})
        for (const s32 z : {0, 129 * kUnit, 2000 * kUnit}) {
            // Three steps of eight units are 24 x 4096, or 3 << 15. The normal has length 4096 and
            // points up, which is negative y.
            EXPECT_EQ(view.heightAt(x, z), 3 << 15);
            EXPECT_EQ(view.normalAt(x, z), (LongVector{0, -4096, 0}));
        }
    EXPECT_FALSE(view.faulted());
}

TEST_F(TerrainFixture, ASlopeRisesTowardsItsHigherCorner)
{
    // The cell at (0, 0) of block 0 rises by 8 units along x on its far edge.
    terrain.blocks[0].vertices[0][1] = 1;
    // Vertices run in rows of nine, so 0 and 9 are the cell's corners at its near x edge and 1 and
    // 10 those at its far edge.
    terrain.blocks[0].vertices[0][10] = 1;
    terrain.blocks[0].vertices[0][0] = 0;
    terrain.blocks[0].vertices[0][9] = 0;
    const s32 start = view.heightAt(0, 64 * kUnit);
    const s32 middle = view.heightAt(64 * kUnit, 64 * kUnit);
    const s32 end = view.heightAt(127 * kUnit, 64 * kUnit);
    EXPECT_NEAR(start, 0, 1 << 12);
    EXPECT_NEAR(middle, 4 << 12, 1 << 12);
    EXPECT_NEAR(end, 8 << 12, 1 << 12);
    EXPECT_LT(start, middle);
    EXPECT_LT(middle, end);
}

TEST_F(TerrainFixture, ANegativeBlockFaultsOnlyWhenTheDivisionMakesIt)
{
    // Integer division rounds towards zero, so anything less than a whole block below 0 still
    // falls in block 0. -8 << 20 is exactly one block and gives -1.
    view.heightAt(-1, 0);
    view.heightAt(-7 << 20, 5);
    EXPECT_FALSE(view.faulted());
    EXPECT_OK(view.fault());
    view.heightAt(-8 << 20, 0);
    EXPECT_EQ(view.fault().error(), "the world map read terrain outside its blocks");
    // Cleared so that the next fault can come only from cellWord, which asks for block row 16 when
    // the last is 15.
    view.clearFault();
    view.cellWord(0, 16 << 23);
    EXPECT_TRUE(view.faulted());
}

TEST_F(TerrainFixture, GroundKindsRegionsAndPassability)
{
    TerrainBlock& block = terrain.blocks[17];
    const s32 x = (1 << 23) + 3 * 128 * kUnit; // block 17 is (1, 1); cell (3, 2)
    const s32 z = (1 << 23) + 2 * 128 * kUnit;
    block.cells[2 * 16 + 3] = 1 | 2 << 4 | 5 << 7;
    EXPECT_EQ(view.groundKind(x + 100 * kUnit, z + 5 * kUnit), 2);
    EXPECT_EQ(view.groundKind(x + 10 * kUnit, z + 5 * kUnit), 5);
    EXPECT_EQ(view.groundKind(x + 64 * kUnit, z), 5); // on the line itself
    // The region is read from the cell's own corner vertex; OR leaves the height in the low byte
    // alone.
    block.vertices[0][2 * 9 + 3] |= 11u << 26;
    EXPECT_EQ(view.regionAt(x + 5 * kUnit, z + 5 * kUnit), 11);
    EXPECT_EQ(view.vertexWordAt(x, z, CellCorner::PlusX) >> 26, 0u);
    EXPECT_TRUE(view.passable(2, 6));
    EXPECT_FALSE(view.passable(2, 5));
}

TEST_F(TerrainFixture, ASlopeProductKeepsItsLow32Bits)
{
    // Line 2 of direction 0x10000 through the cell's corner: at ux 0x8000 the product is 2^31, which wraps negative.
    tables.groundSlopes[2] = {0x10000, 0, 0, 0};
    terrain.blocks[0].cells[0] = 2 | 2 << 4 | 5 << 7;
    // At ux 0x4000 the product is 2^30, still positive, so the line's side answers.
    EXPECT_EQ(view.groundKind(0x4000 * 8, 0), 2);
    EXPECT_EQ(view.groundKind(0x8000 * 8, 0), 5);
}

TEST_F(TerrainFixture, TheSeaMovesWithItsPhase)
{
    const s32 still = view.wavyHeightAt(0, 0, 0);
    const s32 moved = view.wavyHeightAt(0, 0, 1024);
    // At the cell's corner the wave lifts the ground by (2 x sin x sin) >> 20 units: 0 at phase 0, 32 at a quarter.
    EXPECT_NEAR(still, 24 << 12, 1 << 12);
    // With a full sine of 4096, 2 x 4096 x 4096 >> 20 is 32, added to level 3's 24 units.
    EXPECT_NEAR(moved, (24 + 32) << 12, 1 << 12);
}

TEST(TerrainFile, DamagedFilesAreRefusedOrWhole)
{
    const auto reads = [](const Bytes& bytes) { return readTerrainBlocks(bytes, 2, 2).ok(); };
    // The starting file is the cut one, the shortest the reader takes, so losing even one byte
    // must lead to a refusal.
    EXPECT_GT(test::forEachMutation(sample::writeTerrainFile(flatBlocks(2, 2, 4), true), reads, {.cases = 100}), 0);
}

} // namespace
} // namespace corvath
