/*
 * Checks the path from arena words to drawn quads: fields are filled in, characters become glyph
 * numbers, the pen lays them out and a glyph turns into four textured corners. The fixture gives
 * the font a regular table, so the expected corners can be worked out by hand. Writing moves a
 * shared pen and adds glyphs that takeGlyphs then hands over and clears, so the order of calls
 * matters. The menu cases check the item tables, the box laid out around the words and the gears a
 * level allows.
 */
#include "Support/Results.h"
#include "arena/data/SkirrowData.h"
#include "arena/menus/SkirrowGlyphPrimitive.h"
#include "arena/menus/SkirrowMenuTables.h"
#include "arena/menus/SkirrowWordFormat.h"
#include "arena/state/SkirrowText.h"
#include "graphics/primitives/GpuPrimitive.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>
#include <vector>

namespace corvath {
namespace {

// Taking the vector by value lets a case write a braced list, even an empty one, and keeps the
// strings alive until the call returns.
std::string format(std::string_view text, std::vector<std::string> arguments)
{
    return formatSkirrowWords(text, arguments);
}

TEST(SkirrowWordFormat, FieldsTakeTheArgumentsInTurnAndDigitsFormatNothing)
{
    EXPECT_EQ(format("%d/%d VS %s", {"1", "3", "VORRASK"}), "1/3 VS VORRASK");
    EXPECT_EQ(format("%%", {}), "%");
    // A percent sign with nothing after it stays as text, while a field with no argument left
    // writes nothing and keeps the space before it.
    EXPECT_EQ(format("50%", {}), "50%");
    EXPECT_EQ(format("ROUND %d", {}), "ROUND ");
    // The arguments arrive already two digits wide, the form twoDigits gives: 9 becomes 09 and 10
    // stays 10.
    EXPECT_EQ(format("%02d'%02d''%02d", {"00", "59", "95"}), "00'59''95");
    EXPECT_EQ(twoDigits(9), "09");
    EXPECT_EQ(twoDigits(10), "10");
    EXPECT_EQ(twoDigits(0), "00");
}

/// Glyphs of 6 x 9 at (u, v) = (8 x number, 16), so that a glyph's place says which it is.
struct ArenaText : testing::Test {
    ArenaText()
    {
        // A row holds 32 glyphs because 8 x 31 = 248 is the last step of 8 that fits a u8. Glyph
        // 35 therefore lies in the second row, at (24, 32).
        for (size_t i = 0; i < data.program.glyphs.size(); ++i)
            data.program.glyphs[i] = {static_cast<u8>(8 * (i % 32)), static_cast<u8>(16 + 16 * (i / 32)), 6, 9};
        text.tables = &data;
    }

