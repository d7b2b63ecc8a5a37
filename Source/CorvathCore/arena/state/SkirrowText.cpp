/*
 * Turns strings into positioned, textured quads. The public writers differ only in the start x
 * they derive from `x`; one private routine then places the glyphs and moves `y` down, so
 * successive calls stack as lines. Colour and scale are read as each glyph is written, so they
 * must be set before the call. One count serves both lists, so a frame's writes and the take that
 * ends it need the same parity.
 */
#include "arena/state/SkirrowText.h"

#include "arena/data/SkirrowData.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr u8 kFirstLetter = 10;

// The order matters: a mark's place here is added to 36, so ':' is glyph 37, the space 41 and the
// apostrophe 42.
constexpr std::string_view kMarks = "!:-/# '";
constexpr u8 kFirstMark = 36;

u16 textureCorner(s32 u, s32 v)
{
    return static_cast<u16>((v << 8) + u);
}

} // namespace

u8 skirrowGlyphOf(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<u8>(c - '0');
    if (c >= 'A' && c <= 'Z')
        return static_cast<u8>(kFirstLetter + (c - 'A'));
    const size_t mark = kMarks.find(c);
    return mark == std::string_view::npos ? kSkirrowNoGlyph : static_cast<u8>(kFirstMark + mark);
}

s32 SkirrowText::textWidth(std::string_view text, s32 withScale) const
{
    s32 width = 0;
    for (const char c : text) {
        const u8 glyph = skirrowGlyphOf(c);
        // Must match the pen's advance in `writeAt`, rounding each glyph by itself: width 9 at
        // scale 128 gives 4 + 2 = 6. The gap after the last glyph counts too.
        if (glyph != kSkirrowNoGlyph)
            width += tables->program.glyphs[glyph].width * withScale / kSkirrowTextScaleOne + 2;
    }
    return width;
}

void SkirrowText::writeAt(std::string_view text, s32 startX, u32 parity)
{
    s32 pen = startX;
    for (const char c : text) {
        const u8 number = skirrowGlyphOf(c);
        if (number == kSkirrowNoGlyph)
            continue;
        // The count stops at 101; from there on glyphs are dropped and only the line step still
        // happens.
        if (count > kSkirrowGlyphsPerFrame)
            continue;
        const SkirrowGlyphCell& cell = tables->program.glyphs[number];
        if (count == kSkirrowGlyphsPerFrame) {
            overflow = true;
        } else {
            // Sets the two low bits, so 8 becomes 11. Quad and texture both use this width, while
            // the pen advances by the cell's own.
            const s32 wide = cell.width | 3;
            SkirrowGlyph& glyph = lists[parity & 1][static_cast<size_t>(count)];
            glyph.left = static_cast<s16>(pen);
            glyph.top = y;
            glyph.right = static_cast<s16>(pen + wide * scale / kSkirrowTextScaleOne);
            glyph.bottom = static_cast<s16>(y + cell.height);
            // The texture reaches a row below the quad, which is exactly the glyph's height.
            glyph.topLeft = textureCorner(cell.u, cell.v);
            glyph.topRight = textureCorner(cell.u + wide, cell.v);
            glyph.bottomLeft = textureCorner(cell.u, cell.v + cell.height + 1);
            glyph.bottomRight = textureCorner(cell.u + wide, cell.v + cell.height + 1);
            glyph.redGreen = static_cast<u16>(red | green << 8);
            glyph.blue = blue;
        }
        ++count;
        pen += cell.width * scale / kSkirrowTextScaleOne + 2;
    }
    y = static_cast<s16>(y + kSkirrowLineHeight);
}

void SkirrowText::writeLeft(std::string_view text, u32 parity)
{
    writeAt(text, x, parity);
}

void SkirrowText::writeCentred(std::string_view text, u32 parity)
{
    writeAt(text, x - textWidth(text, scale) / 2, parity);
}

void SkirrowText::writeRight(std::string_view text, u32 parity)
{
    writeAt(text, x - textWidth(text, scale), parity);
}

void SkirrowText::writeFrom(std::string_view text, s32 offset, u32 parity)
{
    writeAt(text, x - offset, parity);
}

void SkirrowText::setHighlight(bool selected, u32 counter)
{
    // Climbs by 20 a step and wraps: counter 12 gives 240, 13 gives 4.
    red = selected ? static_cast<u8>(counter * 20 % 256) : 255;
    green = 255;
    blue = selected ? 0 : 255;
}

void SkirrowText::setShade(bool on, u32 a)
{
    // The inverted ramp: 0 gives 255, 12 gives 15, and 13 jumps back to 251.
    red = green = on ? static_cast<u8>((a * 20 % 256) ^ 255) : 255;
    blue = 255;
}

void SkirrowText::setColour(u8 r, u8 g, u8 b)
{
    red = r;
    green = g;
    blue = b;
}

std::span<const SkirrowGlyph> SkirrowText::takeGlyphs(u32 parity)
{
    // The count may be 101 after an overflow, one more than the list holds.
    const size_t taken = static_cast<size_t>(std::min(count, kSkirrowGlyphsPerFrame));
    count = 0;
    return std::span<const SkirrowGlyph>(lists[parity & 1]).first(taken);
}

} // namespace corvath
