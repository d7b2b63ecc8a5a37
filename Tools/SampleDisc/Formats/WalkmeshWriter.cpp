#include "Formats/WalkmeshWriter.h"

#include "base/ByteWriter.h"

#include <algorithm>
#include <map>

namespace sample {
namespace {

u16 vertexIndex(WalkmeshLayer& layer, const ShortVector& vertex)
{
    const auto index = static_cast<size_t>(std::ranges::find(layer.vertices, vertex) - layer.vertices.begin());
    if (index == layer.vertices.size())
        layer.vertices.push_back(vertex);
    return static_cast<u16>(index);
}

void addTriangle(WalkmeshLayer& layer, const FloorFace& face, ShortVector a, ShortVector b, ShortVector c)
{
    if (sideOfEdge(PackedPoint(a), PackedPoint(b), PackedPoint(c)) < 0)
        std::swap(b, c);
    layer.triangles.push_back({.vertices = {vertexIndex(layer, a), vertexIndex(layer, b), vertexIndex(layer, c)},
                               .attribute = face.attribute,
                               .rise = face.rise});
}

/// Whether the edge `from` to `to` lies higher anywhere than the same edge of the triangle across it, which runs
/// from `to` to `from` there. y grows downward.
bool standsAbove(ShortVector from, ShortVector to, ShortVector otherFrom, ShortVector otherTo)
{
    return from.y < otherTo.y || to.y < otherFrom.y;
}

/// Two triangles that wind alike run along their shared edge in opposite directions. Across a ledge only the higher
/// one is linked to the lower, so that the party can step down from it but not up onto it.
void linkNeighbours(WalkmeshLayer& layer)
{
    struct Side {
        s16 triangle;
        size_t edge;
        ShortVector from, to;
    };
    std::map<std::array<s16, 4>, Side> sides;
    for (s16 triangle = 0; triangle < std::ssize(layer.triangles); ++triangle) {
        const auto corners = layer.corners(triangle);
        for (size_t edge = 0; edge < 3; ++edge) {
            const ShortVector from = corners[edge], to = corners[(edge + 1) % 3];
            sides[{from.x, from.z, to.x, to.z}] = {triangle, edge, from, to};
            const auto found = sides.find({to.x, to.z, from.x, from.z});
            if (found == sides.end())
                continue;
            const Side& other = found->second;
            const bool above = standsAbove(from, to, other.from, other.to);
            const bool below = standsAbove(other.from, other.to, from, to);
            if (above || !below)
                layer.triangles[triangle].neighbours[edge] = other.triangle;
            if (below || !above)
                layer.triangles[other.triangle].neighbours[other.edge] = triangle;
        }
    }
}

} // namespace

FloorFace floorRectangle(s16 x0, s16 z0, s16 x1, s16 z1, s16 y, u8 attribute)
{
    return {{{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}}, attribute};
}

WalkmeshLayer makeWalkmeshLayer(const std::vector<FloorFace>& faces)
{
    WalkmeshLayer layer;
    for (const FloorFace& face : faces)
        for (size_t i = 2; i < face.corners.size(); ++i)
            addTriangle(layer, face, face.corners[0], face.corners[i - 1], face.corners[i]);
    linkNeighbours(layer);
    return layer;
}

Bytes writeWalkmesh(const Walkmesh& walkmesh)
{
    constexpr size_t kLengthsAt = 4, kAttributeOffsetAt = 20, kLayerOffsetsAt = 24;
    ByteWriter out;
    const auto pointHere = [&](size_t from) { out.writeAt<u32>(from, static_cast<u32>(out.size())); };

    out.write<u32>(static_cast<u32>(walkmesh.layers.size()));
    out.padTo(kLayerOffsetsAt + 8 * walkmesh.layers.size());
    for (size_t i = 0; i < walkmesh.layers.size(); ++i) {
        const WalkmeshLayer& layer = walkmesh.layers[i];
        out.writeAt<u32>(kLengthsAt + 4 * i, static_cast<u32>(std::span(layer.triangles).size_bytes()));
        pointHere(kLayerOffsetsAt + 8 * i);
        out.array<WalkmeshTriangle>(layer.triangles);
        out.alignTo(4);
        pointHere(kLayerOffsetsAt + 8 * i + 4);
        out.array<ShortVector>(layer.vertices);
    }
    pointHere(kAttributeOffsetAt);
    out.array<u32>(walkmesh.attributeWords);
    return out.take();
}

} // namespace sample
