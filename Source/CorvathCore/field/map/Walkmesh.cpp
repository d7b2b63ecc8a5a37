/*
 * Reads a map's floor and answers where a point lies on it and how high the floor is there.
 * Parsing checks neighbours and attribute numbers and reads as many vertices as the triangles
 * name, so later lookups can follow those links. A search tests a point against the three edges of
 * one triangle after another in (z, x), then solves the plane of the first that holds it for y.
 */
#include "field/map/Walkmesh.h"

#include "base/ByteReader.h"
#include "kernel/geometry/GteContext.h"

#include <algorithm>

namespace corvath {
namespace {

struct LayerOffsets {
    u32 triangles;
    u32 vertices;
};

Outcome checkTriangles(std::span<const WalkmeshTriangle> triangles, size_t attributeCount)
{
    // kNoTriangle, -1, is the one negative neighbour allowed, and marks an edge with nothing
    // beyond it.
    for (size_t i = 0; i < triangles.size(); ++i) {
        for (const s16 neighbour : triangles[i].neighbours)
            if (neighbour < kNoTriangle || neighbour >= std::ssize(triangles))
                return failure("walkmesh triangle ", i, " names a neighbour its layer lacks");
        if (triangles[i].attribute >= attributeCount)
            return failure("walkmesh triangle ", i, " uses an attribute word the section lacks");
    }
    return {};
}

// The section gives no vertex count, so the highest index named stands in for it: a highest index
// of 41 means 42 vertices. No triangles means none.
size_t countVertices(std::span<const WalkmeshTriangle> triangles)
{
    size_t count = 0;
    for (const WalkmeshTriangle& triangle : triangles)
        count = std::max<size_t>(count, std::ranges::max(triangle.vertices) + 1);
    return count;
}

Result<WalkmeshLayer> parseLayer(ByteSpan section, LayerOffsets offsets, u32 tableLength, size_t attributeCount)
{
    WalkmeshLayer layer;
    ByteReader in(section, offsets.triangles);
    // The table's length is in bytes and a triangle takes 14, so 140 bytes hold ten.
    layer.triangles = in.array<WalkmeshTriangle>(tableLength / sizeof(WalkmeshTriangle));
    if (in.overran())
        return failure("walkmesh triangles run past the section");
    CORVATH_CHECK(checkTriangles(layer.triangles, attributeCount));

    // The triangles have to be read first, as they decide how many vertices to read.
    in.seek(offsets.vertices);
    layer.vertices = in.array<ShortVector>(countVertices(layer.triangles));
    if (in.overran())
        return failure("walkmesh vertices run past the section");
    return layer;
}

} // namespace

s32 sideOfEdge(PackedPoint from, PackedPoint to, PackedPoint point)
{
    // z goes in as the first coordinate, because the corners wind in (z, x); swapping the two
    // would turn the sign round and put the inner side outside.
    return normalClip(from.z, from.x, to.z, to.x, point.z, point.x);
}

FloorPlane triangleFloorHeight(const ShortVector& p0, const ShortVector& p1, const ShortVector& p2, s32 x, s32 z)
{
    // The normal need not have length 1, since its scale cancels out in the division below.
    const LongVector normal =
        crossProductFixed(normalizeVector(toLongVector(p1 - p0)), normalizeVector(toLongVector(p2 - p0)));
    // An upright plane has no single height at (x, z), and its normal.y would be the divisor.
    if (normal.y == 0)
        return {0, normal};
    // With p0.y at 100, x 10 beyond p0.x, z equal and a normal of (2896, -2896, 0), this is 100 +
    // -28960 / -2896 = 110.
    return {wrap16(p0.y + divide((p0.x - x) * normal.x + (p0.z - z) * normal.z, normal.y)), normal};
}

bool WalkmeshLayer::holds(s32 triangle) const
{
    // The cast makes a negative number huge, so kNoTriangle fails here before it can index
    // anything.
    return static_cast<size_t>(triangle) < triangles.size() &&
           std::ranges::max(triangles[triangle].vertices) < vertices.size();
}

std::array<ShortVector, 3> WalkmeshLayer::corners(s32 triangle) const
{
    const auto& indices = triangles[triangle].vertices;
    return {vertices[indices[0]], vertices[indices[1]], vertices[indices[2]]};
}

FloorPlane WalkmeshLayer::floorAt(s32 triangle, s32 x, s32 z) const
{
    const auto [p0, p1, p2] = corners(triangle);
    return triangleFloorHeight(p0, p1, p2, x, z);
}

std::optional<LocatedFloor> WalkmeshLayer::locate(s32 x, s32 z) const
{
    const PackedPoint point(x, z);
    for (s32 i = 0; i < std::ssize(triangles); ++i) {
        if (!holds(i))
            continue;
        const auto [v0, v1, v2] = corners(i);
        const PackedPoint p0(v0), p1(v1), p2(v2);
        // An edge counts as inside, so a point on a shared edge lies in both triangles and the
        // lower number wins.
        if (sideOfEdge(p0, p1, point) >= 0 && sideOfEdge(p1, p2, point) >= 0 && sideOfEdge(p2, p0, point) >= 0) {
            // The plane gets the whole x and z; the borrow in PackedPoint is for the edge tests
            // alone.
            const FloorPlane floor = floorAt(i, x, z);
            return LocatedFloor{wrap16(i), floor.height, floor.normal};
        }
    }
    return std::nullopt;
}

std::optional<FloorWord> Walkmesh::attributeOf(size_t layer, s32 triangle) const
{
    if (layer >= layers.size() || static_cast<size_t>(triangle) >= layers[layer].triangles.size())
        return std::nullopt;
    const u8 index = layers[layer].triangles[triangle].attribute;
    if (index >= attributeWords.size())
        return std::nullopt;
    return FloorWord::fromBits(attributeWords[index]);
}

Result<Walkmesh> parseWalkmesh(ByteSpan section)
{
    ByteReader header(section);
    const u32 layerCount = header.read<u32>();
    // The four lengths are there whatever the layer count, so the attribute offset is at byte 20
    // and the layers' offsets start at 24.
    const auto tableLengths = header.read<std::array<u32, kMaxWalkmeshLayers>>();
    ByteReader attributes(section, header.read<u32>());
    if (header.overran())
        return failure("walkmesh section is shorter than its header");
    const auto offsets = header.array<LayerOffsets>(layerCount);
    if (layerCount < 1 || layerCount > kMaxWalkmeshLayers || header.overran())
        return failure("walkmesh has ", layerCount, " layers");
    if (attributes.overran())
        return failure("walkmesh attribute words lie past the section");

    Walkmesh walkmesh;
    // No count is stored, so words are taken up to the section's end, or up to 256, as many as a
    // triangle's 8-bit attribute can name. They come before the layers, whose triangles are
    // checked against their number.
    walkmesh.attributeWords = attributes.array<u32>(std::min(attributes.remaining() / sizeof(u32), kMaxAttributeWords));
    for (u32 i = 0; i < layerCount; ++i) {
        CORVATH_TRY(layer, parseLayer(section, offsets[i], tableLengths[i], walkmesh.attributeWords.size())
                               .withContext(concat("layer ", i)));
        walkmesh.layers.push_back(std::move(layer));
    }
    return walkmesh;
}

} // namespace corvath
