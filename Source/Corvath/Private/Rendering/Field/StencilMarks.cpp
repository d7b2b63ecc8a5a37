#include "Rendering/Field/StencilMarks.h"

#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/Field/FieldSceneBuffers.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace corvath {
namespace {

using platform::Compare;

/// Pixels that a corner may move by between this reckoning and the rasteriser's, which rounds otherwise.
constexpr int kMarginPixels = 2;
/// Nearer than this a corner's place on the screen is not worth reckoning.
constexpr float kNearestDepth = 1.0f / 64;

/// The stencil's test of `reference` against a stored 0.
bool PassesOnZero(const platform::StencilState& stencil, std::uint8_t reference)
{
    const unsigned drawn = reference & stencil.readMask;
    switch (stencil.test) {
    case Compare::Equal: return drawn == 0;
    case Compare::NotEqual: return drawn != 0;
    default: return true;
    }
}

} // namespace

bool MarksStencil(const platform::DepthStencilState& state, std::uint8_t reference)
{
    return state.stencil.onPass == platform::StencilOp::Replace && (reference & state.stencil.writeMask) != 0;
}

bool PassesOnlyOnMarks(const platform::DepthStencilState& state, std::uint8_t reference)
{
    return !PassesOnZero(state.stencil, reference);
}

