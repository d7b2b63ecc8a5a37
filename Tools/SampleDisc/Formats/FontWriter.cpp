/*
 * Turns text art into glyphs and glyphs into the bytes of the message font. It can also give a
 * glyph a chosen CRC-32: among inputs of equal length, flipping one pixel always flips the same
 * CRC bits, so Gaussian elimination can find which undrawn pixels to flip. The CRCs are taken over
 * the same bytes that the font stores.
 */
#include "Formats/FontWriter.h"

#include "base/ByteWriter.h"
#include "base/Crc32.h"

#include <algorithm>

namespace sample {
namespace {

constexpr s32 kStoredColumns = 16;

/// Flipping these pixels of any glyph flips these bits of its CRC.
struct CrcChange {
    u32 crcBits = 0;
    FontGlyph pixels{};

    /// Takes in `other` when that clears its highest bit here: one step of Gaussian elimination.
    void reduceBy(const CrcChange& other)
    {
        // The XOR is smaller only if it clears the highest bit of `other`: 0110 ^ 0100 gives 0010
        // and is taken, 0010 ^ 0100 gives 0110 and is not. An `other` of zero changes nothing.
        if ((crcBits ^ other.crcBits) >= crcBits)
            return;
        crcBits ^= other.crcBits;
        std::ranges::transform(pixels, other.pixels, pixels.begin(), [](u16 a, u16 b) { return a ^ b; });
    }
};

u32 crcOf(const FontGlyph& glyph)
{
    return crc32(writeGlyph(glyph));
}

} // namespace

std::vector<FontGlyph> readGlyphArt(std::string_view art, s32 firstRow)
{
    std::vector<FontGlyph> glyphs;
    s32 row = firstRow;
    for (const std::string_view line : splitLines(trim(art))) {
        const std::vector<std::string_view> cells = split(trim(line), ' ');
        if (row >= kGlyphRows || (!glyphs.empty() && cells.size() != glyphs.size()))
            refuse("the glyph art is out of shape at \"", line, '"');
        glyphs.resize(cells.size());
        for (size_t index = 0; index < cells.size(); ++index) {
            for (s32 column = 0; column < std::ssize(cells[index]); ++column)
                glyphs[index][row] |= cells[index][column] == '#' ? glyphColumnBit(column) : 0;
        }
        ++row;
    }
    return glyphs;
}

FontGlyph withCrc32(FontGlyph glyph, u32 crc)
{
    // Holds the CRC bits still to be flipped and the glyph as changed so far; `reduceBy` moves
    // both together.
    CrcChange wanted{crcOf(glyph) ^ crc, glyph};
    std::vector<CrcChange> basis;
    for (s32 row = 0; row < kGlyphRows; ++row) {
        for (s32 column = kGlyphColumns; column < kStoredColumns; ++column) {
            CrcChange change;
            change.pixels[row] = glyphColumnBit(column);
            // Taking out the CRC of the blank glyph leaves just the bits that this one pixel
            // flips.
            change.crcBits = crcOf(change.pixels) ^ crcOf({});
            // One pass in this order is enough: each entry was itself reduced by those before it,
            // so it cannot set their highest bits again.
            for (const CrcChange& earlier : basis)
                change.reduceBy(earlier);
            basis.push_back(change);
            wanted.reduceBy(change);
        }
    }
    if (wanted.crcBits != 0)
        refuse("no glyph of this shape has the CRC ", hexUpper(crc, 8));
    return wanted.pixels;
}

Bytes writeGlyph(const FontGlyph& glyph)
{
    ByteWriter out;
    for (const u16 row : glyph)
        out.writeBigEndian(row, sizeof(row));
    return out.take();
}

Bytes writeMessageFont(const std::map<GlyphCode, FontGlyph>& glyphs)
{
    ByteWriter out;
    out.write<FontHeader>({.headerSize = sizeof(FontHeader),
                           .leadCode = kFirstLeadByte,
                           .twoByteOffset = (kLastSingleByteGlyph + 1 - kFirstGlyph) * kGlyphSize,
                           .narrowSingleByteCount = kLastAsciiGlyph + 1 - kFirstGlyph,
                           .firstCode = kFirstGlyph});
    const auto writeCodes = [&](GlyphCode first, GlyphCode last) {
        for (GlyphCode code = first; code <= last; ++code)
            out.bytes(writeGlyph(glyphs.contains(code) ? glyphs.at(code) : FontGlyph{}));
    };
    // The single-byte glyphs must come first and without gaps, since `twoByteOffset` is worked out
    // from their number.
    writeCodes(kFirstGlyph, kLastSingleByteGlyph);
    writeCodes(kFirstTwoByteGlyph, kLastTwoByteGlyph);
    return out.take();
}

} // namespace sample
