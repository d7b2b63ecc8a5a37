/*
 * Walks game text code by code up to its end to count, list, measure, cut out and join. Measuring
 * and page handling let a control code that is cut short swallow the rest, while counting and
 * listing take the codes as they come. Joining rests on extraction, which closes each text it
 * gives with a terminator.
 */
#include "text/codec/GameText.h"

#include "text/codec/TextCodes.h"

#include <algorithm>
#include <limits>

namespace corvath {
namespace {

using Kind = TextCode::Kind;

/// As `takeTextCode`, but a control code that is cut short takes the rest of the text with it, as it does when typed.
TextCode takeTypedCode(ByteSpan& text)
{
    const ByteSpan rest = text;
    TextCode code = takeTextCode(text);
    if (code.kind == Kind::CutControl) {
        code.bytes = rest;
        text = {};
    }
    return code;
}

bool isFontGlyph(const TextCode& code)
{
    return code.kind == Kind::Glyph && code.glyph >= kFirstGlyph;
}

// The optional is never empty here, as page counting starts at 1.
Bytes allPages(ByteSpan text)
{
    return *extractTextPages(text, 1, std::numeric_limits<s32>::max());
}

} // namespace

size_t countGameTextBytes(ByteSpan text, u8 firstLeadByte)
{
    ByteSpan rest = text;
    while (takeTextCode(rest, firstLeadByte).kind != Kind::End) {
    }
    return text.size() - rest.size();
}

std::vector<GlyphCode> listGlyphCodes(ByteSpan text)
{
    std::vector<GlyphCode> glyphs;
    for (TextCode code; (code = takeTextCode(text)).kind != Kind::End;) {
        if (isFontGlyph(code))
            glyphs.push_back(code.glyph);
    }
    return glyphs;
}

TextSize measureGameTextWith(ByteSpan text, const GlyphWidthMap& widths)
{
    // An empty text still measures one line.
    TextSize largest{0, 1};
    TextSize pen{0, 1};
    for (TextCode code; (code = takeTypedCode(text)).kind != Kind::End;) {
        if (code.kind == Kind::NewLine) {
            pen = {0, pen.lines + 1};
        } else if (code.kind == Kind::NewPage) {
            pen = {0, 1};
        } else if (isFontGlyph(code)) {
            pen.width += glyphWidthIn(widths, code.glyph);
        }
        // Compared after each code, because a new line or page resets the pen.
        largest = {std::max(largest.width, pen.width), std::max(largest.lines, pen.lines)};
    }
    return largest;
}

TextSize measureGameText(ByteSpan text)
{
    return measureGameTextWith(text, {});
}

std::optional<Bytes> extractTextPages(ByteSpan text, s32 first, s32 last)
{
    Bytes pages;
    s32 page = 1;
    for (TextCode code; (code = takeTypedCode(text)).kind != Kind::End;) {
        // A page break touches both pages it divides, so it is kept only between two wanted ones.
        // For page 2 alone, the break before it fails with page 1 and the one after it with
        // pageAfter 3.
        const s32 pageAfter = code.kind == Kind::NewPage ? page + 1 : page;
        if (page >= first && pageAfter <= last)
            pages.insert(pages.end(), code.bytes.begin(), code.bytes.end());
        page = pageAfter;
    }
    if (page < first)
        return std::nullopt;
    pages.push_back(kTextEnd);
    return pages;
}

Bytes appendTextPages(ByteSpan front, ByteSpan back)
{
    Bytes joined = allPages(front);
    // The last byte is the terminator of front, which would otherwise end the joined text before
    // back.
    joined.back() = kTextNewPage;
    joined.push_back(kTextNewLine);
    const Bytes added = allPages(back);
    joined.insert(joined.end(), added.begin(), added.end());
    return joined;
}

} // namespace corvath
