// The two tiny fonts of the prompt glyphs.
#pragma once

#include "graphics/glyphs/GlyphImage.h"

#include <optional>
#include <string_view>

namespace corvath {

/// The small font is 5 rows high, and its lower-case letters are icons. The big one is 5 x 7 and has only A, B, X
/// and Y.
enum class GlyphFont : u8 { Small, Big };

/// In the small font at scale 1, with the gap behind the last character.
int glyphTextAdvance(std::string_view text);

void drawGlyphText(GlyphImage& picture, std::string_view text, int x, int y, int scale, GlyphFont font, Colour15 colour,
                   Colour15 shadow = kTransparentColour, int shadowOffset = 0);

/// Centres the text in the picture's width and in the rows from `top` on, at scale 2 if that fits and else at 1.
void drawFittedLabel(GlyphImage& picture, std::string_view text, int top, int availableHeight, int maxWidth,
                     Colour15 colour, std::optional<Colour15> shadow);

} // namespace corvath
