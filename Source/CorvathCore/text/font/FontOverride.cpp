/*
 * Turns an edited font.tsv and font.png into a FontOverride, then writes that into a MessageFont.
 * importFont first settles the cells, widths and characters, from the table or from the exported
 * layout, and reads the picture after that, because the check for glyphs that draw too wide looks
 * up the widths already taken. Bad table fields are reported to the listener and reading goes on,
 * while a picture of the wrong size ends the import with a failure.
 */
#include "text/font/FontOverride.h"

#include "text/codec/Utf8.h"

#include <algorithm>

namespace corvath {
namespace {

enum Field : size_t { kCodeField, kCellField, kWidthField, kCharacterField, kFieldCount };

constexpr size_t kMostCellDigits = 4;
constexpr s32 kLargestScale = 16;
constexpr s32 kInkedAlpha = 128;
constexpr size_t kAlphaChannel = 3;
/// Of a narrow glyph's eight pixels, the outline takes one on each side.
constexpr s32 kNarrowInkColumns = 6;

std::optional<GlyphCode> parseGlyphCode(std::string_view field)
{
    // A field that is no hexadecimal number becomes 0, which lies in neither range. The length
    // must fit too, so 0010 is refused although its value is that of 10.
    const u64 code = parseUnsigned(field, 16).value_or(0);
    const bool singleByte = field.size() == 2 && code >= kFirstGlyph && code <= kLastSingleByteGlyph;
    const bool twoBytes =
        field.size() == 4 && ((code >= kFirstTwoByteGlyph && code <= kLastTwoByteGlyph) || code == kBoxGlyph);
    if (!singleByte && !twoBytes)
        return std::nullopt;
    return static_cast<GlyphCode>(code);
}

std::optional<s32> parseCellNumber(std::string_view field)
{
    const std::optional<u64> cell = parseUnsigned(field);
    if (!cell || field.size() > kMostCellDigits || *cell >= kFontSheetColumns * kFontSheetRows)
        return std::nullopt;
    return static_cast<s32>(*cell);
}

bool takeWidth(FontOverride& font, GlyphCode code, std::string_view field)
{
    // An empty field is no error and leaves the width as it is; any other text is refused.
    if (field != "8" && field != "12")
        return field.empty();
    const s32 width = field == "8" ? kNarrowGlyphWidth : kWideGlyphWidth;
    // The map holds differences only. Erasing lets a later line for the same code take back what
    // an earlier one set.
    if (width != defaultGlyphWidth(code))
        font.widths[code] = width;
    else
        font.widths.erase(code);
    return true;
}

bool takeCharacter(FontOverride& font, GlyphCode code, std::string_view field)
{
    if (utf8SequenceLength(field) != field.size() || field == "{" || field == "}")
        return false;
    // Empty and a lone space are accepted but leave the codec's own character in place.
    if (!field.empty() && field != " ")
        font.codec.set(code, field);
    return true;
}

std::vector<FontCell> readFontTable(FontOverride& font, std::string_view table, const WarningListener& listener)
{
    std::vector<FontCell> cells;
    s32 lineNumber = 0;
    const auto warn = [&](const auto&... pieces) {
        giveWarning(listener, concat("font.tsv line ", lineNumber, ": ", pieces...));
    };
    for (const std::string_view line : splitLines(table)) {
        ++lineNumber;
        if (line.empty() || line.starts_with("code"))
            continue;
        std::vector<std::string_view> fields = split(line, '\t');
        // Missing fields become empty, and those past the character, such as the exported count of
        // uses, are dropped.
        fields.resize(kFieldCount);
        const std::optional<GlyphCode> code = parseGlyphCode(fields[kCodeField]);
        const std::optional<s32> cell = parseCellNumber(fields[kCellField]);
        if (!code || !cell) {
            warn("a cell is a glyph's code (10 to FD, FE00 to FE3C, FFFF) and its number in the sheet: the line is "
                 "left out");
            continue;
        }
        // A bad width or character costs just that field: the cell is still added, so its glyph is
        // read from the picture.
        if (!takeWidth(font, *code, fields[kWidthField]))
            warn("a glyph is 8 or 12 pixels wide: ", formatGlyphCode(*code), " keeps its own width");
        if (!takeCharacter(font, *code, fields[kCharacterField]))
            warn("a glyph stands for one character: ", formatGlyphCode(*code), " keeps its own");
        cells.push_back({*code, *cell, std::string(fields[kCharacterField])});
    }
    return cells;
}

Result<s32> measureScale(const FontSheet& picture)
{
    // The division rounds down, so the width is multiplied back: 400 / 192 gives 2, but 2 * 192 is
    // 384 and the picture is refused. The check of the byte count keeps the reads in isBlockInked
    // inside the pixels.
    const s32 scale = picture.width / kFontSheetWidth;
    if (scale < 1 || scale > kLargestScale || picture.width != scale * kFontSheetWidth ||
        picture.height != scale * kFontSheetHeight || picture.pixels.size() != picture.offsetOf(0, picture.height)) {
        return failure("the font sheet's picture is ", picture.width, " x ", picture.height,
                       " pixels: it is the export's grid of ", kFontSheetWidth, " x ", kFontSheetHeight,
                       ", or that grid 2 to ", kLargestScale, " times as large");
    }
    return scale;
}

/// Whether the block that stands for a pixel of the exported sheet is at least half opaque.
bool isBlockInked(const FontSheet& picture, s32 scale, s32 x, s32 y)
{
    // The sum is compared with 128 for each pixel of the block: at scale 2 the limit is 512, which
    // three opaque pixels pass with 765.
    s32 alpha = 0;
    for (s32 down = 0; down < scale; ++down) {
        for (s32 across = 0; across < scale; ++across)
            alpha += picture.pixels[picture.offsetOf(x * scale + across, y * scale + down) + kAlphaChannel];
    }
    return alpha >= kInkedAlpha * scale * scale;
}

FontGlyph readCell(const FontSheet& picture, s32 scale, const FontCell& cell)
{
    FontGlyph rows{};
    for (s32 row = 0; row < kGlyphRows; ++row) {
        for (s32 column = 0; column < kGlyphColumns; ++column) {
            if (isBlockInked(picture, scale, cell.x() + column, cell.y() + row))
                rows[row] |= glyphColumnBit(column);
        }
    }
    return rows;
}

bool overflowsItsWidth(const FontOverride& font, const FontGlyphEntry& glyph)
{
    // The shift pushes out the six leftmost columns, and the cast drops them from the promoted
    // int. Column 5 (0x0400) becomes 0, column 6 (0x0200) becomes 0x8000 and counts.
    return glyphWidthIn(font.widths, glyph.code) == kNarrowGlyphWidth &&
           std::ranges::any_of(glyph.rows, [](u16 row) { return static_cast<u16>(row << kNarrowInkColumns) != 0; });
}

Outcome readGlyphs(FontOverride& font, const FontSheet& picture, std::span<const FontCell> cells,
                   const WarningListener& listener)
{
    // The scale comes first: readCell needs it, and a wrong size returns before any glyph is
    // added.
    CORVATH_ASSIGN(font.scale, measureScale(picture));
    for (const FontCell& cell : cells) {
        font.glyphs.push_back({cell.code, readCell(picture, font.scale, cell)});
        if (overflowsItsWidth(font, font.glyphs.back())) {
            giveWarning(
                listener,
                concat("font.png: glyph ", formatGlyphCode(cell.code), " draws past its first ", kNarrowInkColumns,
                       " columns: the game advances it 8 pixels, and the next glyph cuts its outline's right edge"));
        }
    }
    return {};
}

} // namespace

Result<std::shared_ptr<const FontOverride>> importFont(std::string_view table, const FontSheet* picture,
                                                       const WarningListener& listener)
{
    const auto font = std::make_shared<FontOverride>();
    const std::vector<FontCell> cells =
        table.empty() ? listFontCells(fullTextCodec()) : readFontTable(*font, table, listener);
    if (picture)
        CORVATH_CHECK(readGlyphs(*font, *picture, cells, listener));
    return font;
}

void FontOverride::applyTo(MessageFont& font) const
{
    // Glyphs go in by table order, so the last line for a code wins.
    for (const FontGlyphEntry& glyph : glyphs)
        font.writeGlyph(glyph.code, glyph.rows);
    // Widths are kept in text units. For a font of text units the factors cancel; in pixel mode
    // the result is pixels, so the font's mode must be set before this call.
    for (const auto& [code, width] : widths)
        font.setWidth(code, width * kPixelsPerTextUnit / pixelsPerFontUnit(&font));
}

} // namespace corvath
