#include "Platform/Gpu/StorageBuffer.h"
#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/Field/FieldSceneBuffers.h"
#include "Rendering/Field/SceneBlocks.h"
#include "Rendering/Field/StencilMarks.h"
#include "Rendering/RenderStates.h"

#include <gtest/gtest.h>

#include <limits>

namespace corvath::test {
namespace {

TEST(StencilMarks, OnlyTheDepthPassesOfSpritesAndModelsMarkAndTheirTestsPassOnlyOnMarks)
{
    const struct {
        DepthStencilState state;
        u8 reference;
        bool marks;
        bool onlyOnMarks;
    } cases[] = {
        {FStencilMark1DepthTestWrite, 1, true, false},
        {FStencilMark4DepthTestWrite, 4, true, false},
        {FDepthTestWrite, 0, false, false},
        {FStencilEqual5DepthAlways, 0, false, false},
        {FStencilEqual5DepthTest, 4, false, true},
        {FStencilNotEqual5DepthTestWrite, 0, false, true},
        {FStencilNotEqual1DepthTest, 0, false, true},
        {FStencilNotEqual4DepthAlways, 0, false, true},
        {FStencilEqual4DepthTestWrite, 0, false, false},
        {FStencilNotEqual5Mark2DepthTest, 2, true, true},
        {FStencilEqual2Clear2DepthAlwaysWrite, 2, false, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(MarksStencil(cases[i].state, cases[i].reference), cases[i].marks) << i;
        EXPECT_EQ(PassesOnlyOnMarks(cases[i].state, cases[i].reference), cases[i].onlyOnMarks) << i;
    }
}

/// A square of 20 units at `depth`, straight ahead, as the one dynamic polygon of a scene without static corners.
struct SquareAhead {
    explicit SquareAhead(float depth)
    {
        buffers.ObjectRows = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        for (const auto& [x, y] : {std::pair{-10.0f, -10.0f}, {10, -10}, {-10, 10}, {10, 10}})
            buffers.MovedCorners.push_back({.Position = {x, y, depth}});
        data.Order = {0, 1, 2, 1, 3, 2};
    }

    platform::Rect bounds() const { return PassBounds(scene, data, placed(), {.First = 0, .Count = 6}, projection); }

    /// The buffers, reading the corners placed so far.
    const FFieldSceneBuffers& placed() const
    {
        buffers.DynamicCornerPlaces = buffers.MovedCorners;
        return buffers;
    }

    FFieldStaticScene scene;
    FScreenDrawListData data;
    mutable FFieldSceneBuffers buffers;
    /// 100 units ahead, a unit spans a pixel across a viewport of 200 x 100 at (10, 20).
    FSceneProjection projection{{1, 2}, {10, 20, 200, 100}};
};

TEST(StencilMarks, APassIsBoundedByItsCornersOnTheScreenAndAllOfItOnceACornerLiesBehindTheEye)
{
    // The square covers (100, 60) to (120, 80); the margin is 2 pixels, and rounding may add one.
    const platform::Rect ahead = SquareAhead(100).bounds();
    EXPECT_EQ(ahead.clippedTo({98, 58, 24, 24}), (platform::Rect{98, 58, 24, 24}));
    EXPECT_EQ(ahead.clippedTo({97, 57, 26, 26}), ahead);
    // Nearer, it is larger; far beyond the edges, the viewport holds it.
    EXPECT_EQ(SquareAhead(5).bounds(), (platform::Rect{10, 20, 200, 100}));
    EXPECT_EQ(SquareAhead(-50).bounds(), (platform::Rect{10, 20, 200, 100}));
}

TEST(StencilMarks, OnlyTheTrianglesThatReachTheMarksAreKeptInTheirOrder)
{
    SquareAhead square(100);
    // A third triangle at the right edge, and a fourth through the eye.
    for (const auto& [x, y, z] : {std::array{80.0f, 0.0f, 100.0f}, {90, 0, 100}, {80, 10, 100}, {0, 0, -5}})
        square.buffers.MovedCorners.push_back({.Position = {x, y, z}});
    square.data.Order.insert(square.data.Order.end(), {4, 5, 6, 4, 5, 7});
    const auto kept = [&](const platform::Rect& area) {
        std::vector<u32> order{99};
        const u32 count = AppendTrianglesWithin(square.scene, square.data, square.placed(), {.First = 0, .Count = 12},
                                                square.projection, area, order);
        EXPECT_EQ(count, order.size() - 1);
        return std::vector(order.begin() + 1, order.end());
    };
    // By their boxes: both of the square's, and the one through the eye, which has no box.
    EXPECT_EQ(kept({100, 60, 4, 4}), (std::vector<u32>{0, 1, 2, 1, 3, 2, 4, 5, 7}));
    // The third falls at (190, 70) to (200, 80).
    EXPECT_EQ(kept({192, 72, 4, 4}), (std::vector<u32>{4, 5, 6, 4, 5, 7}));
    EXPECT_EQ(kept({10, 20, 200, 100}), (std::vector<u32>{0, 1, 2, 1, 3, 2, 4, 5, 6, 4, 5, 7}));
}

// With no area, only what the GPU would clip away whole goes: the view's edges lie where x and y, by the projection's
// scale, reach the depth.
// The marks cover the box of every marking draw's area; an empty area marks nothing.
TEST(StencilMarks, TheMarkedAreaIsTheBoxOfEveryDrawThatMarks)
{
    FStencilMarks marks;
    marks.Add({10, 20, 0, 40});
    EXPECT_FALSE(marks.Area());
    marks.Add({10, 20, 30, 40});
    marks.Add({50, 10, 10, 10});
    EXPECT_EQ(marks.Area(), (platform::Rect{10, 10, 50, 50}));
}

TEST(StencilMarks, TrianglesWhollyOutsideTheViewAreLeftOut)
{
    SquareAhead square(100);
    square.data.Order.clear();
    const std::vector<std::array<std::array<float, 3>, 3>> triangles{
        {{{150, 0, 100}, {160, 0, 100}, {150, 10, 100}}},            // beyond the right edge
        {{{90, 0, 100}, {110, 0, 100}, {90, 10, 100}}},              // across it
        {{{0, 60, 100}, {10, 60, 100}, {0, 70, 100}}},               // below the bottom, at twice the scale
        {{{0, 0, -5}, {10, 0, -6}, {0, 10, -7}}},                    // behind the eye
        {{{0, 0, -5}, {10, 0, 50}, {0, 10, -7}}},                    // through it
        {{{-500, 0, 100}, {500, 0, 100}, {0, 10, 100}}},             // beyond both sides, across the view
        {{{-101, -51, 100}, {-150, -60, 100}, {-120, -80, 100}}},    // just beyond the left edge
        {{{0, -51, 100}, {10, -60, 100}, {0, -70, 100}}},            // just above the top
        {{{150, 0, 100}, {160, 0, 100}, {90, 10, 100}}},             // beyond the right edge but for its last corner
        {{{1000, 1000, -5}, {-1000, -1000, -5}, {1000, -1000, -5}}}, // behind the eye, on every side of it
    };
    for (const auto& triangle : triangles) {
        for (const auto& [x, y, z] : triangle) {
            square.data.Order.push_back(static_cast<u32>(square.buffers.MovedCorners.size()));
            square.buffers.MovedCorners.push_back({.Position = {x, y, z}});
        }
    }
    std::vector<u32> order;
    const u32 count = AppendTrianglesWithin(square.scene, square.data, square.placed(),
                                            {.First = 0, .Count = static_cast<u32>(square.data.Order.size())},
                                            square.projection, std::nullopt, order);
    EXPECT_EQ(count, order.size());
    // The square's corners come first, so the triangles' start at 4: the second, fifth, sixth and ninth are kept.
    EXPECT_EQ(order, (std::vector<u32>{7, 8, 9, 16, 17, 18, 19, 20, 21, 28, 29, 30}));
}

/// A ground of small triangles far across and deep, each one polygon, gathered into blocks: some wholly beyond each
/// side of the view, some behind the eye, some across the view's edges. At the far right, a row lies beyond the right
/// edge by less than a corner's reckoning can tell, so that its triangles are kept.
struct WideGround {
    WideGround()
    {
        square.data.Order.clear();
        square.buffers.MovedCorners.clear();
        const auto add = [&](FloatVector a, FloatVector b, FloatVector c) {
            for (const FloatVector& place : {a, b, c}) {
                square.data.Order.push_back(static_cast<u32>(square.data.DynamicCorners.size()));
                square.data.DynamicCorners.push_back(
                    {.Position = place, .Polygon = static_cast<u32>(square.data.DynamicPolygons.size())});
            }
            square.data.DynamicPolygons.emplace_back();
        };
        for (float z = -1500; z < 4000; z += 250)
            for (float x = -6000; x < 6000; x += 250)
                add({x, -40, z}, {x + 200, -40, z}, {x, 30, z + 200});
        for (float z = 9000; z < 10000; z += 100)
            add({z * 1.000002f, 0, z}, {z * 1.000002f, 10, z}, {(z + 50) * 1.000002f, 0, z + 50});
        square.buffers.MovedCorners = square.data.DynamicCorners;
        GatherSceneBlocks(square.data, std::vector<u8>(square.data.DynamicPolygons.size(), 1));
    }

    std::vector<u32> kept(const std::optional<platform::Rect>& area, std::span<const u8> blockSides) const
    {
        std::vector<u32> order;
        AppendTrianglesWithin(square.scene, square.data, square.placed(),
                              {.First = 0, .Count = static_cast<u32>(square.data.Order.size())}, square.projection,
                              area, order, blockSides);
        return order;
    }

    SquareAhead square{100};
};

TEST(StencilMarks, TrianglesInABlockBeyondASideAreLeftOutJustAsTheirCornersWouldLeaveThemOut)
{
    const WideGround ground;
    const std::vector<u8> sides =
        BlockSidesBeyond(ground.square.data, ground.square.placed(), ground.square.projection);
    ASSERT_EQ(sides.size(), ground.square.data.Blocks.size());
    // Beyond the right, the left, the top or behind the eye; and across the view.
    EXPECT_GT(std::ranges::count_if(sides, [](u8 side) { return side != 0; }), 20);
    EXPECT_GT(std::ranges::count(sides, u8{0}), 5);
    for (const std::optional<platform::Rect>& area : {std::optional<platform::Rect>{}, {{100, 60, 50, 30}}}) {
        const std::vector<u32> each = ground.kept(area, {});
        EXPECT_EQ(ground.kept(area, sides), each);
        EXPECT_LT(each.size(), ground.square.data.Order.size());
    }
    // The row just beyond the right edge is kept whole.
    const std::vector<u32> kept = ground.kept(std::nullopt, sides);
    EXPECT_EQ(std::ranges::count_if(
                  kept, [&](u32 corner) { return ground.square.data.DynamicCorners[corner].Position.z >= 9000; }),
              30);
}

TEST(StencilMarks, ABlockIsBeyondASideOnlyWhenAllOfItIsAndNotOnceItsCornersMayHaveMoved)
{
    WideGround ground;
    FScreenDrawListData& data = ground.square.data;
    const auto sidesOf = [&](FloatVector low, FloatVector high) {
        data.Blocks = {{.Object = 0, .Low = low, .High = high}};
        return BlockSidesBeyond(data, ground.square.placed(), ground.square.projection).at(0);
    };
    EXPECT_NE(sidesOf({150, 0, 100}, {160, 10, 110}), 0);     // beyond the right edge
    EXPECT_EQ(sidesOf({90, 0, 100}, {160, 10, 110}), 0);      // across it
    EXPECT_NE(sidesOf({-10, -10, -20}, {10, 10, -5}), 0);     // behind the eye
    EXPECT_EQ(sidesOf({-10, -10, -20}, {10, 10, 5}), 0);      // through it
    EXPECT_NE(sidesOf({-10, -90, 100}, {10, -60, 100}), 0);   // above the top, at twice the scale
    EXPECT_EQ(sidesOf({100.001f, 0, 100}, {101, 0, 100}), 0); // beyond, but by less than a corner can tell
    data.Blocks.front().Object = 1;
    EXPECT_EQ(BlockSidesBeyond(data, ground.square.placed(), ground.square.projection).at(0), 0); // no transform
    data.WideScene = true;
    EXPECT_TRUE(BlockSidesBeyond(data, ground.square.placed(), ground.square.projection).empty());
}

TEST(StencilMarks, PolygonsAreGatheredByTheirObjectAndCellUnlessLeftOut)
{
    FScreenDrawListData data;
    const auto add = [&](u32 object, std::initializer_list<FloatVector> places) {
        for (const FloatVector& place : places)
            data.DynamicCorners.push_back(
                {.Position = place, .Polygon = static_cast<u32>(data.DynamicPolygons.size()), .Object = object});
        data.DynamicPolygons.emplace_back();
    };
    add(0, {{10, 0, 10}, {2000, 5, 20}, {10, -5, 30}}); // reaches out of its cell, which the box follows
    add(0, {{20, 0, 40}, {30, 0, 50}, {20, 9, 60}});
    add(1, {{20, 0, 40}, {30, 0, 50}, {20, 9, 60}});                                      // of another object
    add(0, {{-20, 0, 40}, {30, 0, 50}, {20, 9, 60}});                                     // of the cell to the left
    add(0, {{20, 0, 40}, {30, 0, 50}, {20, 9, 60}});                                      // left out by the caller
    add(0, {{20, 0, 40}, {30, 0, std::numeric_limits<float>::quiet_NaN()}, {20, 9, 60}}); // not a place
    data.DynamicCorners.push_back({.Position = {0, 0, 0}, .Polygon = 1, .Object = 1});    // a corner of another object
    GatherSceneBlocks(data, std::vector<u8>{1, 1, 1, 1, 0, 1});
    EXPECT_EQ(data.PolygonBlocks, (std::vector<s32>{0, -1, 1, 2, -1, -1}));
    ASSERT_EQ(data.Blocks.size(), 3u);
    EXPECT_EQ(data.Blocks[0].Low, (FloatVector{10, -5, 10}));
    EXPECT_EQ(data.Blocks[0].High, (FloatVector{2000, 9, 60}));
    EXPECT_EQ(data.Blocks[1].Object, 1u);
}

} // namespace
} // namespace corvath::test
