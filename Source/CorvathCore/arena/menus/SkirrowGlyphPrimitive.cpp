/*
 * Turns one laid-out glyph into a textured quad by unpacking its packed texture and colour words.
 */
#include "arena/menus/SkirrowGlyphPrimitive.h"

#include "arena/state/SkirrowText.h"
#include "graphics/primitives/GpuPrimitive.h"

namespace corvath {
namespace {

constexpr u8 kTexturedQuad = 0x2C;

GpuVertex corner(s16 x, s16 y, u16 texture, const Rgb& colour)
{
    // The low byte is u and the high byte v: 0x7810 gives u 16 and v 120.
    return {.x = x, .y = y, .u = static_cast<u8>(texture), .v = static_cast<u8>(texture >> 8), .colour = colour};
}

} // namespace

GpuPrimitive glyphPrimitive(const SkirrowGlyph& glyph, u16 palette, u16 page)
{
    const Rgb colour{static_cast<u8>(glyph.redGreen), static_cast<u8>(glyph.redGreen >> 8), glyph.blue};
    GpuPrimitive primitive;
    primitive.command = kTexturedQuad;
    // The corners go row by row, top left, top right, bottom left, bottom right, not around the
    // outline; another order would twist the quad.
    primitive.vertices = {corner(glyph.left, glyph.top, glyph.topLeft, colour),
                          corner(glyph.right, glyph.top, glyph.topRight, colour),
                          corner(glyph.left, glyph.bottom, glyph.bottomLeft, colour),
                          corner(glyph.right, glyph.bottom, glyph.bottomRight, colour)};
    primitive.clut = palette;
    primitive.texturePage = page;
    return primitive;
}

} // namespace corvath
