/*
 * Morphs vertices by weighted deltas, and works out which texture page and CLUT a part leaves in
 * force. Both functions leave the part itself unchanged and lean on the reader, which has checked
 * the delta indices and noted the texture state on each primitive.
 */
#include "graphics/model/MdlModel.h"

#include "base/Arithmetic.h"

#include <algorithm>

namespace corvath {

void applyMimeDeltas(const MdlPart& part, std::span<const s32> weights, std::span<ShortVector> vertices)
{
    if (!part.mime)
        return;
    // Has to come before the deltas, or it would undo them.
    for (const u16 index : part.mime->resetList)
        vertices[index] = part.vertices[index];

    for (size_t key = 0; key < std::min(part.mime->keys.size(), weights.size()); ++key) {
        const s32 weight = weights[key];
        if (weight == 0)
            continue;
        for (const MimeDelta& delta : part.mime->keys[key].vertexDeltas) {
            ShortVector& vertex = vertices[delta.index];
            // The product is shifted, not the delta: a weight of 2048 is one half and turns 10
            // into 5. The shift rounds down, so -1 at that weight stays -1.
            vertex.x = wrap16(vertex.x + (weight * delta.dx >> 12));
            vertex.y = wrap16(vertex.y + (weight * delta.dy >> 12));
            vertex.z = wrap16(vertex.z + (weight * delta.dz >> 12));
        }
    }
}

u32 lastPolygonTextureWords(const MdlPart& part, u32 defaults)
{
    const auto last = std::find_if(part.primitives.rbegin(), part.primitives.rend(), [](const MdlPrimitive& primitive) {
        return polygonKindInfo(primitive.kind).hasTextureWords();
    });
    if (last == part.primitives.rend())
        return defaults;
    // The reader copies the current state to each primitive with texture words, so the last one
    // holds the final values.
    const u32 page = last->usesDefaultPage ? defaults & 0xFFFF : last->texturePage;
    const u32 clut = last->usesDefaultClut ? defaults >> 16 : last->clut;
    return page | clut << 16;
}

} // namespace corvath
