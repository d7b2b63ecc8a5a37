/*
 * Checks the search for the triangle under a point and the reading of its height, on small floors
 * built by hand. A search begins at a given triangle, or tries the whole floor in the linear form,
 * and gives an index or -1; heightAt then takes that index, writes the point's y and returns the
 * triangle's own value. Searches on one floor share a generation counter and a mark for each
 * triangle, so repeated searches are tested as well as single ones.
 */
#include "battleview/stage/StageFloor.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

/// A square of two triangles over (0, 0) to (100, 100), sharing the diagonal from corner 1 to corner 2; the
/// corners run so that their inside lies left of each edge, seen from above.
StageFloor squareFloor(s16 height = 0)
{
    StageFloor floor;
    // Neighbour i lies across the edge from corner i to the next one. Triangle 0 meets triangle 1
    // over its edge 1 (corners 1 to 2), triangle 1 meets triangle 0 over its edge 2 (corners 2 to
    // 1), and -1 is the rim.
    floor.assign({{0, height, 0}, {0, height, 100}, {100, height, 0}, {100, height, 100}},
                 {{{0, 1, 2}, {-1, 1, -1}, 7}, {{1, 3, 2}, {-1, -1, 0}, 9}});
    return floor;
}

TEST(StageFloor, FindsTheTriangleUnderAPointAndItsHeight)
{
    StageFloor floor = squareFloor(-40);
    ShortVector near{10, 0, 10}, far{90, 0, 90};
    EXPECT_EQ(floor.findCell(near, 0), 0);
    EXPECT_EQ(floor.findCell(far, 0), 1);
    EXPECT_EQ(floor.findCellLinear({150, 0, 150}), -1);
    EXPECT_EQ(floor.heightAt(far, 1), 9);
    EXPECT_EQ(far.y, -40);
}

TEST(StageFloor, APointOnTheSharedEdgeIsInTheFirstTriangleReached)
{
    StageFloor floor = squareFloor();
    EXPECT_EQ(floor.findCell({50, 0, 50}, 1), 1);
    EXPECT_EQ(floor.findCell({50, 0, 50}, 0), 0);
    EXPECT_EQ(floor.findCellLinear({50, 0, 50}), 0);
}

TEST(StageFloor, StartsPastTheTrianglesAndDepthZeroAreHandledApart)
{
    StageFloor floor = squareFloor();
    EXPECT_EQ(floor.findCellNear({10, 0, 10}, 2, 5), -1);
    EXPECT_EQ(floor.generation, 1); // refused before the search
    EXPECT_EQ(floor.findCellNear({10, 0, 10}, -1, 5), -1);
    EXPECT_EQ(floor.generation, 2);
    EXPECT_FALSE(floor.findCellNear({10, 0, 10}, 0, 0).has_value());
    EXPECT_EQ(floor.generation, 3);
    EXPECT_EQ(floor.findCell({90, 0, 90}, 0), 1);
}

TEST(StageFloor, MarksNeverHideATriangleFromALaterSearch)
{
    StageFloor floor = squareFloor();
    // The generation goes from 255 back to 1, so 600 searches pass that wrap twice.
    for (int search = 0; search < 600; ++search)
        ASSERT_EQ(floor.findCellNear({90, 0, 90}, 0, 5), 1) << search;
    floor.generation = 255;
    EXPECT_EQ(floor.findCellNear({90, 0, 90}, 0, 5), 1);
    EXPECT_EQ(floor.generation, 1);
    // The wrap leaves the marks at 0, which differs from the new generation 1, so no old mark can
    // pass for a fresh one.
    EXPECT_EQ(floor.marks, (std::vector<u8>{0, 0}));
}

TEST(StageFloor, AVerticalTriangleHasNoHeight)
{
    StageFloor floor;
    // With z at 0 for the three corners, the triangle is a mere line seen from above; the point's
    // 55 is replaced by 0.
    floor.assign({{0, 0, 0}, {0, -100, 0}, {100, 0, 0}}, {{{0, 1, 2}, {-1, -1, -1}, 3}});
    ShortVector point{10, 55, 0};
    EXPECT_EQ(floor.heightAt(point, 0), 3);
    EXPECT_EQ(point.y, 0);
}

TEST(StageFloor, ASlopeRisesWithItsCorners)
{
    StageFloor floor;
    // The plane is y = -x, so x = 50 gives -50, with 1 allowed for rounding.
    floor.assign({{0, 0, 0}, {0, 0, 100}, {100, -100, 0}}, {{{0, 1, 2}, {-1, -1, -1}, 0}});
    ShortVector point{50, 0, 20};
    floor.heightAt(point, 0);
    EXPECT_NEAR(point.y, -50, 1);
}

TEST(StageFloor, AnEmptyFloorAnswersNothing)
{
    StageFloor floor;
    floor.assign({{0, 0, 0}}, {});
    EXPECT_TRUE(floor.corners.empty());
    ShortVector point{1, 2, 3};
    EXPECT_EQ(floor.findCell(point, 0), -1);
    EXPECT_EQ(floor.heightAt(point, 0), -1);
    EXPECT_EQ(point.y, 2);
}

} // namespace
} // namespace corvath
