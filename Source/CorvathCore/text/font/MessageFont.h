// The font of all the game's messages and menus: one-bit glyphs of 11 rows, 8 or 12 pixels apart.
#pragma once

#include "base/Result.h"
#include "text/codec/GlyphCode.h"

#include <array>

namespace corvath {

constexpr s32 kGlyphRows = 11;
constexpr s32 kGlyphColumns = 12;
/// A stored glyph: its rows, big-endian.
constexpr size_t kGlyphSize = 2 * kGlyphRows;

/// Bit 15 of a row is its leftmost pixel. Only pixel mode draws more than `kGlyphColumns` of them.
using FontGlyph = std::array<u16, kGlyphRows>;

constexpr u16 glyphColumnBit(s32 column)
{
    return static_cast<u16>(0x8000 >> column);
}

/// The front of the font file.
struct FontHeader {
    u16 unused = 0;
    /// Where the glyphs begin.
    u16 headerSize = 0;
    /// The first lead byte that has glyphs.
    u8 leadCode = 0;
    u8 padding = 0;
    /// From the first glyph to the first two-byte glyph.
    u16 twoByteOffset = 0;
    /// How many glyphs from `firstCode` on are narrow, and how many of those that `leadCode` leads.
    u16 narrowSingleByteCount = 0;
    u16 narrowTwoByteCount = 0;
    /// The first single-byte code that has a glyph.
    u16 firstCode = 0;
};
static_assert(sizeof(FontHeader) == 14);

/// A font shows a face button at its code only when the stored glyph has this CRC-32: translations draw letters
/// over them.
struct FaceButtonPicture {
    GlyphCode glyph;
    u32 crc;
    /// Its bit number among the pad's buttons.
    u8 button;
};

inline constexpr std::array<FaceButtonPicture, 4> kFaceButtonPictures = {{
    {kCircleGlyph, 0x7B1ABF8F, 13},
    {kSquareGlyph, 0x0DDA394B, 15},
    {kTriangleGlyph, 0x27FB8567, 12},
    {kCrossGlyph, 0xC7E4980B, 14},
}};

constexpr u32 kMarkerGlyphCrc = 0xE7C3C101;

class MessageFont {
public:
    /// A width in pixels for each code byte.
    using PixelWidths = std::array<u8, 256>;

    u8 leadCode() const { return header_.leadCode; }
    u16 firstCode() const { return header_.firstCode; }

    /// One version of the game sets its text proportionally. Widths and positions are then pixels, not text units.
    bool pixelMode() const { return pixelMode_; }

    std::optional<FontGlyph> glyph(GlyphCode code) const;

    /// What pixel mode draws for a code byte: below `firstCode`, that is bytes of the header.
    FontGlyph rawGlyph(u8 code) const;

    /// How far the pen moves.
    s32 glyphWidth(GlyphCode code) const;
    u8 drawnWidth(u8 code) const { return drawnWidths_[code]; }

    /// The pad button's bit number, for a glyph that is the picture of one.
    std::optional<u8> faceButtonOfGlyph(GlyphCode code) const;

    /// The glyph that the save screens put behind the title of a flagged save.
    std::optional<GlyphCode> markerGlyph() const { return markerGlyph_; }

    /// Stores `kGlyphColumns` of each row, and says whether the font has a place for the code.
    bool writeGlyph(GlyphCode code, const FontGlyph& rows);
    void setWidth(GlyphCode code, s32 width) { widthMap_[code] = width; }

    /// Turns pixel mode on.
    void setPixelWidths(const PixelWidths& advance, const PixelWidths& drawn);

private:
    friend Result<MessageFont> parseMessageFont(ByteSpan file, ByteSpan extraGlyph);

    s64 singleByteOffset(u8 code) const;
    /// Where `file_` holds the glyph.
    std::optional<size_t> offsetOf(GlyphCode code) const;
    bool hasCrc(GlyphCode code, u32 crc) const;
    void recognisePictures();

    Bytes file_;
    FontHeader header_;
    std::array<u8, kGlyphSize> extraGlyph_{};
    std::vector<FaceButtonPicture> buttonGlyphs_;
    std::optional<GlyphCode> markerGlyph_;
    GlyphWidthMap widthMap_;
    bool pixelMode_ = false;
    PixelWidths advanceWidths_{};
    PixelWidths drawnWidths_{};
};

/// `extraGlyph` is the stored form of `kBoxGlyph`.
Result<MessageFont> parseMessageFont(ByteSpan file, ByteSpan extraGlyph);

/// The pixels that one step of a position or a width stands for. No font counts as a font of text units.
inline s32 pixelsPerFontUnit(const MessageFont* font)
{
    return font && font->pixelMode() ? 1 : kPixelsPerTextUnit;
}

/// Without a font every glyph is wide.
inline s32 glyphAdvance(const MessageFont* font, GlyphCode code)
{
    return font ? font->glyphWidth(code) : kWideGlyphWidth;
}

} // namespace corvath
