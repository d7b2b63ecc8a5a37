/*
 * Collects faces into one model part. The shapes come down to `quad` and `triangle`, which have
 * `addFace` set the kind, GPU code, texture words and vertex indices, and then fill in the texels
 * themselves. Vertices are shared across the whole part through `vertexAt`, so the order of calls
 * decides the order of both vertices and primitives.
 */
#include "Formats/MeshBuilder.h"

#include "graphics/primitives/GpuPrimitive.h"

#include <algorithm>

namespace sample {

u16 MeshBuilder::vertexAt(const ShortVector& position)
{
    // A search that finds nothing gives the size of the list, which is just the index the new
    // vertex gets. Indices are 16 bits wide, which limits how many different positions a part can
    // have.
    const size_t index = std::ranges::find(part_.vertices, position) - part_.vertices.begin();
    if (index == part_.vertices.size())
        part_.vertices.push_back(position);
    return static_cast<u16>(index);
}

MdlPrimitive& MeshBuilder::addFace(std::span<const ShortVector> corners, const Surface& surface)
{
    const bool isQuad = corners.size() == 4;
    const auto& [red, green, blue] = surface.colour;
    MdlPrimitive face{.red = red, .green = green, .blue = blue};
    face.kind = (isQuad ? kPolygonQuad : 0) | (surface.lit ? 0 : kPolygonUnlit);
    face.gpuCode = gpu::kPolygon | (isQuad ? gpu::kQuad : 0) | (surface.semiTransparent ? gpu::kSemiTransparent : 0);
    if (surface.texture) {
        face.kind |= kPolygonTextured;
        // A textured triangle has no room for a colour.
        face.gpuCode |= gpu::kTextured | (isQuad || surface.lit ? 0 : gpu::kRawTexture);
        face.texturePage = encodeTexturePage(surface.texture->page);
        face.clut = encodeClutWord(surface.texture->clut);
    }
    for (size_t corner = 0; corner < corners.size(); ++corner)
        face.indices[corner] = vertexAt(corners[corner]);
    // One lit face is enough to set this for the whole part, and later unlit faces leave it set.
    if (surface.lit)
        part_.lightDataRoom = 1;
    // The reference holds only until the next face is added, as the list may then move.
    return part_.primitives.emplace_back(face);
}

MeshBuilder& MeshBuilder::quad(const std::array<ShortVector, 4>& corners, const Surface& surface)
{
    MdlPrimitive& face = addFace(corners, surface);
    if (surface.texture) {
        const auto [left, top, right, bottom] = surface.texture->texels;
        face.texels = {{{left, top}, {right, top}, {left, bottom}, {right, bottom}}};
    }
    return *this;
}

MeshBuilder& MeshBuilder::triangle(const std::array<ShortVector, 3>& corners, const Surface& surface)
{
    MdlPrimitive& face = addFace(corners, surface);
    if (surface.texture) {
        const auto [left, top, right, bottom] = surface.texture->texels;
        // The sum is taken as an int, so it cannot overflow a byte: 100 and 200 give 150.
        face.texels = {{{left, bottom}, {u8((left + right) / 2), top}, {right, bottom}}};
    }
    return *this;
}

MeshBuilder& MeshBuilder::grid(const ShortVector& topLeft, const ShortVector& across, const ShortVector& down,
                               int columns, int rows, const Surface& surface)
{
    ShortVector rowStart = topLeft;
    for (int row = 0; row < rows; ++row, rowStart = rowStart + down) {
        ShortVector tile = rowStart;
        // Neighbouring tiles share corners: three columns by two rows make six quads but, with no
        // corners coinciding otherwise, 12 vertices rather than 24.
        for (int column = 0; column < columns; ++column, tile = tile + across)
            quad({tile, tile + across, tile + down, tile + across + down}, surface);
    }
    return *this;
}

MeshBuilder& MeshBuilder::box(const ShortVector& low, const ShortVector& high, const Surface& sides, const Surface& top)
{
    // The top's corners, in the order that passes each side from its left to its right.
    const std::array<ShortVector, 4> rim{
        {low, {high.x, low.y, low.z}, {high.x, low.y, high.z}, {low.x, low.y, high.z}}};
    // As y grows downwards, `low.y` is the top, and adding this takes a corner of the rim to the
    // bottom.
    const ShortVector drop{0, wrap16(high.y - low.y), 0};
    for (size_t side = 0; side < rim.size(); ++side) {
        const ShortVector& next = rim[(side + 1) % rim.size()];
        quad({rim[side], next, rim[side] + drop, next + drop}, sides);
    }
    // Seen from above with high z at the far edge, `rim[3]` and `rim[2]` are the upper corners.
    // The bottom is left open.
    return quad({rim[3], rim[2], rim[0], rim[1]}, top);
}

} // namespace sample
