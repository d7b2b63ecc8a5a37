// The changes that put another picture on a screen quad.
#pragma once

#include "graphics/screen/ScreenQuad.h"

namespace corvath {

/// Shows `texels` of `texture` the same way round as the quad's texture was, keeping its blend mode. The quad
/// must be textured.
void retexture(ScreenQuad& quad, QuadTexture texture, PixelRect texels);

void scaleAboutCentre(ScreenQuad& quad, float factorX, float factorY);
void moveRight(ScreenQuad& quad, float distance);

/// The least of a coordinate over the four vertices.
float leastOf(const ScreenQuad& quad, float ScreenVertex::*coordinate);

} // namespace corvath
