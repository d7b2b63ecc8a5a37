/*
 * Checks how ranges of polygons become the draw passes of a screen draw list, and how the list's
 * transforms are blended and moved to another camera. Small builders make ranges of three corners,
 * AddPlainRanges or AddTwoPassRanges turns them into passes, and the passes are flattened into
 * rows of numbers that compare whole. The transform test needs no passes and works on the list's
 * objects alone.
 */
#include "Rendering/DrawList/DrawListPasses.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using enum PolygonRole;
using testing::ElementsAre, testing::ElementsAreArray;

/// First, Count, Kind, BlendMode, DepthMode, DepthFlag, Group.
using Row = std::array<int, 7>;

std::vector<Row> rowsOf(const FScreenDrawListData& data)
{
    std::vector<Row> rows;
    for (const DrawListPass& pass : data.Passes) {
        rows.push_back({int(pass.First), int(pass.Count), int(pass.Kind), int(pass.BlendMode), int(pass.DepthMode),
                        pass.DepthFlag, int(pass.Group)});
    }
    return rows;
}

PolygonRange opaque(PolygonRole role = Other)
{
    return {.FirstCorner = 10, .CornerCount = 3, .Role = role};
}

PolygonRange glass(PolygonRole role = Other)
{
    return {.CornerCount = 3, .Semi = true, .Role = role};
}

// The rows below show what `classes` selects: 1 is drawn like an opaque range, 2 in a blending
// pass, 3 in one pass of each kind over the same corners, and 0 not at all.
PolygonRange blended(TexelClasses classes, PolygonRole role = Other)
{
    return {0, 3, true, true, role, BlendMode::Subtract, DrawGroup::Other, classes};
}

TEST(DrawListPasses, PlainOrderMergesWhatItCanAndHoldsTheLastBlendMode)
{
    FScreenDrawListData data;
    const PolygonRange ranges[] = {glass(),    opaque(),   {},      blended(1), blended(0),
                                   blended(3), blended(2), glass(), opaque()};
    AddPlainRanges(data, ranges);
    // Closes the passes so far: the opaque corners from 21 on start a pass of their own instead of
    // joining the one at 18.
    data.PassesBeforeWave = s32(data.Passes.size());
    AddPlainRanges(data, {{opaque(), opaque()}});
    // The empty range and `blended(0)` add no corners. The second glass, at 15, carries mode 2
    // from the blended ranges before it, where the first had 0.
    EXPECT_THAT(rowsOf(data), ElementsAre(Row{0, 3, 3, 0}, Row{3, 6, 0}, Row{9, 3, 1}, Row{9, 6, 2, 2},
                                          Row{15, 3, 3, 2}, Row{18, 3, 0}, Row{21, 6, 0}));
    EXPECT_THAT(std::span(data.Order).first(6), ElementsAre(0, 1, 2, 10, 11, 12));
}

TEST(DrawListPasses, TwoPassOrderLaysDownDepthFirst)
{
    // A depth pass has its own copy of the corners, 0 to 2; the passes after it share the second
    // copy, from 3.
    const struct {
        PolygonRange range;
        bool sceneryInDepth;
        std::vector<Row> rows;
    } cases[] = {
        {opaque(Background), true, {{0, 3, 0, 0, 0, 1, 0}}},
        {opaque(Scenery), false, {{0, 3, 0, 0, 4, 1, 0}}},
        {opaque(Scenery), true, {{0, 3, 0, 0, 1, 1, 2}, {3, 3, 0, 0, 4, 1, 2}}},
        {blended(3, Scenery), true, {{0, 3, 1, 0, 1, 1, 2}, {3, 3, 1, 0, 4, 1, 2}, {3, 3, 2, 2, 4, 0, 2}}},
        {opaque(Model), false, {{0, 3, 0, 0, 1, 1, 1}, {3, 3, 0, 0, 7, 0, 1}}},
        {blended(3, Model), false, {{0, 3, 1, 0, 1, 1, 1}, {3, 3, 1, 0, 7, 0, 1}, {3, 3, 2, 2, 4, 0, 1}}},
        {glass(Model), false, {{0, 3, 3, 0, 4, 0, 1}}},
        {opaque(DepthSprite), false, {{0, 3, 0, 0, 1, 1, 0}, {3, 3, 0, 0, 7, 0, 0}, {3, 3, 0, 0, 8, 1, 0}}},
        {blended(3, DepthSprite),
         false,
         {{0, 3, 1, 0, 1, 1, 0}, {3, 3, 1, 0, 7, 0, 0}, {3, 3, 2, 2, 4, 0, 0}, {3, 3, 1, 0, 8, 1, 0}}},
        {blended(2, DepthSprite), false, {{0, 3, 2, 2, 4, 0, 0}}},
        {blended(2, FlatSprite), true, {{0, 3, 2, 2, 9, 0, 0}}},
    };
    for (auto each : cases) {
        FScreenDrawListData data;
        AddTwoPassRanges(data, {&each.range, 1}, each.sceneryInDepth);
        EXPECT_THAT(rowsOf(data), ElementsAreArray(each.rows)) << "role " << int(each.range.Role);
    }
}

TEST(DrawListTransforms, ATurnKeepsItsSizeAndSpritesOnlyMoveWithTheCamera)
{
    const FloatMatrix upright{{{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}}, {0, 0, 100}};
    const FloatMatrix turned{{{{0, 0, 4}, {0, 4, 0}, {-4, 0, 0}}}, {10, 0, 100}};
    FScreenDrawListData data;
    AppendTransform(data, upright, turned, 0.5f);
    // Halfway between sizes 2 and 4. Averaging the matrices entry by entry would give a column (1,
    // 0, -2), only about 2.24 long.
    EXPECT_FLOAT_EQ(length(data.Objects[0].toMatrix().column(0)), 3);
    EXPECT_EQ(data.Objects[0].toMatrix().t, (FloatVector{5, 0, 100}));

    data.Objects.assign(2, upright.toTransform());
    // Three rows make one transform, so only the first object turns with the camera; the second
    // just has its position moved.
    data.FullTransformRows = 3;
    RebaseFromTo(data, {.m = {}}, turned);
    EXPECT_EQ(data.Objects[0], upright.toTransform()) << "a camera with no inverse";
    RebaseFromTo(data, upright, turned);
    EXPECT_EQ(data.Objects[0], turned.toTransform());
    EXPECT_EQ(data.Objects[1].toMatrix(), (FloatMatrix{upright.m, turned.t}));
}

} // namespace
} // namespace corvath::test
