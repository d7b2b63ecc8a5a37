#include "text/font/GlyphDrawing.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr s32 kBitsPerPixel = 4;
constexpr s32 kBitsPerPlane = 2;

/// Pixel mode draws a glyph as two halves, each a 32-bit word wide.
constexpr s32 kHalfPixels = 8;
using GlyphHalf = std::array<u32, kGlyphRows + 1>;

/// One plane of a picture.
struct Canvas {
    std::span<u16> words;
    s32 stride;
    s32 plane;

    /// Eight pixels with the bits of the other plane set.
    u32 otherPlane() const { return plane == 0 ? 0xCCCCCCCC : 0x33333333; }

    /// The `Word` at a place keeps its `keep` bits and gains `pixels`, which are given in plane 0.
    template <typename Word>
    void merge(s32 column, s32 row, u32 keep, u32 pixels) const
    {
        constexpr s64 kCount = sizeof(Word) / sizeof(u16);
        const s64 index = column + s64{row} * stride;
        if (index < 0 || index + kCount > std::ssize(words))
            return;
        pixels <<= plane == 0 ? 0 : kBitsPerPlane;
        for (s64 part = 0; part < kCount; ++part)
            words[index + part] = static_cast<u16>((words[index + part] & keep >> 16 * part) | pixels >> 16 * part);
    }
};

bool isInked(const FontGlyph& glyph, s32 column, s32 row)
{
    return row >= 0 && row < kGlyphRows && column >= 0 && (glyph[row] & glyphColumnBit(column)) != 0;
}

bool hasInkedNeighbour(const FontGlyph& glyph, s32 column, s32 row)
{
    for (s32 down = -1; down <= 1; ++down) {
        for (s32 across = -1; across <= 1; ++across) {
            if ((across != 0 || down != 0) && isInked(glyph, column + across, row + down))
                return true;
        }
    }
    return false;
}

void drawOutlinedGlyph(const Canvas& canvas, const GlyphRaster& raster, s32 x)
{
    for (s32 row = 0; row < kGlyphBoxRows; ++row) {
        for (s32 word = 0; word < kGlyphColumns / kPixelsPerTextUnit; ++word) {
            u32 pixels = 0;
            for (s32 pixel = 0; pixel < kPixelsPerTextUnit; ++pixel)
                pixels |= raster[row][word * kPixelsPerTextUnit + pixel] << kBitsPerPixel * pixel;
            canvas.merge<u16>(x + word, row, canvas.otherPlane(), pixels);
        }
    }
}

/// The glyph with a shadow to its right and below, in place of the outline.
std::array<GlyphHalf, 2> shadowGlyph(const FontGlyph& glyph)
{
    std::array<GlyphHalf, 2> halves{};
    for (s32 row = 0; row <= kGlyphRows; ++row) {
        for (s32 column = 0; column < 2 * kHalfPixels; ++column) {
            const bool shadowed = isInked(glyph, column - 1, row) || isInked(glyph, column, row - 1) ||
                                  isInked(glyph, column - 1, row - 1);
            const u32 pixel = (isInked(glyph, column, row) ? kGlyphInk : 0) | (shadowed ? kGlyphOutline : 0);
            halves[column / kHalfPixels][row] |= pixel << kBitsPerPixel * (column % kHalfPixels);
        }
    }
    return halves;
}

/// `width` only decides whether the half spills into the next 32-bit word.
void drawGlyphHalf(const Canvas& canvas, const GlyphHalf& half, s32 x, s32 width)
{
    const s32 column = (x >> 3) * 2;
    const s32 offset = x & (kHalfPixels - 1);
    const auto drawWord = [&](s32 word, u32 keep) {
        // The game clears both planes of the top row.
        canvas.merge<u32>(column + 2 * word, 0, 0, 0);
        for (s32 row = 0; row < std::ssize(half); ++row) {
            const u64 pixels = u64{half[row]} << kBitsPerPixel * offset;
            canvas.merge<u32>(column + 2 * word, row + 1, keep, static_cast<u32>(pixels >> 32 * word));
        }
    };
    // A word that the previous glyph ends in is not cleared.
    drawWord(0, offset == 0 ? canvas.otherPlane() : ~u32{0});
    if (offset > 0 && offset + width > kHalfPixels)
        drawWord(1, canvas.otherPlane());
}

void drawShadowedGlyph(const Canvas& canvas, const MessageFont& font, u8 code, s32 x, u8 stepRest)
{
    const std::array<GlyphHalf, 2> halves = shadowGlyph(font.rawGlyph(code));
    const s32 width = font.drawnWidth(code);
    // A quirk of that version of the game: a long typing step makes the first half count as full.
    drawGlyphHalf(canvas, halves[0], x, stepRest > kHalfPixels ? kHalfPixels : std::min(width, kHalfPixels));
    if (width > kHalfPixels)
        drawGlyphHalf(canvas, halves[1], x + kHalfPixels, std::min(width - kHalfPixels, kHalfPixels));
}

} // namespace

GlyphRaster rasterizeGlyph(const MessageFont& font, GlyphCode code)
{
    const FontGlyph glyph = font.glyph(code).value_or(FontGlyph{});
    GlyphRaster raster{};
    for (s32 row = 0; row < kGlyphBoxRows; ++row) {
        for (s32 column = 0; column < kGlyphColumns; ++column) {
            raster[row][column] = (isInked(glyph, column - 1, row - 1) ? kGlyphInk : 0) |
                                  (hasInkedNeighbour(glyph, column - 1, row - 1) ? kGlyphOutline : 0);
        }
    }
    return raster;
}

void drawGlyphPixels(const MessageFont* font, GlyphCode code, std::span<u16> words, s32 stride, s32 x, s32 plane,
                     u8 stepRest)
{
    const Canvas canvas{words, stride, plane};
    if (font && font->pixelMode())
        drawShadowedGlyph(canvas, *font, codeByteOf(code), x, stepRest);
    else
        drawOutlinedGlyph(canvas, font ? rasterizeGlyph(*font, code) : GlyphRaster{}, x);
}

} // namespace corvath