    // Declared before text, which keeps a pointer to it, so that it is built first and destroyed
    // last.
    SkirrowData data;
    SkirrowText text;
};

TEST_F(ArenaText, CharactersMapToTheFontAndOthersTakeNoRoom)
{
    EXPECT_EQ(skirrowGlyphOf('0'), 0);
    // Letters follow the ten digits, so 'Z' is 10 + 25.
    EXPECT_EQ(skirrowGlyphOf('Z'), 35);
    EXPECT_EQ(skirrowGlyphOf('!'), 36);
    EXPECT_EQ(skirrowGlyphOf(' '), 41);
    EXPECT_EQ(skirrowGlyphOf('\''), 42);
    EXPECT_EQ(skirrowGlyphOf('a'), kSkirrowNoGlyph);
    EXPECT_EQ(skirrowGlyphOf('%'), kSkirrowNoGlyph);
    // 6 wide and a gap of 2 each.
    EXPECT_EQ(text.textWidth("AB", 256), 16);
    // The lower-case letter has no glyph and adds neither width nor gap: 8 + 0 + 8 = 16.
    EXPECT_EQ(text.textWidth("AbB", 256), 16);
    // The scale is in 256ths and applies to the glyph but not to its gap: 2 x (12 + 2) = 28.
    EXPECT_EQ(text.textWidth("AB", 512), 28);
    text.writeLeft("abc", 0);
    EXPECT_EQ(text.takeGlyphs(0).size(), 0u);
}

TEST_F(ArenaText, AGlyphsTextureReachesARowBelowItsQuad)
{
    text.x = 100;
    text.y = 50;
    text.setHighlight(true, 3);
    text.writeLeft("A", 1);
    // Writing a line moves the pen down 20 and leaves x where the line began.
    EXPECT_EQ(text.y, 70);
    EXPECT_EQ(text.x, 100);
    const auto glyphs = text.takeGlyphs(1);
    ASSERT_EQ(glyphs.size(), 1u);
    const SkirrowGlyph& a = glyphs[0];
    // 'A' is glyph 10 at (80, 16); its width 6 is drawn as 6 | 3 = 7.
    EXPECT_EQ(a.left, 100);
    EXPECT_EQ(a.right, 107);
    EXPECT_EQ(a.top, 50);
    EXPECT_EQ(a.bottom, 59);
    // A texture corner packs v into the high byte and u into the low one.
    EXPECT_EQ(a.topLeft, 16 * 256 + 80);
    EXPECT_EQ(a.topRight, 16 * 256 + 87);
    // Row 26 is 16 + 9 + 1, one more than the quad's own height of 9.
    EXPECT_EQ(a.bottomLeft, 26 * 256 + 80);
    EXPECT_EQ(a.bottomRight, 26 * 256 + 87);
    // Highlighted: red 60, green 255, blue 0.
    EXPECT_EQ(a.redGreen, 60 | 255 << 8);
    EXPECT_EQ(a.blue, 0);
}

TEST_F(ArenaText, AGlyphBecomesATexturedQuadInTheFontsPageAndPalette)
{
    text.x = 10;
    text.setColour(1, 2, 3);
    text.writeLeft("0", 0);
    const GpuPrimitive quad = glyphPrimitive(text.takeGlyphs(0)[0], 0x7A00, 0x0015);
    EXPECT_EQ(quad.command, 0x2C);
    // The palette and page arguments reach the quad unchanged.
    EXPECT_EQ(quad.clut, 0x7A00);
    EXPECT_EQ(quad.texturePage, 0x0015);
    // Glyph 0 at (0, 16), 7 wide and 9 high, its texture a row deeper.
    EXPECT_EQ(quad.vertices[0].x, 10);
    EXPECT_EQ(quad.vertices[1].x, 17);
    EXPECT_EQ(quad.vertices[2].y, 9);
    EXPECT_EQ(quad.vertices[1].u, 7);
    EXPECT_EQ(quad.vertices[3].v, 26);
    EXPECT_EQ(quad.vertices[3].colour.b, 3);
    EXPECT_EQ(quad.vertices[0].colour.r, 1);
}

TEST_F(ArenaText, LinesAreCentredOrRightAlignedOnThePen)
{
    text.x = 160;
    text.writeCentred("VS", 0);
    text.writeRight("VS", 0);
    const auto glyphs = text.takeGlyphs(0);
    ASSERT_EQ(glyphs.size(), 4u);
    // "VS" is 16 wide with its gaps, so the centred line starts 8 left of the pen and the
    // right-aligned one 16 left. Its second glyph follows 8 further on.
    EXPECT_EQ(glyphs[0].left, 160 - 8);
    EXPECT_EQ(glyphs[1].left, 160);
    EXPECT_EQ(glyphs[2].left, 160 - 16);
    // The centred line has already moved the pen down by 20.
    EXPECT_EQ(glyphs[2].top, 20);
}

TEST_F(ArenaText, TheHundredAndFirstGlyphIsDroppedAndFlagged)
{
    const std::string hundred(100, 'A');
    text.writeLeft(hundred, 0);
    // Exactly one hundred glyphs fit, so the flag must stay clear until the next one is written.
    EXPECT_FALSE(text.overflow);
    text.writeLeft("BC", 0);
    EXPECT_TRUE(text.overflow);
    const auto glyphs = text.takeGlyphs(0);
    EXPECT_EQ(glyphs.size(), 100u);
    // Taking the glyphs also resets the count, which makes room for the next frame's words.
    EXPECT_EQ(text.count, 0);
}

TEST_F(ArenaText, ShadedWordsFade)
{
    text.setShade(true, 1);
    // For a byte, the exclusive or with 255 is the same as 255 - n, here 235.
    EXPECT_EQ(text.red, 20 ^ 255);
    EXPECT_EQ(text.green, 20 ^ 255);
    EXPECT_EQ(text.blue, 255);
    text.setHighlight(false, 7);
    EXPECT_EQ(text.red, 255);
    EXPECT_EQ(text.blue, 255);
    // A shade after a selected item's highlight (blue 0) gives blue back, on or off.
    for (const bool on : {true, false}) {
        text.setHighlight(true, 3);
        text.setShade(on, 2);
        EXPECT_EQ(text.blue, 255) << on;
    }
}

TEST_F(ArenaText, AMenusLayoutCentresItsItemsAndBox)
{
    const SkirrowWords words = makeSkirrowHudWords();
    // The title menu: five items of which "BONUS SKIRROW" (13 glyphs, 104 wide) is the widest.
    const SkirrowMenuLayout title = layoutMenu(3, words, text);
    // Half widths are kept by item: 13 glyphs x 8 = 104, halved to 52. The second item is a gap
    // without words, hence 0.
    EXPECT_EQ(title.halfWidths[0], 52);
    EXPECT_EQ(title.halfWidths[1], 0);
    EXPECT_EQ(title.textX, 160 - 52);
    // Five lines of 20 are 100 high, so the text starts 50 above its middle at 109. The box adds
    // 10 on each side: it starts at 59 - 10 = 49 and is 100 + 20 high.
    EXPECT_EQ(title.textY, 109 - 50);
    EXPECT_EQ(title.boxX, 150 - 52);
    EXPECT_EQ(title.boxY, 49);
    EXPECT_EQ(title.boxWidth, 2 * 52 + 20);
    EXPECT_EQ(title.boxHeight, 120);
    // The practice pause has a value column of 1; menu 8 has the pause menu's table.
    EXPECT_EQ(layoutMenu(7, words, text).boxWidth, 1 + 2 * layoutMenu(7, words, text).halfWidths[3] + 20);
    EXPECT_EQ(skirrowMenuTable(8).items.size(), 2u);
}

TEST(SkirrowMenuTables, NineMenusRunFifteenCommands)
{
    // Each menu's items as (command, argument, description, flags), 0 for a gap's command; menus 1 and 8 have the
    // default table, menu 0's. Only the practice pause has a value column, 1 wide.
    using Row = std::vector<std::array<int, 4>>;
    const Row pause{{2, 0, 13, 0}, {1, 2, 14, 0}};
    const std::array<Row, 9> expected{
        pause,
        pause,
        Row{{3, 0, 42, 0}, {1, 0, 42, 0}},
        Row{{1, 4, 1, 0}, {0, 0, 0, 4}, {6, 4, 2, 0}, {7, 0, 3, 0}, {8, 0, 5, 0}},
        Row{{6, 1, 7, 0}, {6, 2, 8, 0}, {6, 3, 9, 0}, {0, 0, 0, 4}, {9, 0, 10, 3}, {10, 0, 11, 3}, {11, 0, 12, 3}},
        Row{{12, 0, 37, 1}, {14, 0, 41, 1}},
        Row{{13, 0, 38, 1}, {15, 0, 41, 1}},
        Row{{2, 0, 16, 0}, {4, 0, 18, 1}, {5, 0, 20, 1}, {3, 0, 17, 0}},
        pause,
    };
    std::set<int> commands;
    for (u8 menu = 0; menu < 9; ++menu) {
        const SkirrowMenuTable& table = skirrowMenuTable(menu);
        Row rows;
        for (const SkirrowMenuItem& item : table.items) {
            const int command = static_cast<int>(item.command);
            // Arguments are compared only for commands 1 and 6; for the others a 0 is written in
            // place of whatever the table holds.
            const bool argued = command == 1 || command == 6;
            rows.push_back({command, argued ? item.argument : 0, item.description, item.flags});
            if (command != 0)
                commands.insert(command);
        }
        // The menu number is widened to int because a u8 would be printed as a character.
        EXPECT_EQ(rows, expected[menu]) << int{menu};
        EXPECT_EQ(table.valueWidth, menu == 7 ? 1 : 0) << int{menu};
    }
    EXPECT_EQ(commands, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST(SkirrowMenuTables, TheChooserOffersTheGearsUpToTheLevelAndRefusesNone)
{
    SkirrowGearTable table{};
    for (SkirrowGearTableEntry& entry : table)
        entry.unnamed4 = {0x00, 0x01};
    // The two bytes form a signed level, low byte first: 00 01 is 256, 02 00 is 2 and FF FF is -1.
    // At level 2 only gears 3 and 8 are therefore within reach.
    table[3].unnamed4 = {0x02, 0x00};
    table[8].unnamed4 = {0xFF, 0xFF};
    const auto offered = selectableGears(table, 2);
    ASSERT_OK(offered);
    EXPECT_EQ(*offered, (std::vector<u8>{3, 8}));
    EXPECT_EQ(selectableGears(table, 256)->size(), 49u);
    table[8].unnamed4 = {0x00, 0x01};
    // With gear 8 back at 256 the lowest level in the table is 2, so nothing is left at -2 and the
    // result is an error, not an empty list.
    EXPECT_EQ(selectableGears(table, -2).error(),
              "the arena's gear table offers no gear at level -2, and its chooser has nothing to step through");
}

} // namespace
} // namespace corvath