namespace {

/// A corner, and the first of the three rows of its transform.
struct FPlacedCorner {
    const FFieldCorner& Corner;
    const std::array<float, 4>* Rows;
};

/// Corner `number` as the draws read it, or none when the buffers do not hold it or its transform.
std::optional<FPlacedCorner> PlacedCorner(const FFieldStaticScene& scene, const FFieldSceneBuffers& buffers, u32 number)
{
    const bool isStatic = number < scene.Corners.size();
    const size_t dynamic = number - scene.Corners.size();
    if (!isStatic && dynamic >= buffers.DynamicCornerPlaces.size())
        return std::nullopt;
    const FFieldCorner& corner = isStatic ? scene.Corners[number] : buffers.DynamicCornerPlaces[dynamic];
    const size_t row = size_t{corner.Object} * FScreenDrawListData::kRowsPerTransform;
    if (row + 2 >= buffers.ObjectRows.size())
        return std::nullopt;
    return FPlacedCorner{corner, &buffers.ObjectRows[row]};
}

/// Where corner `number` falls in the viewport's pixels, or none at or behind the eye, or when it is not there to
/// tell.
std::optional<std::array<float, 2>> CornerOnScreen(const FFieldStaticScene& scene, const FFieldSceneBuffers& buffers,
                                                   u32 number, const FSceneProjection& projection)
{
    const std::optional<FPlacedCorner> placed = PlacedCorner(scene, buffers, number);
    if (!placed)
        return std::nullopt;
    const FloatVector& position = placed->Corner.Position;
    const auto along = [&](size_t axis) {
        const std::array<float, 4>& r = placed->Rows[axis];
        return r[0] * position.x + r[1] * position.y + r[2] * position.z + r[3];
    };
    const float x = along(0), y = along(1), z = along(2);
    if (!(z > kNearestDepth))
        return std::nullopt;
    const platform::Rect& viewport = projection.Viewport;
    return std::array{(x * projection.Scale.x / z * 0.5f + 0.5f) * static_cast<float>(viewport.width),
                      (y * projection.Scale.y / z * 0.5f + 0.5f) * static_cast<float>(viewport.height)};
}

/// How far the GPU's sums of a corner's products may stray from ours, relative to the largest sum that their terms
/// could make: many times the rounding of a float, which is all that the two ways of adding them can differ by.
constexpr float kClipSlack = 1e-5f;

/// The sides of the view that a corner lies beyond, one bit each, as the GPU clips: behind the eye (which also lies
/// beyond the near end of the depth range, where the scene clips), and beyond each edge.
enum FViewSide : u8 {
    kBehindTheEye = 1,
    kBeyondRight = 2,
    kBeyondLeft = 4,
    kBeyondBottom = 8,
    kBeyondTop = 16,
};

/// The sides of the view that corner `number` lies beyond in clip space, as the scene's vertex shader puts it, each
/// only when it does so by more than the GPU's sums could stray from ours; none when it is not there to tell.
u8 SidesBeyond(const FFieldStaticScene& scene, const FFieldSceneBuffers& buffers, u32 number,
               const FSceneProjection& projection)
{
    const std::optional<FPlacedCorner> placed = PlacedCorner(scene, buffers, number);
    if (!placed)
        return 0;
    const FloatVector& position = placed->Corner.Position;
    const std::array<float, 3> scales{projection.Scale.x, projection.Scale.y, 1.0f};
    std::array<float, 3> at{}, slack{};
    for (size_t axis = 0; axis < 3; ++axis) {
        const std::array<float, 4>& r = placed->Rows[axis];
        const float a = r[0] * position.x, b = r[1] * position.y, c = r[2] * position.z;
        at[axis] = (a + b + c + r[3]) * scales[axis];
        slack[axis] = kClipSlack * (std::abs(a) + std::abs(b) + std::abs(c) + std::abs(r[3])) * std::abs(scales[axis]);
    }
    constexpr size_t x = 0, y = 1, w = 2;
    const auto beyond = [&](size_t axis, float side) { return side * at[axis] - at[w] > slack[axis] + slack[w]; };
    return static_cast<u8>((at[w] < -slack[w] ? kBehindTheEye : 0) | (beyond(x, 1) ? kBeyondRight : 0) |
                           (beyond(x, -1) ? kBeyondLeft : 0) | (beyond(y, 1) ? kBeyondBottom : 0) |
                           (beyond(y, -1) ? kBeyondTop : 0));
}

/// How far beyond a side the whole of a block must lie, relative to the largest sum that its corners' terms could
/// make, for each of its corners to lie beyond it by more than `kClipSlack` as our floats reckon it. The floats stray
/// from the exact sums by a few roundings of a float, far less than the difference.
constexpr double kBlockSlack = 4 * double{kClipSlack};

/// The exact least and greatest of `side` times one axis less another over a box, with the largest sum of their
/// terms' sizes.
struct FBoxSpan {
    double Least = 0;
    double Most = 0;
    double Terms = 0;
};

/// Of `factor * (rows[axis] . p) - rows[minus] . p` for p in the block's box; `minus` none leaves the second out.
FBoxSpan SpanOverBox(const FSceneBlock& block, const std::array<float, 4>* rows, size_t axis, double factor,
                     std::optional<size_t> minus, double minusScale)
{
    const std::array<double, 3> low{block.Low.x, block.Low.y, block.Low.z};
    const std::array<double, 3> high{block.High.x, block.High.y, block.High.z};
    const std::array<float, 4>& r = rows[axis];
    const auto term = [&](size_t k) { return factor * r[k] - (minus ? minusScale * rows[*minus][k] : 0.0); };
    FBoxSpan span{term(3), term(3), std::abs(factor * r[3]) + (minus ? std::abs(minusScale * rows[*minus][3]) : 0.0)};
    for (size_t k = 0; k < 3; ++k) {
        const double a = term(k) * low[k], b = term(k) * high[k];
        span.Least += std::min(a, b);
        span.Most += std::max(a, b);
        const double size = std::max(std::abs(low[k]), std::abs(high[k]));
        span.Terms += (std::abs(factor * r[k]) + (minus ? std::abs(minusScale * rows[*minus][k]) : 0.0)) * size;
    }
    return span;
}

/// The sides of the view that every corner in the block's box lies beyond by well more than `kClipSlack`.
u8 BoxSidesBeyond(const FSceneBlock& block, const std::array<float, 4>* rows, const FSceneProjection& projection)
{
    constexpr size_t x = 0, y = 1, w = 2;
    const FBoxSpan depth = SpanOverBox(block, rows, w, 1, std::nullopt, 0);
    u8 sides = depth.Most < -kBlockSlack * depth.Terms ? kBehindTheEye : 0;
    const auto beyond = [&](size_t axis, double scale, u8 side) {
        const FBoxSpan span = SpanOverBox(block, rows, axis, scale, w, 1);
        return span.Least > kBlockSlack * span.Terms ? side : u8{0};
    };
    const double sx = projection.Scale.x, sy = projection.Scale.y;
    sides |= beyond(x, sx, kBeyondRight) | beyond(x, -sx, kBeyondLeft) | beyond(y, sy, kBeyondBottom) |
             beyond(y, -sy, kBeyondTop);
    return sides;
}

/// The sides that the blocks of all three of the triangle's corners lie beyond; none when one has no block.
u8 BlockSidesOf(const FFieldStaticScene& scene, const FScreenDrawListData& data, const FFieldSceneBuffers& buffers,
                std::span<const u8> blockSides, size_t first)
{
    u8 shared = 0xFF;
    for (size_t corner = 0; corner < 3 && shared != 0; ++corner) {
        const size_t dynamic = size_t{data.Order[first + corner]} - scene.Corners.size();
        if (data.Order[first + corner] < scene.Corners.size() || dynamic >= buffers.DynamicCornerPlaces.size())
            return 0;
        const u32 polygon = buffers.DynamicCornerPlaces[dynamic].Polygon;
        const s32 block =
            polygon < data.PolygonBlocks.size() ? data.PolygonBlocks[polygon] : FScreenDrawListData::kNone;
        if (block < 0 || static_cast<size_t>(block) >= blockSides.size())
            return 0;
        shared &= blockSides[static_cast<size_t>(block)];
    }
    return shared;
}

/// Whether the GPU clips the triangle whose corners begin at `first` of the order away whole: when its corners all
/// lie beyond one side of the view. The corners after one that shares no side with those before it need no reckoning.
bool IsOutsideTheView(const FFieldStaticScene& scene, const FScreenDrawListData& data,
                      const FFieldSceneBuffers& buffers, size_t first, const FSceneProjection& projection)
{
    u8 shared = 0xFF;
    for (size_t corner = 0; corner < 3 && shared != 0; ++corner)
        shared &= SidesBeyond(scene, buffers, data.Order[first + corner], projection);
    return shared != 0;
}

/// Corners' places in the viewport, gathered into the box of pixels that they can touch.
class FScreenBox {
public:
    /// False once a corner has no place on the screen.
    bool Add(const std::optional<std::array<float, 2>>& place)
    {
        if (!place)
            return false;
        left_ = std::min(left_, (*place)[0]), right_ = std::max(right_, (*place)[0]);
        top_ = std::min(top_, (*place)[1]), bottom_ = std::max(bottom_, (*place)[1]);
        return true;
    }

