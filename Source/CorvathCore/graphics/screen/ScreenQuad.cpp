/*
 * Builds rectangular quads for the screen draw list and pairs the quads of two successive lists by
 * key. The two factories share setCorners: fromRect makes an untextured quad with a colour for
 * each corner, fromCoords a textured one in a single colour. Both leave the key at 0, so a quad
 * takes part in the matching only after its maker sets one.
 */
#include "graphics/screen/ScreenQuad.h"

namespace corvath {

ScreenQuad ScreenQuad::fromRect(VramRect rect, const std::array<Rgb, 4>& colours)
{
    ScreenQuad quad;
    quad.setCorners(rect.x, rect.y, rect.width, rect.height);
    for (size_t i = 0; i < colours.size(); ++i)
        quad.vertices[i].colour = colours[i];
    // Without this the renderer would use the first corner's colour for the whole quad.
    quad.gouraud = true;
    return quad;
}

ScreenQuad ScreenQuad::fromCoords(s32 x, s32 y, s32 width, s32 height, const QuadTexture& texture, u8 u, u8 v,
                                  Rgb colour)
{
    const float across = static_cast<float>(width), down = static_cast<float>(height);
    ScreenQuad quad;
    quad.setCorners(static_cast<float>(x), static_cast<float>(y), across, down);
    quad.setTexels(u, v, across, down);
    quad.setColour(colour);
    quad.texture = texture;
    return quad;
}

void ScreenQuad::setCorners(float x, float y, float width, float height)
{
    vertices[0].x = vertices[2].x = x;
    vertices[1].x = vertices[3].x = x + width;
    vertices[0].y = vertices[1].y = y;
    vertices[2].y = vertices[3].y = y + height;
}

void ScreenQuad::setTexels(float u, float v, float width, float height)
{
    // The far edge is start plus size as a float, so it doesn't wrap at 256: u 250 and width 10
    // end at 260.
    vertices[0].u = vertices[2].u = u;
    vertices[1].u = vertices[3].u = u + width;
    vertices[0].v = vertices[1].v = v;
    vertices[2].v = vertices[3].v = v + height;
}

void ScreenQuad::setColour(Rgb colour)
{
    for (ScreenVertex& vertex : vertices)
        vertex.colour = colour;
}

void matchQuadsWithPrevious(std::span<const ScreenQuad> previous, std::span<const ScreenQuad> current,
                            std::vector<s32>& matches, KeyIndex& scratch)
{
    // Drops whatever the scratch index held, so one KeyIndex can serve several lists in turn.
    scratch.rebuild(previous);
    matches.clear();
    for (const ScreenQuad& quad : current) {
        // Key 0 is tested first, since unkeyed quads in the previous list are indexed under 0 too
        // and would otherwise be found.
        const s32 match = quad.key == 0 ? kNoMatch : scratch.find(quad.key);
        matches.push_back(match != kNoMatch && previous[match].vertexCount == quad.vertexCount ? match : kNoMatch);
    }
}

} // namespace corvath
