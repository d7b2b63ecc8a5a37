// The font as modders get it: font.png, a grid of glyph cells, and font.tsv, which says what each cell is.
#pragma once

#include "text/font/MessageFont.h"

namespace corvath {

class GameTextCodec;

constexpr s32 kFontSheetColumns = 16;
constexpr s32 kFontSheetRows = 19;
constexpr s32 kFontSheetWidth = kFontSheetColumns * kGlyphColumns;
constexpr s32 kFontSheetHeight = kFontSheetRows * kGlyphRows;

struct FontCell {
    GlyphCode code = 0;
    s32 cell = 0;
    /// In UTF-8; empty when the glyph stands for none.
    std::string character;

    /// Its corner in the sheet.
    s32 x() const { return cell % kFontSheetColumns * kGlyphColumns; }
    s32 y() const { return cell / kFontSheetColumns * kGlyphRows; }
};

struct FontSheet {
    static constexpr size_t kBytesPerPixel = 4;

    s32 width = 0;
    s32 height = 0;
    /// Red, green, blue and alpha, row by row.
    Bytes pixels;

    size_t offsetOf(s32 x, s32 y) const { return (static_cast<size_t>(y) * width + x) * kBytesPerPixel; }
};

/// In how many of the disc's messages each glyph appears.
using GlyphUseCounts = std::unordered_map<GlyphCode, u32>;

/// The 300 cells of an exported sheet.
std::vector<FontCell> listFontCells(const GameTextCodec& codec);

/// The text of font.tsv.
std::string exportFontTable(const MessageFont& font, std::span<const FontCell> cells, const GlyphUseCounts& uses);

/// White glyphs on a transparent ground.
FontSheet drawFontSheet(const MessageFont& font);

} // namespace corvath