    platform::Rect Pixels(const platform::Rect& viewport) const
    {
        if (!(left_ <= right_) || !(top_ <= bottom_))
            return {};
        // Far beyond the viewport on either side, a float does not turn into an int.
        const auto pixel = [](float value, int low, int high) {
            return static_cast<int>(std::clamp(value, static_cast<float>(low), static_cast<float>(high)));
        };
        const int x0 = pixel(std::floor(left_), -1, viewport.width) - kMarginPixels;
        const int y0 = pixel(std::floor(top_), -1, viewport.height) - kMarginPixels;
        const int x1 = pixel(std::ceil(right_), -1, viewport.width + 1) + kMarginPixels;
        const int y1 = pixel(std::ceil(bottom_), -1, viewport.height + 1) + kMarginPixels;
        return platform::Rect{viewport.x + x0, viewport.y + y0, x1 - x0, y1 - y0}.clippedTo(viewport);
    }

private:
    float left_ = INFINITY, top_ = INFINITY, right_ = -INFINITY, bottom_ = -INFINITY;
};

bool Overlap(const platform::Rect& a, const platform::Rect& b)
{
    return !a.clippedTo(b).empty();
}

} // namespace

std::vector<u8> BlockSidesBeyond(const FScreenDrawListData& data, const FFieldSceneBuffers& buffers,
                                 const FSceneProjection& projection)
{
    // A wide scene's corners are moved outward after the blocks were gathered.
    if (data.WideScene)
        return {};
    std::vector<u8> sides(data.Blocks.size(), 0);
    for (size_t index = 0; index < data.Blocks.size(); ++index) {
        const FSceneBlock& block = data.Blocks[index];
        const size_t row = size_t{block.Object} * FScreenDrawListData::kRowsPerTransform;
        if (row + 2 < buffers.ObjectRows.size())
            sides[index] = BoxSidesBeyond(block, &buffers.ObjectRows[row], projection);
    }
    return sides;
}

platform::Rect PassBounds(const FFieldStaticScene& scene, const FScreenDrawListData& data,
                          const FFieldSceneBuffers& buffers, const DrawListPass& pass,
                          const FSceneProjection& projection)
{
    FScreenBox box;
    const size_t end = std::min<size_t>(size_t{pass.First} + pass.Count, data.Order.size());
    for (size_t at = pass.First; at < end; ++at)
        if (!box.Add(CornerOnScreen(scene, buffers, data.Order[at], projection)))
            return projection.Viewport;
    return box.Pixels(projection.Viewport);
}

u32 AppendTrianglesWithin(const FFieldStaticScene& scene, const FScreenDrawListData& data,
                          const FFieldSceneBuffers& buffers, const DrawListPass& pass,
                          const FSceneProjection& projection, const std::optional<platform::Rect>& area,
                          std::vector<u32>& order, std::span<const u8> blockSides)
{
    const size_t before = order.size();
    const size_t end = std::min<size_t>(size_t{pass.First} + pass.Count, data.Order.size());
    for (size_t at = pass.First; at + 3 <= end; at += 3) {
        if (!blockSides.empty() && BlockSidesOf(scene, data, buffers, blockSides, at) != 0)
            continue;
        if (IsOutsideTheView(scene, data, buffers, at, projection))
            continue;
        if (area) {
            FScreenBox box;
            bool placed = true;
            for (size_t corner = 0; corner < 3; ++corner)
                placed = box.Add(CornerOnScreen(scene, buffers, data.Order[at + corner], projection)) && placed;
            if (placed && !Overlap(box.Pixels(projection.Viewport), *area))
                continue;
        }
        order.insert(order.end(), data.Order.begin() + static_cast<std::ptrdiff_t>(at),
                     data.Order.begin() + static_cast<std::ptrdiff_t>(at + 3));
    }
    return static_cast<u32>(order.size() - before);
}

void FStencilMarks::Add(const platform::Rect& area)
{
    if (area.empty())
        return;
    if (!area_) {
        area_ = area;
        return;
    }
    const int left = std::min(area_->x, area.x), top = std::min(area_->y, area.y);
    const int right = std::max(area_->right(), area.right()), bottom = std::max(area_->bottom(), area.bottom());
    area_ = platform::Rect{left, top, right - left, bottom - top};
}

} // namespace corvath
