/*
 * Draws two arrows and a speed label in a small box of its own, and works out where that box goes
 * in a window. The label's pixels stay in VRAM and are rendered again only for another speed,
 * while the quads are rebuilt on every call.
 */
#include "kernel/overlays/SpeedBadge.h"

#include "kernel/overlays/OverlayDrawing.h"
#include "kernel/runner/GameSpeed.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

/// A triangle that points to the right.
struct Arrow {
    float left, top, bottom, tip;
    Rgb colour;
};

constexpr Rgb kRim{0x10, 0x10, 0x18};
constexpr Rgb kFace = Rgb::grey(0xF8);
constexpr float kArrowAxis = 5;
// Later quads cover earlier ones, so both rims come before both faces. The second rim starts at
// 15.5, left of the first one's tip at 16.5.
constexpr Arrow kArrows[] = {
    {8, 0, 10, 16.5f, kRim},
    {15.5f, 0, 10, 24, kRim},
    {9, 1.74842f, 8.25158f, 14.5277f, kFace},
    {16.5f, 1.74842f, 8.25158f, 22.0277f, kFace},
};

constexpr s32 kLabelTop = 11;
constexpr s32 kLabelRoom = 32;
constexpr Colour15 kLabelInk = 0x7FFF;
constexpr Colour15 kLabelOutline = 0x8C42;

ScreenQuad arrowQuad(const Arrow& arrow)
{
    ScreenQuad quad;
    quad.vertexCount = 3;
    quad.vertices = {{{arrow.left, arrow.top}, {arrow.left, arrow.bottom}, {arrow.tip, kArrowAxis}}};
    quad.setColour(arrow.colour);
    return quad;
}

} // namespace

void SpeedBadge::draw(u8 index, const MessageFont& font, std::vector<ScreenQuad>& list)
{
    list.clear();
    if (index == 0)
        return;
    // Empty at first, so the first badge always renders its label. Index 0 returns earlier and
    // leaves the last label ready for use.
    if (std::exchange(shownIndex_, index) != index)
        renderLabel(speedLabelAt(index), font);

    for (const Arrow& arrow : kArrows)
        list.push_back(arrowQuad(arrow));
    const QuadTexture texture{.page = {.depth = TexelDepth::Bits15}};
    // The label ends at the box's right side: one 17 wide starts at 7.
    list.push_back(ScreenQuad::fromCoords(kSide - labelWidth_, kLabelTop, labelWidth_, kGlyphBoxRows, texture, 0, 0,
                                          kNeutralColour));
}

void SpeedBadge::renderLabel(std::string_view label, const MessageFont& font)
{
    VramImage picture = blankImage(VramRect::of(0, 0, kLabelRoom, kGlyphBoxRows));
    labelWidth_ = 0;
    for (const char character : label) {
        const GlyphRaster raster = rasterizeGlyph(font, glyphOrSpace(character));
        // These bounds start crossed, so a glyph without cells, such as a space, leaves them
        // crossed and is skipped below.
        s32 left = kGlyphColumns, right = 0;
        forEachGlyphCell(raster, [&](s32 column, s32, u8) {
            left = std::min(left, column);
            right = std::max(right, column + 1);
        });
        if (right <= left || labelWidth_ + right - left > kLabelRoom)
            continue;
        forEachGlyphCell(raster, [&](s32 column, s32 row, u8 cell) {
            // Taking off `left` packs the glyphs by their drawn columns, whatever widths the font
            // gives them.
            picture.pixels[row * kLabelRoom + labelWidth_ + column - left] =
                cell & kGlyphInk ? kLabelInk : kLabelOutline;
        });
        labelWidth_ += right - left;
    }
    vram_.writeImage(picture);
}

PixelRect placeSpeedBadge(s32 windowWidth, s32 windowHeight)
{
    constexpr s32 kMargin = 5;
    // Only the height sets the scale, so the badge stays square. At twice the picture's height and
    // a width of 640, the side is 48, the margin 10 and the left edge 582.
    const double scale = static_cast<double>(windowHeight) / kPictureHeight;
    const s32 margin = static_cast<s32>(std::lround(kMargin * scale));
    const s32 side = static_cast<s32>(std::lround(SpeedBadge::kSide * scale));
    return {windowWidth - margin - side, margin, side, side};
}

} // namespace corvath
