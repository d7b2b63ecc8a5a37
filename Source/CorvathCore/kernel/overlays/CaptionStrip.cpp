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
constexpr s32 kLastGlyphX = kPictureWidth - kGlyphColumns;

} // namespace

s32 CaptionStrip::setText(std::string_view text, const MessageFont& font)
{
    if (text == text_ && !text.empty())
        return width_;
    text_ = text;

    VramImage outline = blankImage(VramRect::of(0, kOutlineLayer.row, kPictureWidth, kGlyphBoxRows));
    VramImage ink = blankImage(VramRect::of(0, kInkLayer.row, kPictureWidth, kGlyphBoxRows));
    s32 x = 0;
    for (const char character : text) {
        if (x < 0 || x > kLastGlyphX)
            break;
        const GlyphCode glyph = glyphOrSpace(character);
        forEachGlyphCell(rasterizeGlyph(font, glyph), [&](s32 column, s32 row, u8 cell) {
            const size_t pixel = row * kPictureWidth + x + column;
            outline.pixels[pixel] = kSetPixel;
            if (cell & kGlyphInk)
                ink.pixels[pixel] = kSetPixel;
        });
        x += font.glyphWidth(glyph) * pixelsPerFontUnit(&font);
    }
    vram_.writeImage(outline);
    vram_.writeImage(ink);
    width_ = std::min(x + kGlyphColumns, kPictureWidth);
    return width_;
}

void CaptionStrip::draw(s32 x, s32 y, s32 level, VramRect area, std::vector<ScreenQuad>& list) const
{
    const Rgb colour = Rgb::grey(saturate<u8>(level));
    for (const Layer& layer : {kOutlineLayer, kInkLayer}) {
        for (s32 offset = 0; offset < width_; offset += kPageTexels) {
            const QuadTexture texture{.page = {offset, 0, TexelDepth::Bits15, layer.blendMode}};
            ScreenQuad quad = ScreenQuad::fromCoords(x + offset, y, std::min(width_ - offset, kPageTexels),
                                                     kGlyphBoxRows, texture, 0, layer.row, colour);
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
    if (level > 0)
        draw(kRight - setText(prefixedVersionText(version), font), kTop, level / 2, kPictureArea, list);
}

std::string prefixedVersionText(std::string_view version)
{
    return concat("Corvath ", version);
}

} // namespace corvath
