/*
 * Empties a frame's lists for reuse, copies in the picture settings, and adds and corrects object
 * transforms. Each transform is blended from two matrices as it is appended; the rebase functions
 * then rewrite the whole list in place, so they must run after the appending and after
 * FullTransformRows is set.
 */
#include "Rendering/DrawList/ScreenDrawListData.h"

#include "Rendering/Interpolation.h"

#include <cmath>

namespace corvath {
namespace {

void Clear(auto&... lists)
{
    (lists.clear(), ...);
}

} // namespace

void FScreenDrawListData::Reset()
{
    Clear(Objects, Colors, DynamicCorners, DynamicPolygons, TextureRefs, MovingPolygonCorners, GearPolygonCorners,
          GearClothCorners, BackdropPrimitives, BackdropTextureRefs, PolygonBlocks, Blocks, Order, Passes,
          PassKeepsEveryTexel, Ranges, SpriteAnchors, WaveGrid, WideWaveGrid, MovingSceneryObjects, TransformSlots,
          CornerPositions, CornerHasPosition);
    // Filled rather than cleared, so that it keeps its size, with an entry for each static
    // polygon.
    std::ranges::fill(StaticPolygonReplacements, kNone);
    FullTransformRows = std::numeric_limits<s32>::max();
    FirstObjectCorner = FirstBackdropCorner = BackdropCornerCount = FirstShadowCorner = PassesBeforeWave = 0;
    WaveSplit = WideScene = SceneMatches = false;
}

void FScreenDrawListData::TakeSettings(const FieldSettings& settings)
{
    FilterMode = settings.sceneryFilter;
    SpriteFilterMode = settings.spriteFilter;
    SampleMode = settings.antiAliasing;
    TwoPassSprites = settings.sorting != FieldSorting::PaintersOrder;
    SceneryInDepth = settings.sorting == FieldSorting::SceneryToo;
}

void AppendTransform(FScreenDrawListData& data, const FloatMatrix& from, const FloatMatrix& to, float fraction)
{
    FloatMatrix blended{.t = lerp(from.t, to.t, fraction)};
    for (size_t axis = 0; axis < 3; ++axis) {
        const FloatVector column = lerp(from.column(axis), to.column(axis), fraction);
        const float actual = length(column);
        const float wanted = Blend(length(from.column(axis)), length(to.column(axis)), fraction);
        // Halfway between (1, 0, 0) and (0, 1, 0) the column is (0.5, 0.5, 0), only 0.707 long;
        // scaling by 1 / 0.707 makes it a unit again. A column of length zero stays as it is,
        // which avoids a division by zero.
        blended.setColumn(axis, actual > 0 ? column * (wanted / actual) : column);
    }
    data.Objects.push_back(blended.toTransform());
}

void RebaseTransforms(FScreenDrawListData& data, const FloatMatrix& change)
{
    s32 row = 0;
    for (FloatTransform& transform : data.Objects) {
        FloatMatrix matrix = transform.toMatrix();
        // Counts in rows, three to a transform: with FullTransformRows at 6, the first two
        // transforms turn and move, and the rest keep their axes.
        if (row < data.FullTransformRows)
            matrix = multiplyFloatMatrices(change, matrix);
        else
            matrix.t = change.apply(matrix.t);
        transform = matrix.toTransform();
        row += FScreenDrawListData::kRowsPerTransform;
    }
}

std::optional<FloatMatrix> CameraChange(const FloatMatrix& from, const FloatMatrix& to)
{
    FloatMatrix inverse;
    if (!from.invert(inverse))
        return std::nullopt;
    return multiplyFloatMatrices(to, inverse);
}

void RebaseFromTo(FScreenDrawListData& data, const FloatMatrix& from, const FloatMatrix& to)
{
    // Without an inverse the transforms stay as they were.
    if (const std::optional<FloatMatrix> change = CameraChange(from, to))
        RebaseTransforms(data, *change);
}

} // namespace corvath
