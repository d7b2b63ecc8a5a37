// ASCII characters as glyphs of the game's font, and as the full-width Shift-JIS pairs of chapter and save titles.
#pragma once

#include "text/codec/GlyphCode.h"

#include <optional>

namespace corvath {

/// The font has letters, digits, the space and + , - . / [ ] = ! " # % & ' ( ) : ?
std::optional<GlyphCode> asciiToGlyph(char character);
std::optional<char> glyphToAscii(GlyphCode glyph);

/// In the order of its bytes in a file.
struct ShiftJisPair {
    u8 lead = 0;
    u8 trail = 0;

    friend bool operator==(ShiftJisPair, ShiftJisPair) = default;
};

std::optional<char> fullWidthToAscii(u8 lead, u8 trail);
std::optional<ShiftJisPair> asciiToFullWidth(char character);
std::optional<GlyphCode> fullWidthToGlyph(u8 lead, u8 trail);

} // namespace corvath
