/*
 * Edits a screen quad in place: its texture and texels, its size about the centre, or its
 * horizontal position.
 */
#include "graphics/glyphs/GlyphQuads.h"

#include <algorithm>

namespace corvath {

void retexture(ScreenQuad& quad, QuadTexture texture, PixelRect texels)
{
    // Has to be read before the assignment below replaces the old texture.
    texture.page.blendMode = quad.texture->page.blendMode;
    quad.texture = texture;
    quad.texelBounds.reset();
    // Taken before the loop overwrites the vertices. A corner at the least u gets the left texel
    // edge and the others the right, so a mirrored quad stays mirrored.
    const float leastU = leastOf(quad, &ScreenVertex::u), leastV = leastOf(quad, &ScreenVertex::v);
    for (ScreenVertex& vertex : quad.vertices) {
        vertex.u = static_cast<float>(vertex.u == leastU ? texels.x : texels.x + texels.width);
        vertex.v = static_cast<float>(vertex.v == leastV ? texels.y : texels.y + texels.height);
    }
}

void scaleAboutCentre(ScreenQuad& quad, float factorX, float factorY)
{
    float centreX = 0, centreY = 0;
    for (const ScreenVertex& vertex : quad.vertices) {
        centreX += vertex.x / 4;
        centreY += vertex.y / 4;
    }
    for (ScreenVertex& vertex : quad.vertices) {
        vertex.x = centreX + (vertex.x - centreX) * factorX;
        vertex.y = centreY + (vertex.y - centreY) * factorY;
    }
}

void moveRight(ScreenQuad& quad, float distance)
{
    for (ScreenVertex& vertex : quad.vertices)
        vertex.x += distance;
}

float leastOf(const ScreenQuad& quad, float ScreenVertex::*coordinate)
{
    return std::ranges::min(quad.vertices, {}, coordinate).*coordinate;
}

} // namespace corvath
