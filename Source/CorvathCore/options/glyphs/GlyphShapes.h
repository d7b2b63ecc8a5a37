// The drawn pieces of the prompt glyphs: backgrounds that fill the picture, and icons centred on it in a square box.
#pragma once

#include "graphics/glyphs/GlyphImage.h"
#include "kernel/pad/ButtonGlyph.h"

namespace corvath {

void drawKeycap(GlyphImage& picture);
void drawRoundButton(GlyphImage& picture);
void drawRoundedButton(GlyphImage& picture);
void drawFlatKey(GlyphImage& picture);

/// The console's cross, circle, square or triangle, by its place on the pad.
void drawConsoleShape(GlyphImage& picture, FacePosition shape, int box, double halfStroke, Colour15 colour);

/// The arm that points toward `lit` is white.
void drawDpad(GlyphImage& picture, FacePosition lit, int box);

void drawViewIcon(GlyphImage& picture, int box);
void drawMenuIcon(GlyphImage& picture, int box);

/// One of the four dots of a face-button diamond: a shining ball when lit, else a dim disc.
void drawDiamondDot(GlyphImage& picture, FacePosition place, Colour15 colour, bool lit);

} // namespace corvath
