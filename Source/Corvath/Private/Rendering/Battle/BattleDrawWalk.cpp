/*
 * Holds the arithmetic shared by the walks, and the writer that keeps corners, polygons, colours
 * and records in step.
 */
#include "Rendering/Battle/BattleDrawWalk.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

// Two triangles sharing the edge from corner 1 to corner 2. The first three entries alone serve a
// triangle.
constexpr size_t kQuadOrder[] = {0, 1, 2, 1, 3, 2};

u8 TexelByte(float texel)
{
    return static_cast<u8>(std::clamp(texel, 0.0f, 255.0f));
}

} // namespace

BlendMode BlendOfPage(u32 pageWord)
{
    return static_cast<BlendMode>(pageword::kBlendMode.of(pageWord));
}

// A matrix entry of 4096 is one, so 2048 times 100 adds 50. Dividing as a float keeps fractions of
// a unit.
FloatVector ThroughMatrix(const Matrix& matrix, s16 x, s16 y, s16 z)
{
    FloatVector out;
    for (size_t row = 0; row < 3; ++row)
        out[row] =
            static_cast<float>(s32{matrix.m[row][0]} * x + s32{matrix.m[row][1]} * y + s32{matrix.m[row][2]} * z) /
                4096.0f +
            static_cast<float>(matrix.t[row]);
    return out;
}

FloatVector ThroughMatrix(const Matrix& matrix, const BattleDrawVertex& vertex)
{
    return ThroughMatrix(matrix, vertex.x, vertex.y, vertex.z);
}

FloatVector ThroughMatrix(const Matrix& matrix, const ShortVector& vertex)
{
    return ThroughMatrix(matrix, vertex.x, vertex.y, vertex.z);
}

FloatVector Normalised(const FloatVector& v)
{
    const float squared = dot(v, v);
    if (squared == 1.0f)
        return v;
    // A polygon without area thus gets a zero normal instead of a division by almost nothing.
    if (squared < 1e-8f)
        return {};
    return v * (1.0f / std::sqrt(squared));
}

// U from 0 to 16 gives 0 to 15, and an edge at 256 gives 255. Taking the least and greatest makes
// mirrored corners give the same window. The span must not be empty.
TexelBounds EnclosedWindow(std::span<const FFieldCorner> corners)
{
    const auto [left, right] = std::ranges::minmax(corners, {}, &FFieldCorner::U);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &FFieldCorner::V);
    const auto last = [](float texel) { return static_cast<u8>(std::clamp(texel, 1.0f, 256.0f) - 1); };
    return {TexelByte(left.U), TexelByte(top.V), last(right.U), last(bottom.V)};
}

TexelBounds NamedWindow(std::span<const FFieldCorner> corners)
{
    const auto [left, right] = std::ranges::minmax(corners, {}, &FFieldCorner::U);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &FFieldCorner::V);
    return {TexelByte(left.U), TexelByte(top.V), TexelByte(right.U), TexelByte(bottom.V)};
}

PolygonRecord& FPolygonWriter::Append(const FFieldPolygon& polygon, const FFieldColors& colours)
{
    FScreenDrawListData& data = Walk.Data;
    // Taken before the push, so it is the new polygon's index. Colours grow by one alongside, and
    // the same index serves both.
    const auto number = static_cast<u32>(data.DynamicPolygons.size());
    // The returned reference lasts only until the next record is appended.
    PolygonRecord& record = Walk.Records.emplace_back();
    record.FirstCorner = static_cast<s32>(data.DynamicCorners.size());
    record.CornerCount = CornerCount == 4 ? 6 : 3;
    for (const size_t corner : std::span(kQuadOrder).first(record.CornerCount))
        data.DynamicCorners.emplace_back(Corners[corner]).Polygon = number;
    data.DynamicPolygons.push_back(polygon);
    data.Colors.push_back(colours);
    return record;
}

FFieldColors Flat(u32 colour)
{
    // Drops the command bits above the colour.
    colour &= 0xFFFFFF;
    return {colour, colour, colour, colour};
}

} // namespace corvath
