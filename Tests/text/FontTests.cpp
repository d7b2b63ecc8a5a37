/*
 * Checks the message font from its binary header to its editable form, a tab-separated table with
 * a picture of all glyphs. The first tests parse a tiny handmade font, look glyphs up by code and
 * damage the header; the later ones export a sample font, import it as an override and apply that
 * to a blank font. Bad table lines give warnings and the rest still counts, whereas a picture of
 * the wrong size fails the whole import.
 */
#include "Formats/FontWriter.h"
#include "TextFixtures.h"
#include "base/ByteWriter.h"
#include "text/font/FontOverride.h"
#include "text/font/GlyphDrawing.h"

namespace corvath::test {
namespace {

/// A header of 16 bytes, then glyphs 0x20 (narrow), 0x21, FE00 (narrow), and FE01 less its last byte. Each begins
/// with its index + 1.
Bytes smallFont()
{
    // Numbers are little-endian: the glyphs start at byte 16, those from FE00 on lie 44 bytes, or
    // two glyphs, further, and the first code is 0x20.
    Bytes file = {0, 0, 16, 0, 0xFE, 0, 44, 0, 1, 0, 1, 0, 0x20, 0, 0xAB, 0xCD};
    for (u8 index = 1; index <= 4; ++index) {
        file.push_back(index);
        // A glyph is 11 rows of two bytes, 22 in all.
        file.resize(file.size() + 21);
    }
    file.pop_back();
    return file;
}

const Bytes kExtraGlyph(22, 0x77);

TEST(MessageFont, FindsGlyphsAndWidthsByItsHeader)
{
    MessageFont font = *parseMessageFont(smallFont(), kExtraGlyph);
    // The columns are a code, its first row or -1 where it has no glyph, and its width in units of
    // four pixels. Rows are big-endian, so a leading byte of 1 reads as 0x100.
    const std::tuple<GlyphCode, int, s32> cases[] = {{0x1F, -1, 2},      {0x20, 0x100, 2}, {0x21, 0x200, 3},
                                                     {0xFE00, 0x300, 2}, {0xFE01, -1, 3},  {0xFD00, -1, 3},
                                                     {0xFFFF, 0x7777, 3}};
    for (const auto& [code, firstRow, width] : cases) {
        EXPECT_EQ(font.glyph(code) ? font.glyph(code)->front() : -1, firstRow) << code;
        EXPECT_EQ(font.glyphWidth(code), width) << code;
        // Writing succeeds just where there is a glyph. It must come after the checks above, since
        // it replaces the rows they read.
        EXPECT_EQ(font.writeGlyph(code, {0xFFFF}), firstRow >= 0) << code;
    }
    // The low four bits are dropped, as a row has 12 pixels.
    EXPECT_EQ(font.glyph(0x21), FontGlyph{0xFFF0});
    // Code 0x1F would lie 22 bytes before the first glyph, so its last row falls on the header's
    // final two bytes. Code 0 would begin before the file and reads as blank.
    EXPECT_EQ(font.rawGlyph(0x1F).back(), 0xABCD);
    EXPECT_EQ(font.rawGlyph(0), FontGlyph{});
}

TEST(MessageFont, KnowsPicturesByTheirCrc)
{
    EXPECT_EQ(sampleAssets().font.faceButtonOfGlyph(kCrossGlyph), 14);
    EXPECT_EQ(sampleAssets().font.markerGlyph(), 0x82);
    const MessageFont blank = *parseMessageFont(sample::writeMessageFont({}), kExtraGlyph);
    // The code alone does not make a button; the picture must match.
    EXPECT_FALSE(blank.faceButtonOfGlyph(kCrossGlyph));
    EXPECT_FALSE(blank.markerGlyph());
}

TEST(MessageFont, RefusesABrokenHeader)
{
    const auto errorWith = [](size_t offset, u16 value) {
        Bytes file = smallFont();
        storeAt<u16>(file, offset, value);
        return parseMessageFont(file, kExtraGlyph).error();
    };
    EXPECT_EQ(parseMessageFont(Bytes(13), kExtraGlyph).error(), "the message font is too short");
    EXPECT_EQ(parseMessageFont(smallFont(), Bytes(21)).error(), "the message font is too short");
    // The file is 16 + 4 x 22 - 1 = 103 bytes long. Glyphs may start at its very end but not
    // beyond.
    EXPECT_EQ(errorWith(2, 103), "");
    EXPECT_EQ(errorWith(2, 104), "the message font's glyphs lie outside it");
    // The widths of the codes below the first fill a table of the pixel widths' size, which bounds the first code.
    constexpr u16 kWidthTable = std::tuple_size_v<MessageFont::PixelWidths>;
    EXPECT_EQ(errorWith(12, kWidthTable), "");
    EXPECT_EQ(errorWith(12, kWidthTable + 1), "the message font's first code is above 256");

    forEachMutation(smallFont(),
                    [](const Bytes& bytes) {
                        Result<MessageFont> font = parseMessageFont(bytes, kExtraGlyph);
                        if (font.failed())
                            return false;
                        drawFontSheet(*font);
                        // Steps through codes with two equal bytes, 0000, 0101 and so on to FFFF,
                        // so every lead byte is tried once on a font that still parses.
                        for (u32 code = 0; code <= 0xFFFF; code += 0x101) {
                            font->rawGlyph(code);
                            font->writeGlyph(code, {});
                        }
                        return true;
                    },
                    {.focusLength = 16});
}

struct Import {
    Import(std::string_view table, const FontSheet* picture)
        : result(importFont(table, picture, [this](const std::string& warning) { warnings.push_back(warning); }))
    {
    }

