/*
 * Turns short texts into pixels from two tables of letters drawn as strings. drawFittedLabel
 * measures the text and picks its scale and place, then hands over to drawGlyphText, which lays
 * down the shadow, if there is one, and then the ink, both by drawInk. Measuring and drawing use
 * the same advance for a letter, so a text takes the width that was computed for it.
 */
#include "options/glyphs/GlyphFont.h"

#include "base/Strings.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr int kSmallFontHeight = 5;

/// Its rows from the top, parted by '/'; '#' is ink.
struct Letter {
    char character;
    // All rows of a letter must be equally long, since drawInk takes the width from the first and
    // indexes the others by it.
    std::string_view rows;
};

// Widths differ: '!' is 1 wide and 'M' is 5. The lower-case slots hold icons, so words have to be
// upper-cased before they get here.
constexpr Letter kSmallFont[] = {
    {' ', "../../../../.."},
    {'!', "#/#/#/./#"},
    {'\'', "#/#/././."},
    {'*', ".../#.#/.#./#.#/..."},
    {'+', ".../.#./###/.#./..."},
    {',', "../../../.#/#."},
    {'-', ".../.../###/.../..."},
    {'.', "././././#"},
    {'/', "..#/..#/.#./#../#.."},
    {'0', "###/#.#/#.#/#.#/###"},
    {'1', ".#./##./.#./.#./###"},
    {'2', "##./..#/.#./#../###"},
    {'3', "##./..#/.#./..#/##."},
    {'4', "#.#/#.#/###/..#/..#"},
    {'5', "###/#../##./..#/##."},
    {'6', ".##/#../###/#.#/###"},
    {'7', "###/..#/.#./.#./.#."},
    {'8', "###/#.#/###/#.#/###"},
    {'9', "###/#.#/###/..#/##."},
    {':', "./#/./#/."},
    {';', "../.#/../.#/#."},
    {'=', ".../###/.../###/..."},
    {'?', "##./..#/.#./.../.#."},
    {'A', ".#./#.#/###/#.#/#.#"},
    {'B', "##./#.#/##./#.#/##."},
    {'C', ".##/#../#../#../.##"},
    {'D', "##./#.#/#.#/#.#/##."},
    {'E', "###/#../##./#../###"},
    {'F', "###/#../##./#../#.."},
    {'G', ".##/#../#.#/#.#/.##"},
    {'H', "#.#/#.#/###/#.#/#.#"},
    {'I', "###/.#./.#./.#./###"},
    {'J', "..#/..#/..#/#.#/.#."},
    {'K', "#.#/#.#/##./#.#/#.#"},
    {'L', "#../#../#../#../###"},
    {'M', "#...#/##.##/#.#.#/#...#/#...#"},
    {'N', "#..#/##.#/#.##/#..#/#..#"},
    {'O', ".#./#.#/#.#/#.#/.#."},
    {'P', "##./#.#/##./#../#.."},
    {'Q', ".#./#.#/#.#/##./.##"},
    {'R', "##./#.#/##./#.#/#.#"},
    {'S', ".##/#../.#./..#/##."},
    {'T', "###/.#./.#./.#./.#."},
    {'U', "#.#/#.#/#.#/#.#/###"},
    {'V', "#.#/#.#/#.#/#.#/.#."},
    {'W', "#...#/#...#/#.#.#/##.##/#...#"},
    {'X', "#.#/#.#/.#./#.#/#.#"},
    {'Y', "#.#/#.#/.#./.#./.#."},
    {'Z', "###/..#/.#./#../###"},
    {'[', "##/#./#./#./##"},
    {'\\', "#../#../.#./..#/..#"},
    {']', "##/.#/.#/.#/##"},
    {'`', "#./.#/../../.."},
    {'b', "..#....../.#......./#########/.#......./..#......"}, // backspace arrow
    {'d', "..#../..#../#.#.#/.###./..#.."},                     // down arrow
    {'e', "....#/....#/.#..#/#####/.#..."},                     // enter arrow
    {'h', "..#../.#.#./##.##/.#.#./.###."},                     // shift arrow
    {'k', "##.##/#####/.#.#./#####/##.##"},                     // command key
    {'l', "..#../.#.../#####/.#.../..#.."},                     // left arrow
    {'m', ".#.#./#.#.#/#####/#...#/.###."},                     // mouse
    {'r', "..#../...#./#####/...#./..#.."},                     // right arrow
    {'s', "......./......./......./#.....#/#######"},           // space bar
    {'t', "...#..#/....#.#/#######/....#.#/...#..#"},           // tab arrows
    {'u', "..#../.###./#.#.#/..#../..#.."},                     // up arrow
    {'x', ".#.#./###.#/#####/#...#/.###."},                     // mouse, left button
    {'y', ".#.#./#.###/#####/#...#/.###."},                     // mouse, right button
    {'z', ".###./#.#.#/#####/#...#/.###."},                     // mouse, middle button
};

