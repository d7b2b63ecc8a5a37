// Moves over the terrain's cells and the frame's obstacles, on a flat world of 16 x 16 blocks.
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/terrain/TerrainBlocks.h"
#include "worldmap/terrain/TerrainView.h"
#include "worldmap/travel/TerrainMoves.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

constexpr s32 kUnit = 1 << 12;
constexpr s32 kCell = 128 * kUnit;
constexpr s32 kOnFoot = 1;
constexpr u16 kOpenGround = 0, kRock = 1;

struct TerrainMoveFixture : testing::Test {
    WorldMapProgramTables tables;
    TerrainBlocks terrain{std::vector<TerrainBlock>(256), 16, 16};
    TerrainView view{terrain, tables};
    MoveGround ground{view, tables};

    TerrainMoveFixture() { tables.passability[kOnFoot][kOpenGround] = 1; }

    /// Block 0's cell (cx, cz) all of one ground kind; slide line 0 has no slope, so the whole cell is off its line.
    void setCell(s32 cx, s32 cz, u16 kind) { terrain.blocks[0].cells[cz * 16 + cx] = static_cast<u16>(kind << 7); }
};

TEST_F(TerrainMoveFixture, ALongDiagonalStepTakesItsBoundariesInTheOrderTheWrappedAreaGives)
{
    // From just below the corner of cells (1, 1) and (2, 2) the path meets the x boundary first, at once. Its area
    // relative to the corner is 1 x -1 + 50000 x 50000, which wraps negative at 32 bits, so the z boundary is probed
    // first: its near point already lies in the rock east of the start, which blocks inside that cell.
    setCell(2, 1, kRock);
    tables.slideDirections[0] = {4096, 0};
    const MovePosition start{2 * kCell - 1, 0, 2 * kCell - 50000, 0};
    const LongVector direction{2896, 0, 2896};
    LongVector blocked;
    EXPECT_EQ(crossTerrainCells(view, start, direction, 70720, kOnFoot, blocked), CellCrossing::BlockedInCell);
    EXPECT_EQ(blocked, (LongVector{2 * kCell + 49998, 0, 2 * kCell - 1}));

    MovePosition out;
    EXPECT_EQ(stepOverTerrain(ground, start, direction, out, 70720, kOnFoot), 0);
    EXPECT_EQ(out[0], 4096);
    EXPECT_EQ(out[2], 0);

    // A short step past the same corner meets the x boundary first, where the rock lies beyond it.
    const MovePosition near{2 * kCell - 1, 0, 2 * kCell - 2, 0};
    EXPECT_EQ(crossTerrainCells(view, near, direction, 8 * kUnit, kOnFoot, blocked), CellCrossing::BlockedAtX);
}

} // namespace
} // namespace corvath
