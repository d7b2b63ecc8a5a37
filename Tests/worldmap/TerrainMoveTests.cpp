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
constexpr s32 kOnFoot = 1, kFlying = 7;
constexpr u16 kOpenGround = 0, kRock = 1;

struct TerrainMoveFixture : testing::Test {
    WorldMapProgramTables tables;
    TerrainBlocks terrain{std::vector<TerrainBlock>(256), 16, 16};
    TerrainView view{terrain, tables};
    MoveGround ground{view, tables};

    TerrainMoveFixture()
    {
        tables.passability[kOnFoot][kOpenGround] = 1;
        tables.passability[kFlying][kOpenGround] = 1;
    }

    void setLevel(s8 level)
    {
        for (TerrainBlock& block : terrain.blocks)
            for (auto& quadrant : block.vertices)
                quadrant.fill(static_cast<u8>(level));
    }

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

    MovePosition out{};
    EXPECT_EQ(stepOverTerrain(ground, start, direction, out, 70720, kOnFoot), 0);
    EXPECT_EQ(out[0], 4096);
    EXPECT_EQ(out[2], 0);

    // A short step past the same corner meets the x boundary first, where the rock lies beyond it.
    const MovePosition near{2 * kCell - 1, 0, 2 * kCell - 2, 0};
    EXPECT_EQ(crossTerrainCells(view, near, direction, 8 * kUnit, kOnFoot, blocked), CellCrossing::BlockedAtX);
}

TEST_F(TerrainMoveFixture, AStepBlockedInItsCellSlidesAlongTheCellsLineOrStopsWhenItIsPerpendicular)
{
    setCell(3, 2, kRock);
    tables.slideDirections[0] = {4096, 0};
    const MovePosition start{3 * kCell + 64 * kUnit, 0, 2 * kCell + 64 * kUnit, 0};
    MovePosition out{};
    EXPECT_EQ(stepOverTerrain(ground, start, {-2896, 0, -2896}, out, 8 * kUnit, kOnFoot), 0);
    EXPECT_EQ(out, (MovePosition{-4096, -0x4000, 0, 0}));
    EXPECT_EQ(stepOverTerrain(ground, start, {0, 0, -4096}, out, 8 * kUnit, kOnFoot), 0);
    EXPECT_EQ(out, (MovePosition{0, 0, 0, 0}));
    // The retry along the zero direction stays where it is, in the rock.
    EXPECT_EQ(stepOverTerrain(ground, start, {out[0], out[1], out[2]}, out, 8 * kUnit, kOnFoot), 0);
}

TEST_F(TerrainMoveFixture, AFlightKeeps32UnitsOverTheGroundAndBelowTheCeiling)
{
    struct Case {
        s8 level; ///< eight units a step, negative upwards
        s32 y;
        s32 flown;
    };
    const Case cases[]{
        {-77, 0, -0x268000 - 0x20000}, // ground 616 units up: always 32 units over it
        {-77, -0x300000, -0x268000 - 0x20000},
        {8, 0x30000, 0x20000}, // ground 64 units down: never lower than 32 units down
        {8, 0x10000, 0x10000},
        {0, -0x2C0000, -0x280000}, // never above 640 units up
        {0, -0x30000, -0x30000},
        {0, -0x10000, -0x20000},
        {0, 0x10000, -0x20000},
    };
    for (const Case& c : cases) {
        setLevel(c.level);
        MovePosition out{};
        EXPECT_EQ(flyOverTerrain(ground, {kCell, c.y, kCell, 0}, {}, out, 8 * kUnit, kFlying), 1);
        EXPECT_EQ(out[1], c.flown) << int{c.level} << " " << c.y;
    }
}

// On ground of level 3 (24 units down, h << 15) a step on foot ends 4 units over it. A walk towards a point goes half
// its speed, halved toward zero, along the direction on each axis still 5 or more from the goal, keeps to the ground
// and tells which axes are within 4 of it; and a flight wraps round the world's edge.
TEST_F(TerrainMoveFixture, AStepEndsOverTheGroundAndAWalkTowardsAPointGoesHalfItsSpeedTillWithinFour)
{
    setLevel(3);
    MovePosition out{};
    EXPECT_EQ(stepOverTerrain(ground, {kCell, 0, kCell, 0}, {4096, 0, 0}, out, 8 * kUnit, kOnFoot), 1);
    EXPECT_EQ(out, (MovePosition{kCell + 8 * kUnit, (3 << 15) - 0x4000, kCell, 0}));

    struct Case {
        s32 x, z;
        s32 reached;
    };
    const LongVector southEast{2896, 0, 2896};
    for (const Case& c : {Case{195, 280, 0}, {196, 280, 1}, {195, 296, 2}, {196, 304, 3}}) {
        MovePosition at{c.x * kUnit, 0, c.z * kUnit, 0};
        EXPECT_EQ(walkTowards(view, at, southEast, 9, 200, 300), c.reached) << c.x << ", " << c.z;
        const s32 step = 4 * 2896;
        EXPECT_EQ(at, (MovePosition{c.x * kUnit + (c.reached & 1 ? 0 : step), 3 << 15,
                                    c.z * kUnit + (c.reached & 2 ? 0 : step), 0}))
            << c.x << ", " << c.z;
    }

    setLevel(0);
    constexpr s32 kWorld = 16 * 2048 * kUnit;
    EXPECT_EQ(flyOverTerrain(ground, {kCell, 0, kWorld - 2 * kUnit, 0}, {0, 0, 4096}, out, 8 * kUnit, kFlying), 1);
    EXPECT_EQ(out, (MovePosition{kCell, -0x20000, 6 * kUnit, 0}));
}

TEST_F(TerrainMoveFixture, AnObstacleIsTouchedWithinBothRadiiAndNearWithin16More)
{
    ObstacleList list;
    // The first entry stands 50 units down and 5 high, out of every mover's reach below, so the second answers.
    addObstacle(list, 9, {1000 * kUnit, 50 * kUnit, 1000 * kUnit, 0}, 20, 5);
    EXPECT_EQ(addObstacle(list, 12, {1000 * kUnit, 0, 1000 * kUnit, 0}, 20, 100), 2);
    struct Case {
        s32 dx, y;
        u16 touch;
    };
    const Case cases[]{
        {35, 0, 12 << 8 | kTouching},          {36, 0, 12 << 8 | kTouchNear},
        {51, 0, 12 << 8 | kTouchNear},         {52, 0, 0},
        {0, -99 * kUnit, 12 << 8 | kTouching}, {0, -100 * kUnit, 0}, // the obstacle stands 100 units up
        {0, 31 * kUnit, 12 << 8 | kTouching},  {0, 32 * kUnit, 0},   // the mover 32
    };
    for (const Case& c : cases)
        EXPECT_EQ(touchObstacle(list, view, {(1000 + c.dx) * kUnit, c.y, 1000 * kUnit, 0}, 16, 32), c.touch)
            << c.dx << " " << c.y;
    // Across the world's edge the difference is the short way round.
    EXPECT_EQ(touchObstacle(list, view, {(1000 - 32768) * kUnit + 40 * kUnit, 0, 1000 * kUnit, 0}, 16, 32),
              12 << 8 | kTouchNear);

    // The 32nd entry of a frame brings the count back to 0, and nothing is tested.
    for (s32 i = 2; i < 32; ++i)
        addObstacle(list, 12, {1000 * kUnit, 0, 1000 * kUnit, 0}, 20, 100);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(touchObstacle(list, view, {1000 * kUnit, 0, 1000 * kUnit, 0}, 16, 32), 0);
}

} // namespace
} // namespace corvath
