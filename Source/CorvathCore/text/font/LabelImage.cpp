/*
 * Builds a label column by column from rasterized glyphs, then colours it through the palette.
 * Each glyph is trimmed to the columns it uses, and its first column is merged into the last one
 * of the glyph before.
 */
#include "text/font/LabelImage.h"

#include "text/codec/AsciiGlyphs.h"
#include "text/font/GlyphDrawing.h"

#include <algorithm>

namespace corvath {
namespace {

using Column = std::array<u8, kGlyphBoxRows>;

/// From the first column that holds anything to the last.
std::vector<Column> usedColumns(const GlyphRaster& raster)
{
    std::vector<Column> columns(kGlyphColumns);
    for (int y = 0; y < kGlyphBoxRows; ++y)
        for (int x = 0; x < kGlyphColumns; ++x)
            columns[x][y] = raster[y][x];
    // A blank glyph loses all its columns here, and the empty result tells renderGlyphImage to
    // treat it as a space.
    while (!columns.empty() && columns.back() == Column{})
        columns.pop_back();
    columns.erase(columns.begin(), std::ranges::find_if(columns, [](const Column& at) { return at != Column{}; }));
    return columns;
}

/// Outline never covers ink.
void overlay(Column& under, const Column& over)
{
    for (int y = 0; y < kGlyphBoxRows; ++y)
        if (over[y] != 0 && !(over[y] == kGlyphOutline && (under[y] & kGlyphInk)))
            under[y] = over[y];
}

} // namespace

GlyphImage renderGlyphImage(const MessageFont& font, std::span<const Colour15> palette, std::string_view text)
{
    std::vector<Column> line;
    bool touches = false;
    for (const char character : text) {
        const GlyphCode code = asciiToGlyph(character).value_or(*asciiToGlyph(' '));
        const std::vector<Column> columns = usedColumns(rasterizeGlyph(font, code));
        if (columns.empty()) {
            // A blank glyph has no columns to measure, so it takes the font's advance in pixels.
            line.resize(line.size() + std::max(0, font.glyphWidth(code) * pixelsPerFontUnit(&font)));
        } else {
            // Two touching glyphs of 5 columns make 9, not 10. At the start or after a blank there
            // is nothing to share, and a new empty column takes the first one.
            overlay(touches ? line.back() : line.emplace_back(), columns.front());
            line.insert(line.end(), columns.begin() + 1, columns.end());
        }
        touches = !columns.empty();
    }

    GlyphImage image = GlyphImage::blank(static_cast<s32>(line.size()), kGlyphBoxRows);
    for (int x = 0; x < image.width; ++x)
        for (int y = 0; y < image.height; ++y)
            if (const u8 cell = line[x][y]; cell != 0 && cell < palette.size())
                image.set(x, y, palette[cell]);
    return image;
}

} // namespace corvath
