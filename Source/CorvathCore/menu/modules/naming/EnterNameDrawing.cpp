// Enter Name's drawing: the grid's rows and cursor, the name, its box and text cursor, and the frame step's queues.
#include "menu/modules/naming/EnterNameModule.h"
#include "menufiles/MenuFiles.h"
#include "text/font/MessageFont.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u8 kRawTexturedQuad = gpu::kTexturedQuad | gpu::kRawTexture;
constexpr u8 kPolyline = gpu::kLine | gpu::kPolyline;
constexpr u16 kTextPage = 6;
constexpr u16 kNamePaletteWord = 0x7440;
constexpr s32 kTextHeight = 13;
constexpr s32 kRowQuadWidth = 60;
constexpr s32 kGridLeft = 68;
constexpr s32 kGridTop = 46;
constexpr s32 kBlockWidth = 48;
constexpr s32 kGridCellWidth = 8;
constexpr s32 kRowStep = 16;
constexpr s32 kRowImagesX = 384;
constexpr s32 kOddRowImagesX = 416;
constexpr s16 kRowImageWidth = 28;
constexpr s32 kNameImageX = 384;
constexpr s32 kNameImageY = 234;
constexpr s16 kNameImageWidth = 40;
constexpr s32 kNameX = 80;
constexpr s32 kNameY = 182;
constexpr s32 kPlainCursorY = 198;
constexpr s32 kGlyphCursorX = 79;
constexpr int kCursorFrame = 264;
constexpr Rgb kCursorBoxColour{0, 255, 0};
constexpr Rgb kTextCursorColour{0, 128, 0};

GpuPrimitive rawTextQuad(s32 x, s32 y, s32 width, s32 u, s32 v)
{
    GpuPrimitive quad;
    quad.command = kRawTexturedQuad;
    quad.setColour(kNeutralColour);
    quad.clut = kNamePaletteWord;
    quad.texturePage = kTextPage;
    setQuadVertices(quad, x, y, width, kTextHeight);
    setQuadTextureRect(quad, u, v, width, kTextHeight);
    // centreLayerEntries works on the finished vertices, so it comes after they are set.
    centreLayerEntries(std::span(&quad, 1), 0);
    return quad;
}

/// A line through two or three points of the picture, in screen terms.
GpuPrimitive line(std::initializer_list<std::array<s32, 2>> points, Rgb colour)
{
    GpuPrimitive primitive;
    primitive.command = points.size() > 2 ? kPolyline : gpu::kLine;
    primitive.lineCount = static_cast<u8>(points.size());
    primitive.setColour(colour);
    size_t k = 0;
    for (const auto& [x, y] : points) {
        primitive.vertices[k].x = static_cast<s16>(x);
        primitive.vertices[k].y = static_cast<s16>(y);
        ++k;
    }
    return primitive;
}

} // namespace

// Draws each of the 36 rows once into VRAM and leaves a quad for it. One small image serves all
// rows, so each is uploaded before the next is rendered. grid and maxLength must already be set,
// which prepareName does.
void EnterNameModule::buildGrid()
{
    const s32 shift = data.glyphCodes;
    for (size_t j = 0; j < kGridRows; ++j) {
        std::array<u16, 5> codes{};
        for (size_t k = 0; k < codes.size(); ++k)
            codes[k] = grid[EnterNameData::kRowBytes * j + k];
        codeBuffer.clear();
        encodeTextCodes(services.text, codes, codeBuffer);
        codeBuffer.push_back(0);
        std::ranges::fill(textImageSmall.pixels, u16{0});
        renderTextImage(textLineSmall, textImageSmall, codeBuffer, 0);
        const bool odd = j % 2 != 0;
        const s32 imageY = kTextHeight * static_cast<s32>(j / 2);
        textImageSmall.rect = VramRect::of(odd ? kOddRowImagesX : kRowImagesX, imageY, kRowImageWidth, kTextHeight);
        loadImage(textImageSmall, SourceKind::Text);
        const s32 block = static_cast<s32>(j / EnterNameData::kBlockRows);
        const s32 row = static_cast<s32>(j % EnterNameData::kBlockRows);
        // The odd images start 32 VRAM words to the right, which is 128 texels at four to a word.
        // Row 13, for example, is row 4 of block 1: it is drawn at x 116 plus shift and y 110,
        // from u 128 and v 78.
        rowQuads[j] = rawTextQuad(kGridLeft + kBlockWidth * block + shift, kGridTop + kRowStep * row, kRowQuadWidth,
                                  odd ? 128 : 0, imageY);
    }
    // Eight pixels for each place: 72 wide for nine places, 80 for ten.
    nameQuad = rawTextQuad(kNameX, kNameY, kGridCellWidth * maxLength, 0, kNameImageY);
}

