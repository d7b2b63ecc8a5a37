/*
 * Splits game text into codes, one a call: the caller's span is shortened by the bytes of the code
 * returned, at least one unless it was empty, so a loop that stops at `End` comes to an end.
 */
#include "text/codec/TextCodes.h"

namespace corvath {

TextCode takeTextCode(ByteSpan& text, u8 firstLeadByte)
{
    using Kind = TextCode::Kind;
    const auto take = [&](Kind kind, size_t size, GlyphCode glyph = 0) {
        const TextCode code{kind, text.first(size), glyph};
        text = text.subspan(size);
        return code;
    };

    if (text.empty())
        return {};
    const bool isLast = text.size() == 1;
    switch (text[0]) {
    case kTextEnd: return take(Kind::End, 1);
    case kTextNewLine: return take(Kind::NewLine, 1);
    case kTextNewPage: return take(Kind::NewPage, !isLast && text[1] == kTextNewLine ? 2 : 1);
    case kTextMore: return take(Kind::More, 1);
    case kTextControl:
        // For 0F 03 12, a byte short of its four, only 0F is taken, and 03 is read next as a code
        // of its own.
        if (isLast || controlCodeSize(text[1]) > text.size())
            return take(Kind::CutControl, 1);
        return take(Kind::Control, controlCodeSize(text[1]));
    }
    if (text[0] >= firstLeadByte && !isLast)
        return take(Kind::Glyph, 2, makeGlyphCode(text[0], text[1]));
    return take(Kind::Glyph, 1, text[0]);
}

} // namespace corvath
