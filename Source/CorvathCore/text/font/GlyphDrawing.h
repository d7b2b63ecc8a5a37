// Draws glyphs into 4-bit pictures. A pixel holds two planes of two bits, so one picture carries two texts and the
// palette chooses which of them shows.
#pragma once

#include "text/font/MessageFont.h"

namespace corvath {

/// The bits of a pixel in one plane.
constexpr u8 kGlyphInk = 1;
constexpr u8 kGlyphOutline = 2;

/// A glyph with a pixel of outline above, below and to the left.
constexpr s32 kGlyphBoxRows = kGlyphRows + 2;
using GlyphRaster = std::array<std::array<u8, kGlyphColumns>, kGlyphBoxRows>;

/// Ink beside ink has both bits. A glyph that the font lacks is empty.
GlyphRaster rasterizeGlyph(const MessageFont& font, GlyphCode code);

/// Draws a glyph's box into plane 0 or 1 of the top rows of a picture that is `stride` words wide, at `x` in the
/// font's unit. What falls outside `words` is left out, and no font draws an empty box. Pixel mode also needs the
/// `GlyphPlacement::stepRest` that the glyph was typed with.
void drawGlyphPixels(const MessageFont* font, GlyphCode code, std::span<u16> words, s32 stride, s32 x, s32 plane,
                     u8 stepRest);

} // namespace corvath
