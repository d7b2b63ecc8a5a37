/*
 * Turns a line of text into two masks in the strip's own VRAM, one for the outline and one for the
 * ink, and shows them with blended quads. Setting a text stores its pixels and its width; drawing
 * only reads them, so the text must be set first. Each line owns a band of rows, so changing one
 * leaves the others as they were.
 */
#include "kernel/overlays/CaptionStrip.h"

#include "kernel/overlays/OverlayDrawing.h"

#include <algorithm>

namespace corvath {
namespace {

struct Layer {
    u8 row;
    BlendMode blendMode;
};

constexpr Layer kOutlineLayer{0, BlendMode::Subtract};
constexpr Layer kInkLayer{16, BlendMode::Add};
constexpr Colour15 kSetPixel = kColourFields | kSemiTransparentBit;
// The last x where a whole glyph box still fits. Past it, a glyph's pixels would run on into the
// next row of the image.
constexpr s32 kLastGlyphX = kPictureWidth - kGlyphColumns;
/// Each line takes the rows of both layers; a texture page holds eight lines.
constexpr s32 kLineRows = 32;
constexpr s32 kPageRows = 256;

s32 firstRowOf(size_t line)
{
    return static_cast<s32>(line) * kLineRows;
}

} // namespace

s32 CaptionStrip::setText(std::string_view text, const MessageFont& font, size_t line)
{
    Line& shown = lines_[line];
    // An unchanged text keeps its pixels. An empty one is always written, which blanks the line's
    // rows.
    if (text == shown.text && !text.empty())
        return shown.width;
    shown.text = text;

    const s32 top = firstRowOf(line);
    VramImage outline = blankImage(VramRect::of(0, top + kOutlineLayer.row, kPictureWidth, kGlyphBoxRows));
    VramImage ink = blankImage(VramRect::of(0, top + kInkLayer.row, kPictureWidth, kGlyphBoxRows));
    s32 x = 0;
    for (const char character : text) {
        if (x < 0 || x > kLastGlyphX)
            break;
        const GlyphCode glyph = glyphOrSpace(character);
        forEachGlyphCell(rasterizeGlyph(font, glyph), [&](s32 column, s32 row, u8 cell) {
            const size_t pixel = row * kPictureWidth + x + column;
            // The outline takes the ink's cells too, so the picture is darkened under the whole
            // letter before the ink is added.
            outline.pixels[pixel] = kSetPixel;
            if (cell & kGlyphInk)
                ink.pixels[pixel] = kSetPixel;
        });
        x += font.glyphWidth(glyph) * pixelsPerFontUnit(&font);
    }
    vram_.writeImage(outline);
    vram_.writeImage(ink);
    shown.width = std::min(x + kGlyphColumns, kPictureWidth);
    return shown.width;
}

void CaptionStrip::draw(s32 x, s32 y, s32 level, VramRect area, std::vector<ScreenQuad>& list, size_t line) const
{
    const Rgb colour = Rgb::grey(saturate<u8>(level));
    const s32 width = lines_[line].width;
    const s32 top = firstRowOf(line), pageY = top / kPageRows * kPageRows;
    for (const Layer& layer : {kOutlineLayer, kInkLayer}) {
        const u8 row = static_cast<u8>(top - pageY + layer.row);
        for (s32 offset = 0; offset < width; offset += kPageTexels) {
            const QuadTexture texture{.page = {offset, pageY, TexelDepth::Bits15, layer.blendMode}};
            ScreenQuad quad = ScreenQuad::fromCoords(x + offset, y, std::min(width - offset, kPageTexels),
                                                     kGlyphBoxRows, texture, 0, row, colour);
            quad.semiTransparent = SemiTransparency::ByTexel;
            quad.clip = area;
            list.push_back(quad);
        }
    }
}

void CaptionStrip::drawVersion(std::string_view version, s32 level, const MessageFont& font,
                               std::vector<ScreenQuad>& list)
{
    constexpr s32 kRight = 326;
    constexpr s32 kTop = 134;
    list.clear();
    // `setText` runs before `draw` starts, so the new width is already stored. A width of 100 puts
    // the left edge at 226.
    if (level > 0)
        draw(kRight - setText(prefixedVersionText(version), font), kTop, level / 2, kPictureArea, list);
}

std::string prefixedVersionText(std::string_view version)
{
    return concat("Corvath ", version);
}

} // namespace corvath
