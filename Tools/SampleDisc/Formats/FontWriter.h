// Writes the message font from glyphs drawn as text art.
#pragma once

#include "Formats/BuildError.h"
#include "text/font/MessageFont.h"

#include <map>

namespace sample {

/// Glyphs that stand side by side, a space between each two, with '#' for ink. The art's first line is `firstRow`.
std::vector<FontGlyph> readGlyphArt(std::string_view art, s32 firstRow = 0);

/// The game knows some pictures only by their CRC-32. This gives a glyph that CRC through the four columns that are
/// never drawn.
FontGlyph withCrc32(FontGlyph glyph, u32 crc);

/// As the font file and the executable store it.
Bytes writeGlyph(const FontGlyph& glyph);

/// Every code of the font sheet has a place, blank where no glyph is given. The glyphs of ASCII are narrow.
Bytes writeMessageFont(const std::map<GlyphCode, FontGlyph>& glyphs);

} // namespace sample
