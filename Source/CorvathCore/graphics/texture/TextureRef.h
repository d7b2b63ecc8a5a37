// A rectangle of texels in a texture page, and the ways to gather many into the pictures that a texture pack sees.
#pragma once

#include "graphics/vram/VramImage.h"

#include <compare>

namespace corvath {

struct VramRegion;

struct TextureRef {
    TextureFlags flags = 0;
    u8 u = 0;
    u8 v = 0;
    u16 width = 0;
    u16 height = 0;

    /// When `wholeWidth` is not 0: the whole picture that the rectangle is a part of, which may leave the page.
    s16 wholeX = 0;
    s16 wholeY = 0;
    s16 wholeWidth = 0;
    s16 wholeHeight = 0;

    /// The texels that are hashed and decoded, from the page's origin: the whole picture if there is one.
    PixelRect texels() const;
    VramRect vramRect() const;

    friend auto operator<=>(const TextureRef&, const TextureRef&) = default;
};

struct RegionTextureRef {
    TextureRef texture;
    SharedPalette colours;

    /// When not 0, it stands in for the computed key.
    TextureKey key = 0;
};

/// Both corners are included. A second corner before the first gives one texel.
TextureRef makeTextureRef(TextureFlags flags, u8 firstU, u8 firstV, u8 lastU, u8 lastV);
TextureRef makePageTextureRef(TextureFlags flags);

/// Appends a reference for each region of the page's depth that reaches into it.
void listRegionsInTexturePage(std::span<const VramRegion> regions, TextureFlags flags, std::vector<TextureRef>& out);

/// Appends a reference for each region, in the page that holds its corner.
void regionTextureRefs(std::span<const VramRegion> regions, std::vector<RegionTextureRef>& out);

/// Unites rectangles of equal flags that overlap or touch, until none do. Sorted by flags, v and u.
std::vector<TextureRef> mergeTextureRefs(std::vector<TextureRef> textures);

/// One bounding rectangle for each value of the flags.
std::vector<TextureRef> boundTextureRefs(std::vector<TextureRef> textures);

} // namespace corvath
