// A screen quad's coordinates as plain lists, in vertex order, for comparing.
#pragma once

#include "graphics/screen/ScreenQuad.h"

namespace corvath::test {

using Floats = std::vector<float>;

inline Floats cornersOf(const ScreenQuad& quad)
{
    Floats corners;
    for (const ScreenVertex& vertex : quad.vertices)
        corners.insert(corners.end(), {vertex.x, vertex.y});
    return corners;
}

inline Floats texelsOf(const ScreenQuad& quad)
{
    Floats texels;
    for (const ScreenVertex& vertex : quad.vertices)
        texels.insert(texels.end(), {vertex.u, vertex.v});
    return texels;
}

/// From its first vertex to its last.
inline Floats box(float left, float top, float right, float bottom)
{
    return {left, top, right, top, left, bottom, right, bottom};
}

} // namespace corvath::test
