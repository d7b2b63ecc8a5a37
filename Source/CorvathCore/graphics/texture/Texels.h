// Reading single texels of a page, for everything that looks into textures.
#pragma once

#include "graphics/vram/Vram.h"

namespace corvath {

/// The palette index at (u, v) from the page's origin, or the colour itself on a direct page. The place may lie
/// outside the page.
inline u16 texelAt(const Vram& vram, const TexturePage& page, int u, int v)
{
    const int shift = texelShift(page.depth);
    const int bits = 16 >> shift;
    const u16 unit = vram.pixel(page.x + (u >> shift), page.y + v);
    return static_cast<u16>((unit >> (u & ((1 << shift) - 1)) * bits) & ((1 << bits) - 1));
}

} // namespace corvath
