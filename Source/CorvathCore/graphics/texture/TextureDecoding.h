// Reads textures back out of VRAM as ordinary pictures, for exports and texture packs.
#pragma once

#include "graphics/texture/TextureRef.h"

namespace corvath {

class Vram;

struct RgbaImage {
    static constexpr size_t kTexelSize = 4;

    u32 width = 0;
    u32 height = 0;

    /// Red, green, blue and alpha, row by row from the top.
    Bytes texels{};
};

/// An index beyond `colours` is transparent. With `keepSemiTransparency` a flagged colour gets alpha 128.
RgbaImage decodeTextureRgba(const Vram& vram, const TextureRef& texture, std::span<const Colour15> colours,
                            bool keepSemiTransparency);

/// Through the palette that the texture names in VRAM; the second keeps semi-transparency.
RgbaImage decodeTexture(const Vram& vram, const TextureRef& texture);
RgbaImage decodeTextureWithBlend(const Vram& vram, const TextureRef& texture);

RgbaImage decodeTextureWithPalette(const Vram& vram, const TextureRef& texture, std::span<const Colour15> colours);

/// All 256 x 256 texels, keeping semi-transparency.
RgbaImage decodeWholeTexturePage(const Vram& vram, TexturePage page, ClutPosition clut);

} // namespace corvath
