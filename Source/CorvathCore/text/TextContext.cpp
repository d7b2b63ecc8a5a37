/*
 * Types one line through a message window and draws its placed glyphs into a picture.
 */
#include "text/TextContext.h"

#include "graphics/vram/VramImage.h"
#include "text/font/GlyphDrawing.h"
#include "text/window/MessageWindow.h"

namespace corvath {

s32 TextContext::renderText(MessageWindow& window, ByteSpan text, VramImage& picture, s32 plane) const
{
    constexpr u8 kMostGlyphs = 100;
    const MessageLine& line = window.typeLineAtOnce(*this, text, kMostGlyphs);
    for (const GlyphPlacement& glyph : line.glyphs)
        drawGlyphPixels(font, glyph.code, picture.pixels, picture.rect.width, glyph.x, plane, glyph.stepRest);
    // The line is measured in font units, so its width is scaled to pixels.
    return line.width * pixelsPerFontUnit(font);
}

} // namespace corvath
