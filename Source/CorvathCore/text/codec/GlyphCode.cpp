/*
 * Gives glyph codes their width, their bytes in a text and their hexadecimal form.
 */
#include "text/codec/GlyphCode.h"

#include "base/Strings.h"

namespace corvath {

s32 glyphWidthIn(const GlyphWidthMap& widths, GlyphCode glyph)
{
    const auto given = widths.find(glyph);
    return given != widths.end() ? given->second : defaultGlyphWidth(glyph);
}

void appendGlyph(Bytes& text, GlyphCode glyph)
{
    // A lead byte of 0 means a code of one byte, so it is not written.
    if (leadByteOf(glyph) != 0)
        text.push_back(leadByteOf(glyph));
    text.push_back(codeByteOf(glyph));
}

std::string formatGlyphCode(GlyphCode glyph)
{
    return hexUpper(glyph, leadByteOf(glyph) != 0 ? 4 : 2);
}

} // namespace corvath
