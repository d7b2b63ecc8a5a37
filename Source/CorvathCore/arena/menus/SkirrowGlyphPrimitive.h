// A glyph of the arena's own font as the GPU draws it: one textured four-point primitive in the font's page and
// palette, each corner in the glyph's colour.
#pragma once

#include "base/Types.h"

namespace corvath {

struct GpuPrimitive;
struct SkirrowGlyph;

GpuPrimitive glyphPrimitive(const SkirrowGlyph& glyph, u16 palette, u16 page);

} // namespace corvath