    // Usable only after a successful import.
    const FontOverride& font() const { return **result; }

    // Must stay above the result: the import runs while the result is initialized and already
    // appends warnings here.
    Strings warnings;
    Result<std::shared_ptr<const FontOverride>> result;
};

TEST(FontSheet, ExportsAndImportsBackToTheSameGlyphs)
{
    const MessageFont& font = sampleAssets().font;
    const std::string table = exportFontTable(font, listFontCells(fullTextCodec()), {{0x20, 7}});
    const std::vector<std::string_view> lines = splitLines(table);
    // A heading and 300 cells: 238 codes from 10 to FD, 61 from FE00 to FE3C, and FFFF.
    ASSERT_EQ(lines.size(), 301u);
    EXPECT_EQ(lines[0], "code\tcell\twidth\tcharacter\tuses");
    EXPECT_EQ(lines[17], "20\t16\t8\tA\t7");
    EXPECT_EQ(lines[239], "FE00\t238\t12\tス\t0");
    EXPECT_EQ(lines[300], "FFFF\t299\t12\t\t0");
    const FontSheet sheet = drawFontSheet(font);
    EXPECT_EQ(sheet.pixels.size(), 160512u);
    // Sixteen cells of 12 pixels fill a row, so cell 16, the A, starts the second row at y 11.
    EXPECT_EQ(sheet.pixels[((11 + 1) * 192 + 2) * 4], 255) << "the tip of the A";

    // An empty table must do as well as the full one, the picture alone giving all the glyphs.
    // They go into a blank font, so nothing can match by being there already.
    for (const std::string& given : {table, std::string()}) {
        const Import imported(given, &sheet);
        EXPECT_THAT(imported.warnings, ElementsAre());
        MessageFont blank = *parseMessageFont(sample::writeMessageFont({}), kExtraGlyph);
        imported.font().applyTo(blank);
        for (const FontCell& cell : listFontCells(fullTextCodec()))
            ASSERT_EQ(rasterizeGlyph(blank, cell.code), rasterizeGlyph(font, cell.code)) << cell.code;
    }
    forEachMutation(asBytes(table), [&](const Bytes& bytes) { return Import(asText(bytes), &sheet).warnings.empty(); },
                    {.cases = 80});
}

TEST(FontSheet, ABadFieldCostsNoMoreThanItsLine)
{
    // The sheet has 16 x 19 = 304 cells, so 303 is the last and 304 is refused. Empty lines still
    // count in the numbering, and hexadecimal codes may be in small letters.
    const Import imported(
        "code\r\nfe05\t303\t8\té\r\n\n20\t0\t12\n80\t1\t12\t \nFE3D\t5\n0010\t5\n10\t304\n21\t2\t10\t{", nullptr);
    const std::string cell = ": a cell is a glyph's code (10 to FD, FE00 to FE3C, FFFF) and its number in the sheet: "
                             "the line is left out";
    EXPECT_THAT(imported.warnings,
                ElementsAre("font.tsv line 6" + cell, "font.tsv line 7" + cell, "font.tsv line 8" + cell,
                            "font.tsv line 9: a glyph is 8 or 12 pixels wide: 21 keeps its own width",
                            "font.tsv line 9: a glyph stands for one character: 21 keeps its own"));
    // Width 12 for 80 leaves no entry, and its blank character does not take the space away from
    // 0x10, as the encoding below shows.
    EXPECT_EQ(imported.font().widths, (GlyphWidthMap{{0xFE05, 2}, {0x20, 3}}));
    EXPECT_EQ(encodeGameTextWith("é B", imported.font().codec), (Bytes{0xFE, 5, 0x10, 0x21, 0}));

    MessageFont font = pixelFont(5);
    imported.font().applyTo(font);
    // This font measures in single pixels, so the 3 units of the override become 12.
    EXPECT_EQ(font.glyphWidth(0x20), 12);
}

TEST(FontSheet, ALargerPictureIsAveraged)
{
    // Twice the grid of 192 x 209, so each font pixel is the mean of a 2 x 2 block. Only alpha is
    // set, which is what decides.
    FontSheet sheet{384, 418, Bytes(384 * 418 * 4)};
    const auto setBlock = [&](s32 column, u8 alpha) {
        for (s32 pixel = 0; pixel < 4; ++pixel)
            sheet.pixels[sheet.offsetOf(2 * (12 + column) + pixel % 2, pixel / 2) + 3] = alpha;
    };
    setBlock(0, 127);
    setBlock(6, 128);
    const Import imported("41\t1", &sheet);
    EXPECT_EQ(imported.font().scale, 2);
    // A mean of 127 is off and 128 is on. Column 6 is bit 15 - 6 = 9, hence 0x0200.
    EXPECT_EQ(imported.font().glyphs.at(0).rows, FontGlyph{0x0200});
    EXPECT_THAT(imported.warnings, ElementsAre("font.png: glyph 41 draws past its first 6 columns: the game advances "
                                               "it 8 pixels, and the next glyph cuts its outline's right edge"));
    sheet.height = 419;
    EXPECT_EQ(Import("", &sheet).result.error(), "the font sheet's picture is 384 x 419 pixels: it is the export's "
                                                 "grid of 192 x 209, or that grid 2 to 16 times as large");
}

} // namespace
} // namespace corvath::test
