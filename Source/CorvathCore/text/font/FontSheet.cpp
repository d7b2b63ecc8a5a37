/*
 * Lays the font out as a grid of cells and exports it as a table and a picture. Both rest on the
 * numbering of listFontCells: drawFontSheet uses it directly, and an import without a table falls
 * back on it, so a change of order there would misplace glyphs in sheets already exported.
 */
#include "text/font/FontSheet.h"

#include "text/codec/GameTextCodec.h"

#include <algorithm>

namespace corvath {

std::vector<FontCell> listFontCells(const GameTextCodec& codec)
{
    std::vector<FontCell> cells;
    const auto addCodes = [&](u32 first, u32 last) {
        // The counter is wider than a code: for the box glyph, FFFF, a 16-bit one would wrap to 0
        // and never pass the end.
        for (u32 next = first; next <= last; ++next) {
            const auto code = static_cast<GlyphCode>(next);
            // The number is the count of cells before this one, so the first code gets cell 0.
            cells.push_back({code, static_cast<s32>(cells.size()), std::string(codec.characterOf(code))});
        }
    };
    addCodes(kFirstGlyph, kLastSingleByteGlyph);
    addCodes(kFirstTwoByteGlyph, kLastTwoByteGlyph);
    addCodes(kBoxGlyph, kBoxGlyph);
    return cells;
}

std::string exportFontTable(const MessageFont& font, std::span<const FontCell> cells, const GlyphUseCounts& uses)
{
    std::string table = "code\tcell\twidth\tcharacter\tuses\n";
    for (const FontCell& cell : cells) {
        const auto used = uses.find(cell.code);
        // The columns follow the order that readFontTable expects, with the width in pixels
        // whichever unit the font uses.
        table += concat(formatGlyphCode(cell.code), '\t', cell.cell, '\t',
                        font.glyphWidth(cell.code) * pixelsPerFontUnit(&font), '\t', cell.character, '\t',
                        used != uses.end() ? used->second : 0, '\n');
    }
    return table;
}

FontSheet drawFontSheet(const MessageFont& font)
{
    FontSheet sheet{kFontSheetWidth, kFontSheetHeight,
                    Bytes(kFontSheetWidth * kFontSheetHeight * FontSheet::kBytesPerPixel)};
    for (const FontCell& cell : listFontCells(fullTextCodec())) {
        // A glyph that the font lacks leaves its cell transparent.
        const FontGlyph glyph = font.glyph(cell.code).value_or(FontGlyph{});
        for (s32 row = 0; row < kGlyphRows; ++row) {
            for (s32 column = 0; column < kGlyphColumns; ++column) {
                if (glyph[row] & glyphColumnBit(column))
                    std::fill_n(&sheet.pixels[sheet.offsetOf(cell.x() + column, cell.y() + row)],
                                FontSheet::kBytesPerPixel, 0xFF);
            }
        }
    }
    return sheet;
}

} // namespace corvath
