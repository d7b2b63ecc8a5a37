// A label in the message font as a picture of its own, for a sprite sheet to show where the game has no word.
#pragma once

#include "graphics/glyphs/GlyphImage.h"

#include <string_view>

namespace corvath {

class MessageFont;

/// Sets ASCII text tightly, neighbours sharing a column of outline. `palette` is indexed by a glyph cell's value;
/// a value that it lacks is transparent.
GlyphImage renderGlyphImage(const MessageFont& font, std::span<const Colour15> palette, std::string_view text);

} // namespace corvath
