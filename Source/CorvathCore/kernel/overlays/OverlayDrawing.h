// What the overlays share in setting their own texts and shading the picture.
#pragma once

#include "graphics/screen/PictureSize.h"
#include "graphics/screen/ScreenQuad.h"
#include "graphics/vram/VramImage.h"
#include "text/codec/AsciiGlyphs.h"
#include "text/font/GlyphDrawing.h"

namespace corvath {

constexpr VramRect kPictureArea{0, 0, kPictureWidth, kPictureHeight};

inline GlyphCode glyphOrSpace(char character)
{
    return asciiToGlyph(character).value_or(*asciiToGlyph(' '));
}

inline VramImage blankImage(VramRect rect)
{
    return {rect, std::vector<u16>(rect.area())};
}

/// Calls `visit(column, row, cell)` for each cell that is not empty.
template <typename Visit>
void forEachGlyphCell(const GlyphRaster& raster, Visit visit)
{
    for (s32 row = 0; row < kGlyphBoxRows; ++row) {
        for (s32 column = 0; column < kGlyphColumns; ++column) {
            if (const u8 cell = raster[row][column])
                visit(column, row, cell);
        }
    }
}

/// An untextured quad that blends with what lies behind it, shading from its top to its bottom.
inline ScreenQuad blendedQuad(VramRect rect, Rgb top, Rgb bottom, BlendMode mode)
{
    ScreenQuad quad = ScreenQuad::fromRect(rect, {top, top, bottom, bottom});
    quad.semiTransparent = SemiTransparency::ByTexel;
    quad.blendMode = mode;
    return quad;
}

} // namespace corvath
