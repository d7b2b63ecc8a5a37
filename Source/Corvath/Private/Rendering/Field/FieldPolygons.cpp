/*
 * Turns a model's primitives into the corner and polygon records that the scene's shaders read. A
 * shape is made from a primitive's kind and texels, its caller then fills in positions and
 * objects, and its triangles are appended last, because the corners are copied as they stand at
 * that moment. The polygon record is derived separately, from the finished shape's texels and the
 * page and CLUT.
 */
#include "Rendering/Field/FieldPolygons.h"

#include "graphics/primitives/GpuPrimitive.h"

#include <algorithm>

namespace corvath {
namespace {

// A triangle takes the first three entries; a quad adds the second triangle, which shares the edge
// between corners 1 and 2 and winds the same way.
constexpr size_t kTriangleOrder[] = {0, 1, 2, 1, 3, 2};

/// `pastEnd` is how far the greatest coordinate lies beyond the last texel.
TexelBounds BoundsOf(std::span<const FFieldCorner> corners, float pastEnd)
{
    const auto [left, right] = std::ranges::minmax(corners, {}, &FFieldCorner::U);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &FFieldCorner::V);
    const auto onPage = [](float texel) { return static_cast<u8>(std::clamp(texel, 0.0f, kPageTexels - 1.0f)); };
    // A sprite from u 32 to 48 with `pastEnd` 1 gets the window 32 to 47. The clamp comes before
    // the narrowing, so a coordinate off the page stops at its edge and does not wrap.
    return {onPage(left.U), onPage(top.V), onPage(right.U - pastEnd), onPage(bottom.V - pastEnd)};
}

} // namespace

void FPolygonShape::SetObject(u32 object)
{
    for (FFieldCorner& corner : Corners)
        corner.Object = object;
}

void FPolygonShape::ShadeSmoothly()
{
    // Without this, all corners keep number 0 and thus the first colour.
    for (u32 number = 0; number < Corners.size(); ++number)
        Corners[number].CornerNumber = number;
}

TexelBounds FPolygonShape::NamedTexels() const
{
    return BoundsOf(std::span(Corners).first(CornerCount), 0);
}

TexelBounds FPolygonShape::EnclosedTexels() const
{
    return BoundsOf(std::span(Corners).first(CornerCount), 1);
}

void FPolygonShape::AppendTriangles(u32 polygon, std::vector<FFieldCorner>& corners) const
{
    for (const size_t corner : std::span(kTriangleOrder).first(CornerCount == 4 ? 6 : 3))
        corners.emplace_back(Corners[corner]).Polygon = polygon;
}

FPolygonShape ShapeOfPrimitive(u8 kind, const std::array<MdlTexel, 4>& texels, MdlTexel offset)
{
    const PolygonKindInfo info = polygonKindInfo(kind);
    FPolygonShape shape{.CornerCount = info.vertices};
    for (size_t corner = 0; corner < info.vertices; ++corner) {
        // The cast back to a byte does the wrapping: u 250 scrolled by 10 becomes 4.
        shape.Corners[corner].U = static_cast<u8>(texels[corner].u + offset.u);
        shape.Corners[corner].V = static_cast<u8>(texels[corner].v + offset.v);
    }
    if (info.gouraud)
        shape.ShadeSmoothly();
    return shape;
}

FFieldPolygon ModelPolygon(const FPolygonShape& shape, u8 kind, u8 gpuCode, TexturePage page, ClutPosition clut)
{
    FFieldPolygon polygon;
    if (polygonKindInfo(kind).textured) {
        polygon.Texture = encodeTextureFlags(page, clut);
        polygon.Flags = gpuCode & gpu::kRawTexture ? FFieldPolygon::kRawTexture : 0;
        polygon.SetWindow(shape.NamedTexels());
    }
    return polygon;
}

FFieldColors PackColors(const std::array<Rgb, 4>& colours, u8 frameFlags)
{
    // Flags 0x12 on the colour 0x332211 give 0x12332211.
    return {colours[0].word() | u32{frameFlags} << 24, colours[1].word(), colours[2].word(), colours[3].word()};
}

} // namespace corvath
