// Text rendered into the module's text images and shown by text sprites.
#include "menu/base/MenuModule.h"
#include "menufiles/MenuFiles.h"
#include "text/codec/AsciiGlyphs.h"
#include "text/tables/KernelNameTables.h"

namespace corvath {

namespace {

// Renders texts into small work images, uploads these to VRAM and sets up the sprites that show
// them. Two texts share an image as planes 0 and 1, and each sprite picks its plane by its
// palette, so both must be rendered before the upload. The work images are reused from pair to
// pair and therefore cleared before each. A sprite is prepared in `front`, copied to `back`, and
// made visible through its entry in `shown`.
constexpr u8 kTextCommand = gpu::kTexturedQuad;
constexpr u8 kDimmedTextCommand = gpu::kTexturedQuad | gpu::kSemiTransparent;
constexpr Rgb kDimmedColour = Rgb::grey(0x20);
constexpr s32 kTextHeight = 13;
constexpr u16 kPage5 = 5;
constexpr u16 kPage6 = 6;
/// Page 6 blended half and half.
constexpr u16 kDimmedPage = 0x26;
constexpr u8 kShadedStyleMask = 0x7F;
constexpr u8 kFullColourBit = 0x80;
/// Where the text images lie: from x 320 of VRAM, the first texture page of text.
constexpr s32 kTextImagesX = 320;
constexpr s32 kColumnImagesY = 78;

u16 textClut(s32 paletteX)
{
    return encodeClutWord({static_cast<u16>(paletteX), static_cast<u16>(kTextPaletteRow)});
}

void setTextQuad(GpuPrimitive& quad, u16 page, s32 u, s32 v, s32 width, s32 paletteX)
{
    quad.command = kTextCommand;
    quad.setColour(kNeutralColour);
    quad.texturePage = page;
    quad.clut = textClut(paletteX);
    setQuadTextureRect(quad, u, v, width, kTextHeight);
}

void clearImage(VramImage& image)
{
    std::fill(image.pixels.begin(), image.pixels.end(), u16{0});
}

} // namespace

// `width` must be set beforehand, as the quad is built from it. `rowBase` counts cells, four to a
// row: cell 7 with base 4 gives u 128, row 11 / 4 = 2, so v 26, and palette x 16.
void TextSprite::setCell(s32 cell, s32 rowBase)
{
    const s32 u = cell & 2 ? 128 : 0;
    setTextQuad(front, kPage5, u, kTextHeight * ((cell + rowBase) / 4), width, cell & 1 ? 16 : 0);
    style = static_cast<u8>(cell & 1);
    copyFrontToBack();
}

// Here a row holds two cells, and `rowOffset` is added to v in texels. Cell 3 with offset 0 and
// style byte 0x82 lies at u 96, v 13 with palette x 16, stored as style 1 in full colour; 0x02
// gives the same text dimmed.
void TextSprite::setCellShaded(s32 cell, s32 rowOffset, u8 styleByte)
{
    const u8 styleNumber = styleByte & kShadedStyleMask;
    setTextQuad(front, kPage6, cell & 1 ? 96 : 0, kTextHeight * (cell / 2) + rowOffset, width,
                styleNumber == 1 ? 0 : 16);
    style = static_cast<u8>(styleNumber - 1);
    if (!(styleByte & kFullColourBit)) {
        front.command = kDimmedTextCommand;
        front.setColour(kDimmedColour);
        front.texturePage = kDimmedPage;
    }
    copyFrontToBack();
}

// Leaves the corners and vertex positions of `back` alone, and copies the colour of the first
// vertex only.
void TextSprite::copyFrontToBack()
{
    back.command = front.command;
    back.clut = front.clut;
    back.texturePage = front.texturePage;
    for (size_t k = 0; k < back.vertices.size(); ++k) {
        back.vertices[k].u = front.vertices[k].u;
        back.vertices[k].v = front.vertices[k].v;
    }
    back.vertices[0].colour = front.vertices[0].colour;
}

void TextSprite::flip(const MenuModule& module)
{
    // A second call within the same frame does nothing; without this test it would swap the halves
    // back again.
    if (flipParity == module.frameParity)
        return;
    const QuadCorners corners = front.corners;
    std::swap(front, back);
    front.corners = corners;
    flipParity = module.frameParity;
}

// Appends to `output` without clearing or ending it. A first byte of 0 marks a one-byte code: the
// entry 00 41 adds 41 alone, while 02 10 adds both bytes. Codes with no full entry are skipped.
void encodeTextCodes(const TextContext& text, std::span<const u16> codes, Bytes& output)
{
    if (!text.nameTables)
        return;
    for (const u16 code : codes) {
        const ByteSpan entry = text.nameTables->glyphMapEntry(code);
        if (entry.size() < 2)
            continue;
        if (entry[0] != 0)
            output.push_back(entry[0]);
        output.push_back(entry[1]);
    }
}

s32 MenuModule::renderTextImage(MessageWindow& line, VramImage& image, ByteSpan text, s32 plane)
{
    return services.text.renderText(line, text, image, plane);
}

// Characters without a glyph become spaces. The text goes through the shared `codeBuffer`, which
// is overwritten by each call, and the closing 0 ends it for the renderer.
s32 MenuModule::renderPlainTextImage(MessageWindow& line, VramImage& image, std::string_view ascii, s32 plane)
{
    codeBuffer.clear();
    const GlyphCode space = asciiToGlyph(' ').value_or(kFirstGlyph);
    for (const char character : ascii)
        appendGlyph(codeBuffer, asciiToGlyph(character).value_or(space));
    codeBuffer.push_back(0);
    return renderTextImage(line, image, codeBuffer, plane);
}

// Slots outside `shown` are skipped, so a range may run past either end.
void MenuModule::hideTextSlots(s32 first, s32 count)
{
    for (s32 slot = first; slot < first + count; ++slot) {
        if (slot >= 0 && static_cast<size_t>(slot) < shown.size())
            shown[static_cast<size_t>(slot)] = 0;
    }
}

void MenuModule::drawTableTexts(std::span<TextSprite> sprites, std::span<const u8> indices, s32 row)
{
    if (!menuFiles)
        return;
    const size_t limit = std::min(indices.size(), sprites.size());
    for (size_t j = 1; j < limit; j += 2, row += 2) {
        const bool rightHalf = (row & 2) != 0;
        clearImage(textImageSmall);
        const std::array<s32, 2> widths{
            renderTextImage(textLineSmall, textImageSmall, menuFiles->prompts.message(indices[j - 1]), 0),
            renderTextImage(textLineSmall, textImageSmall, menuFiles->prompts.message(indices[j]), 1)};
        const VramRect place = VramRect::of(kTextImagesX + (rightHalf ? 32 : 0), kTextHeight * (row / 4), 28, 13);
        for (size_t k = 0; k < 2; ++k) {
            TextSprite& sprite = sprites[j - 1 + k];
            sprite.width = static_cast<u8>(widths[k]);
            sprite.imageRect = place;
            sprite.style = static_cast<u8>(k);
            setTextQuad(sprite.front, kPage5, rightHalf ? 128 : 0, kTextHeight * ((row + static_cast<s32>(k)) / 4),
                        widths[k], 16 * static_cast<s32>(k));
            sprite.copyFrontToBack();
        }
        // The upload has to happen within the loop, since the next pair clears this same image.
        textImageSmall.rect = place;
        loadImage(textImageSmall, SourceKind::Text);
    }
}

// Stacks the sprites 16 pixels apart, two to an image; a `text` that is not empty replaces the
// second entry's own. An image is uploaded only when the next pair begins.
void MenuModule::drawTextColumn(std::span<TextSprite> sprites, s32 count, s32 firstText, s32 x, s32 y, ByteSpan text)
{
    if (!menuFiles)
        return;
    for (s32 i = 0; i < count && static_cast<size_t>(i) < sprites.size(); ++i) {
        if (i % 2 == 0) {
            if (i > 0)
                loadImage(textImageWide, SourceKind::Text);
            clearImage(textImageWide);
            textImageWide.rect = VramRect::of(kTextImagesX, kColumnImagesY + kTextHeight * (i / 2), 58, 13);
        }
        const bool given = i == 1 && !text.empty();
        // Text numbers are bytes: a column that starts on the last texts goes on with the first.
        const ByteSpan shownText = given ? text : menuFiles->prompts.message(static_cast<u8>(firstText + i));
        TextSprite& sprite = sprites[static_cast<size_t>(i)];
        sprite.width = static_cast<u8>(renderTextImage(textLineWide, textImageWide, shownText, i % 2));
        sprite.front.command = kTextCommand;
        sprite.front.setColour(kNeutralColour);
        sprite.front.texturePage = kPage5;
        sprite.front.clut = textClut(16 * (i % 2));
        sprite.style = given ? 1 : static_cast<u8>(i % 2);
        // The top is rounded down to a multiple of 16: with y 70, entry 1 goes from 86 to 80.
        setQuadCorners(sprite.front.corners, x, (y + 16 * i) & ~15, sprite.width, kTextHeight);
        // Both halves take the text, so that the flip never brings back a half that was never drawn.
        sprite.copyFrontToBack();
        sprite.flip(*this);
        setQuadTextureRect(sprite.front, 0, kColumnImagesY + kTextHeight * (i / 2), sprite.width, kTextHeight);
    }
    // The last image, full or half filled, has had no following pair to send it up.
    if (count > 0)
        loadImage(textImageWide, SourceKind::Text);
}

// Shows one label of a group and hides the others. `i` picks the sprite and its offset and must be
// valid for both; `row + i` picks the cursor place. Without such a place the whole group stays
// hidden.
void MenuModule::placeEntryLabel(std::span<TextSprite> sprites, std::span<const s32> offsets, s32 first, s32 count,
                                 s32 i, s32 row)
{
    hideTextSlots(first, count);
    TextSprite& sprite = sprites[static_cast<size_t>(i)];
    sprite.flip(*this);
    const size_t entry = static_cast<size_t>(row + i);
    if (entry >= cursorX.size() || entry >= cursorY.size())
        return;
    const s32 left = cursorX[entry] + offsets[static_cast<size_t>(i)] + 22;
    const s32 top = cursorY[entry] - 34;
    // Placed after the flip, because the flip may have made the other half the front.
    setQuadVertices(sprite.front, left, top, sprite.width, kTextHeight);
    const size_t slot = static_cast<size_t>(first + i);
    if (slot < shown.size())
        shown[slot] = 1;
}

} // namespace corvath