constexpr Letter kBigFont[] = {
    {'A', ".###./#...#/#...#/#####/#...#/#...#/#...#"},
    {'B', "####./#...#/#...#/####./#...#/#...#/####."},
    {'X', "#...#/#...#/.#.#./..#../.#.#./#...#/#...#"},
    {'Y', "#...#/#...#/.#.#./..#../..#../..#../..#.."},
};

/// Empty for a character that the font lacks.
std::string_view rowsOf(char character, GlyphFont font)
{
    const std::span<const Letter> letters = font == GlyphFont::Small ? std::span<const Letter>(kSmallFont) : kBigFont;
    const auto letter = std::ranges::find(letters, character, &Letter::character);
    return letter == letters.end() ? std::string_view() : letter->rows;
}

// The first row's length plus a gap of one. A character that the font lacks has no rows and gives
// 0 + 1 = 1: it draws nothing, yet shifts what follows by one font pixel.
int advanceOf(std::string_view rows)
{
    return static_cast<int>(rows.substr(0, rows.find('/')).size()) + 1;
}

void drawInk(GlyphImage& picture, std::string_view text, int x, int y, int scale, GlyphFont font, Colour15 colour)
{
    for (const char character : text) {
        const std::string_view cells = rowsOf(character, font);
        const std::vector<std::string_view> rows = split(cells, '/');
        // Each font pixel becomes a square: at scale 2, picture rows 0 and 1 both read font row 0.
        // Pixels without ink are left as they were, so text can lie over a background.
        for (int down = 0; down < std::ssize(rows) * scale; ++down)
            for (int across = 0; across < std::ssize(rows[0]) * scale; ++across)
                if (rows[down / scale][across / scale] == '#')
                    picture.set(x + across, y + down, colour);
        x += advanceOf(cells) * scale;
    }
}

} // namespace

int glyphTextAdvance(std::string_view text)
{
    int advance = 0;
    for (const char character : text)
        advance += advanceOf(rowsOf(character, GlyphFont::Small));
    return advance;
}

void drawGlyphText(GlyphImage& picture, std::string_view text, int x, int y, int scale, GlyphFont font, Colour15 colour,
                   Colour15 shadow, int shadowOffset)
{
    // The whole text's shadow goes down before any ink, so that a letter's shadow never covers its
    // neighbour.
    if (shadowOffset != 0)
        drawInk(picture, text, x + shadowOffset, y + shadowOffset, scale, font, shadow);
    drawInk(picture, text, x, y, scale, font, colour);
}

void drawFittedLabel(GlyphImage& picture, std::string_view text, int top, int availableHeight, int maxWidth,
                     Colour15 colour, std::optional<Colour15> shadow)
{
    const int advance = glyphTextAdvance(text);
    // The gap behind the last character does not count. "ESC" advances 12, so its ink is 11 wide,
    // or 22 when doubled, and it is doubled from a maxWidth of 22 on. Scale 1 is taken without
    // checking that it fits.
    const int scale = 2 * (advance - 1) <= maxWidth ? 2 : 1;
    // Adding the scale takes the trailing gap out of the centring: "ESC" at scale 2 in a width of
    // 30 gives (30 + 2 - 24) / 2 = 4, with 4 pixels free on either side.
    const int x = (picture.width + scale - advance * scale) / 2;
    // The shift rounds down even when the text is taller than its space: 10 rows of text in 9 give
    // -1 >> 1 = -1, where a division would give 0.
    const int y = top + ((availableHeight - kSmallFontHeight * scale) >> 1);
    drawGlyphText(picture, text, x, y, scale, GlyphFont::Small, colour, shadow.value_or(colour), shadow ? scale : 0);
}

} // namespace corvath
