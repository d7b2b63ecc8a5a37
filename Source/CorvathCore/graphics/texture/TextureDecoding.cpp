/*
 * Decodes rectangles of a texture page into RGBA bytes. Every public function ends in the same
 * loop and differs only in the rectangle, in where the colours come from and in whether
 * semi-transparency shows in alpha.
 */
#include "graphics/texture/TextureDecoding.h"

#include "graphics/texture/Texels.h"

namespace corvath {
namespace {

RgbaImage decodeArea(const Vram& vram, TexturePage page, PixelRect area, std::span<const Colour15> colours,
                     bool keepSemiTransparency)
{
    RgbaImage image{static_cast<u32>(area.width), static_cast<u32>(area.height)};
    // Sized in advance because the loop writes through an iterator, exactly four bytes a texel.
    // The area's sides must not be negative, or the unsigned casts would make them huge.
    image.texels.resize(size_t{image.width} * image.height * RgbaImage::kTexelSize);
    auto out = image.texels.begin();
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            Colour15 colour = texelAt(vram, page, area.x + x, area.y + y);
            // On a direct page the texel is the colour and `colours` goes unused. Otherwise it is
            // an index: 20 in a palette of 16 becomes the transparent colour, which gets alpha 0
            // whatever `keepSemiTransparency` says.
            if (page.depth != TexelDepth::Bits15)
                colour = colour < colours.size() ? colours[colour] : kTransparentColour;
            *out++ = widenChannel(redOf(colour));
            *out++ = widenChannel(greenOf(colour));
            *out++ = widenChannel(blueOf(colour));
            *out++ = colour == kTransparentColour ? 0 : keepSemiTransparency && isSemiTransparent(colour) ? 128 : 255;
        }
    }
    return image;
}

} // namespace

RgbaImage decodeTextureRgba(const Vram& vram, const TextureRef& texture, std::span<const Colour15> colours,
                            bool keepSemiTransparency)
{
    return decodeArea(vram, decodeTextureFlagsPage(texture.flags), texture.texels(), colours, keepSemiTransparency);
}

RgbaImage decodeTexture(const Vram& vram, const TextureRef& texture)
{
    // Room for `readClut` to put the colours in; it must live until the decoding is done.
    ClutColours room;
    return decodeTextureRgba(vram, texture, vram.readClut(texture.flags, room), false);
}

RgbaImage decodeTextureWithBlend(const Vram& vram, const TextureRef& texture)
{
    ClutColours room;
    return decodeTextureRgba(vram, texture, vram.readClut(texture.flags, room), true);
}

RgbaImage decodeTextureWithPalette(const Vram& vram, const TextureRef& texture, std::span<const Colour15> colours)
{
    // The palette in VRAM is not read, so the same texels can be shown in other colours.
    return decodeTextureRgba(vram, texture, colours, false);
}

RgbaImage decodeWholeTexturePage(const Vram& vram, TexturePage page, ClutPosition clut)
{
    ClutColours colours;
    // Fills the whole table whatever the page's depth; a 4-bit page then looks up only the first
    // 16 entries.
    for (int index = 0; index < std::ssize(colours); ++index)
        colours[index] = vram.pixel(clut.x + index, clut.y);
    return decodeArea(vram, page, {0, 0, kPageTexels, kPageTexels}, colours, true);
}

} // namespace corvath
