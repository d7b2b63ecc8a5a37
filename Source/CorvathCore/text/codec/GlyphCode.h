// The number of a glyph of the game's font.
#pragma once

#include "base/Types.h"

#include <string>
#include <unordered_map>

namespace corvath {

/// `lead << 8 | code`, everywhere: 0x0041 is a single-byte glyph, 0xFE05 the one that game text writes as FE 05.
using GlyphCode = u16;

constexpr GlyphCode kFirstGlyph = 0x10;
constexpr GlyphCode kLastAsciiGlyph = 0x60;
constexpr GlyphCode kCircleGlyph = 0x6E;
constexpr GlyphCode kSquareGlyph = 0x6F;
constexpr GlyphCode kTriangleGlyph = 0x70;
constexpr GlyphCode kCrossGlyph = 0x7F;
constexpr GlyphCode kLastSingleByteGlyph = 0xFD;
constexpr GlyphCode kFirstTwoByteGlyph = 0xFE00;
constexpr GlyphCode kLastTwoByteGlyph = 0xFE3C;
/// The one glyph that lies in the executable and not in the font file.
constexpr GlyphCode kBoxGlyph = 0xFFFF;

/// In game text, a byte from this one up begins a two-byte glyph.
constexpr u8 kFirstLeadByte = 0xFE;

constexpr GlyphCode makeGlyphCode(u8 lead, u8 code)
{
    return static_cast<GlyphCode>(lead << 8 | code);
}

/// 0 for a single-byte glyph.
constexpr u8 leadByteOf(GlyphCode glyph)
{
    return static_cast<u8>(glyph >> 8);
}

constexpr u8 codeByteOf(GlyphCode glyph)
{
    return static_cast<u8>(glyph);
}

/// Text is measured in units of one 16-bit word of a 4-bit picture.
constexpr s32 kPixelsPerTextUnit = 4;
constexpr s32 kNarrowGlyphWidth = 2;
constexpr s32 kWideGlyphWidth = 3;

/// The width in text units that the game's own font gives a glyph: narrow for those of ASCII, else wide.
constexpr s32 defaultGlyphWidth(GlyphCode glyph)
{
    return glyph <= kLastAsciiGlyph ? kNarrowGlyphWidth : kWideGlyphWidth;
}

/// Widths that take the place of the usual ones.
using GlyphWidthMap = std::unordered_map<GlyphCode, s32>;

/// The map's width for the glyph, or else the default.
s32 glyphWidthIn(const GlyphWidthMap& widths, GlyphCode glyph);

/// Appends the one or two bytes that stand for the glyph in game text.
void appendGlyph(Bytes& text, GlyphCode glyph);

/// Those bytes in upper-case hexadecimal: "10", "FE00".
std::string formatGlyphCode(GlyphCode glyph);

} // namespace corvath