// nameQuad samples this fixed VRAM rectangle, so a changed name only needs its image uploaded
// again, not a new quad.
void EnterNameModule::renderName()
{
    std::ranges::fill(textImageMedium.pixels, u16{0});
    renderTextImage(textLineMedium, textImageMedium, nameBuffer, 0);
    textImageMedium.rect = VramRect::of(kNameImageX, kNameImageY, kNameImageWidth, kTextHeight);
    loadImage(textImageMedium, SourceKind::Text);
}

void EnterNameModule::drawGridCursor(s32 column, s32 row)
{
    gridCursor.clear();
    if (menuFiles)
        menuFiles->sheet.drawFrame(kCursorFrame, 72 + kGridCellWidth * column, 54 + kRowStep * row, 2048, gridCursor);
    centreLayerEntries(gridCursor, 0);
    // A block is 48 pixels wide, six columns of 8, so the column number alone gives the place. Row
    // 4, column 22 gives left 244, top 110, right 252 and bottom 122. The two three-point lines
    // each draw two sides of the box.
    const s32 left = kGridLeft + kGridCellWidth * column;
    const s32 right = left + kGridCellWidth;
    const s32 top = kGridTop + kRowStep * row;
    const s32 bottom = top + 12;
    cursorBox = {line({{left, top}, {right, top}, {right, bottom}}, kCursorBoxColour),
                 line({{left, top}, {left, bottom}, {right, bottom}}, kCursorBoxColour)};
}

void EnterNameModule::queueLabels()
{
    for (size_t k = 0; k < labels.size(); ++k) {
        if (labelShown[k] && labels[k].front.command != gpu::kEmpty)
            layers.append(LayerLists::kSpriteLayer, labels[k].front);
    }
    // Help texts go through transformEntry, whereas the labels above are appended as they stand.
    if (helpShown) {
        for (TextSprite& help : helpTexts)
            transformEntry(help.front, true, LayerLists::kSpriteLayer);
    }
}

void EnterNameModule::queueEntry()
{
    // nameAreaShown gates everything here, and entryShown gates what belongs to typing. That lets
    // the name and its box be drawn during the spin while the grid, frames and text cursor are
    // absent.
    if (!nameAreaShown)
        return;
    if (nameShown) {
        transformEntry(nameBox, true, LayerLists::kSpriteLayer);
        transformEntry(nameQuad, true, LayerLists::kSpriteLayer);
    }
    if (!entryShown)
        return;
    for (size_t k = 0; k < 2; ++k) {
        if (!entryFrames[k].empty())
            layers.append(LayerLists::kSpriteLayer, entryFrames[k].front());
    }
    queueLayerEntries(entryFrames[2]);
    for (const GpuPrimitive& edge : cursorBox) {
        if (edge.command != gpu::kEmpty)
            layers.append(LayerLists::kSpriteLayer, edge);
    }
    // blink runs from 0 to 60 and then restarts, and the line is queued while it is below 30. It
    // advances only while the entry is shown.
    blink = blink >= kBlinkPeriod ? 0 : static_cast<u8>(blink + 1);
    if (blink < kBlinkShown) {
        const s32 t = textCursor;
        if (!glyphMode()) {
            // Plain typing underlines the place to be typed: place 3 gives a line from x 104 to
            // 112.
            textCursorLine =
                line({{kNameX + kGridCellWidth * t, kPlainCursorY}, {kNameX + kGridCellWidth * (t + 1), kPlainCursorY}},
                     kTextCursorColour);
        } else {
            // Glyph widths vary, so the bar's place is summed from the glyphs before it. Without a
            // font it stays at x 79, and the buffer's size also bounds the sum.
            s32 x = kGlyphCursorX;
            for (s32 k = 0; services.text.font && k < t && k < static_cast<s32>(nameBuffer.size()); ++k)
                x += services.text.font->glyphWidth(nameBuffer[static_cast<size_t>(k)]) *
                     pixelsPerFontUnit(services.text.font);
            textCursorLine = line({{x, kNameY}, {x, kNameY + 11}}, kTextCursorColour);
        }
        layers.append(LayerLists::kSpriteLayer, textCursorLine);
    }
    for (const GpuPrimitive& row : rowQuads) {
        if (row.command != gpu::kEmpty)
            layers.append(LayerLists::kSpriteLayer, row);
    }
}

} // namespace corvath
