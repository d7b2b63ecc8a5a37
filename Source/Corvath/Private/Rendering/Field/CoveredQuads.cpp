#include "Rendering/Field/CoveredQuads.h"

#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/Field/FieldScene.h"

#include <algorithm>
#include <optional>

namespace corvath {
namespace {

/// A quad's rectangle in its transform's space, ends included.
struct FFlatQuad {
    size_t At = 0; ///< Where its six corners begin in the order.
    u32 Object = 0;
    float Depth = 0;
    float Left = 0, Right = 0, Top = 0, Bottom = 0;
    bool Covers = false; ///< Untextured, so that it draws every pixel that it touches.
};

template <class Element>
const Element& StaticOrDynamic(const std::vector<Element>& fixed, const std::vector<Element>& dynamic, size_t index)
{
    return index < fixed.size() ? fixed[index] : dynamic[index - fixed.size()];
}

/// Scales and moves what lies in one plane of depth, without turning it, so that one rectangle inside another stays
/// inside it and all lie at one depth of the view.
bool KeepsRectanglesSquare(const FScreenDrawListData& data, u32 object)
{
    if (object >= data.Objects.size())
        return false;
    const auto& rows = data.Objects[object].rows;
    return rows[0][1] == 0 && rows[1][0] == 0 && rows[2][0] == 0 && rows[2][1] == 0 && rows[0][0] != 0 &&
           rows[1][1] != 0;
}

/// A wide window moves a polygon that stands somewhere of its own outward by where it stands, apart from the others of
/// its transform (`WidenFieldScene`).
bool WidensApart(const FFieldStaticScene& scene, const FScreenDrawListData& data, u32 corner)
{
    if (!data.WideScene || corner < scene.Corners.size())
        return false;
    const size_t dynamic = corner - scene.Corners.size();
    return dynamic < data.CornerHasPosition.size() && data.CornerHasPosition[dynamic];
}

/// The six corners from `at` as two triangles of one polygon that make a rectangle lying square in one plane.
std::optional<FFlatQuad> FlatQuadAt(const FFieldStaticScene& scene, const FScreenDrawListData& data,
                                    const std::vector<u32>& order, size_t at)
{
    if (at + 6 > order.size())
        return std::nullopt;
    const FFieldCorner& first = StaticOrDynamic(scene.Corners, data.DynamicCorners, order[at]);
    FFlatQuad quad{.At = at, .Object = first.Object, .Depth = first.Position.z};
    quad.Left = quad.Right = first.Position.x;
    quad.Top = quad.Bottom = first.Position.y;
    for (size_t index = at; index < at + 6; ++index) {
        const FFieldCorner& corner = StaticOrDynamic(scene.Corners, data.DynamicCorners, order[index]);
        if (corner.Polygon != first.Polygon || corner.Object != first.Object || corner.Position.z != quad.Depth ||
            WidensApart(scene, data, order[index]))
            return std::nullopt;
        quad.Left = std::min(quad.Left, corner.Position.x), quad.Right = std::max(quad.Right, corner.Position.x);
        quad.Top = std::min(quad.Top, corner.Position.y), quad.Bottom = std::max(quad.Bottom, corner.Position.y);
    }
    // Corners 0, 1, 2 and 1, 3, 2: the four stand at the rectangle's four corners, 0 across from 3, so that the two
    // triangles share the diagonal from 1 to 2 and fill the rectangle between them.
    const auto same = [&](size_t a, size_t b) {
        const FloatVector& one = StaticOrDynamic(scene.Corners, data.DynamicCorners, order[at + a]).Position;
        const FloatVector& other = StaticOrDynamic(scene.Corners, data.DynamicCorners, order[at + b]).Position;
        return one.x == other.x && one.y == other.y;
    };
    if (!(same(1, 3) && same(2, 5)) || quad.Left == quad.Right || quad.Top == quad.Bottom ||
        !KeepsRectanglesSquare(data, quad.Object))
        return std::nullopt;
    const auto place = [&](size_t index) {
        const FloatVector& at = StaticOrDynamic(scene.Corners, data.DynamicCorners, order[index]).Position;
        const bool left = at.x == quad.Left, top = at.y == quad.Top;
        const bool onCorner = (left || at.x == quad.Right) && (top || at.y == quad.Bottom);
        return onCorner ? int(left) | int(top) << 1 : -1;
    };
    const int corners[] = {place(at), place(at + 1), place(at + 2), place(at + 4)};
    if (std::ranges::find(corners, -1) != std::end(corners) || (corners[0] ^ corners[3]) != 3 ||
        (corners[1] ^ corners[2]) != 3 || corners[0] == corners[1] || corners[0] == corners[2])
        return std::nullopt;
    quad.Covers = !StaticOrDynamic(scene.Polygons, data.DynamicPolygons, first.Polygon).IsTextured();
    return quad;
}

/// Whether the later covering quads together hold the whole of `quad`.
bool IsCovered(const FFlatQuad& quad, std::span<const FFlatQuad> later)
{
    std::vector<std::pair<float, float>> spans;
    for (const FFlatQuad& cover : later) {
        if (cover.Covers && cover.Object == quad.Object && cover.Depth == quad.Depth && cover.Left <= quad.Left &&
            cover.Right >= quad.Right)
            spans.emplace_back(cover.Top, cover.Bottom);
    }
    std::ranges::sort(spans);
    float reached = quad.Top;
    bool started = false;
    for (const auto& [top, bottom] : spans) {
        if (top > reached)
            break;
        if (top <= reached && bottom >= reached) {
            reached = std::max(reached, bottom);
            started = true;
        }
    }
    return started && reached >= quad.Bottom;
}

} // namespace

u32 DropCoveredQuads(const FFieldStaticScene& scene, const FScreenDrawListData& data, std::vector<u32>& order,
                     size_t first)
{
    std::vector<FFlatQuad> quads;
    for (size_t at = first; at + 3 <= order.size();) {
        if (const std::optional<FFlatQuad> quad = FlatQuadAt(scene, data, order, at)) {
            quads.push_back(*quad);
            at += 6;
        } else {
            at += 3;
        }
    }
    std::vector<bool> dropped(order.size() - first, false);
    bool anyDropped = false;
    for (size_t index = 0; index < quads.size(); ++index) {
        if (!IsCovered(quads[index], std::span(quads).subspan(index + 1)))
            continue;
        std::fill_n(dropped.begin() + static_cast<std::ptrdiff_t>(quads[index].At - first), 6, true);
        anyDropped = true;
    }
    if (anyDropped) {
        size_t kept = first;
        for (size_t index = first; index < order.size(); ++index) {
            if (!dropped[index - first])
                order[kept++] = order[index];
        }
        order.resize(kept);
    }
    return static_cast<u32>(order.size() - first);
}

} // namespace corvath
