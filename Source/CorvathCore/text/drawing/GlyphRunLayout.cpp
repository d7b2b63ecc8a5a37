/*
 * Collects requests for the button marks of one line. Each public method fills the shared buffer
 * with the line's own glyphs and then with those that follow, and `emit` searches it. The glyphs
 * that follow only help to recognise a name; requests are made for the line's own part alone.
 */
#include "text/drawing/GlyphRunLayout.h"

#include "graphics/glyphs/GlyphRequests.h"
#include "text/font/MessageFont.h"
#include "text/window/MessageWindow.h"

namespace corvath {
namespace {

constexpr size_t kMostPendingGlyphs = 40;

} // namespace

void GlyphRunLayout::layoutWindowLine(const MessageWindow& window, s32 row, s32 xOffset, s32 widthLimit,
                                      const MessageFont* font, u32 quad, std::vector<TextGlyphRequest>& out)
{
    workGlyphs_ = window.line(row).glyphs;
    const size_t ownCount = workGlyphs_.size();
    const s32 cursorRow = window.cursorRow();
    // For the row just above the cursor both conditions hold: the typed part of the next row comes
    // first and the glyphs still to be typed go behind it, in reading order.
    if (row < cursorRow && row + 1 < window.lineCount())
        appendNextLine(window.line(row + 1).glyphs);
    if (font && (row == cursorRow || row + 1 == cursorRow)) {
        window.pendingGlyphs(font->leadCode(), kMostPendingGlyphs, pendingCodes_, row == cursorRow);
        for (const GlyphCode code : pendingCodes_)
            workGlyphs_.push_back({code});
    }
    emit(ownCount, xOffset, widthLimit, font, quad, out);
}

void GlyphRunLayout::layoutGlyphs(std::span<const GlyphPlacement> glyphs, s32 widthLimit, const MessageFont* font,
                                  u32 quad, std::vector<TextGlyphRequest>& out)
{
    layoutGlyphsWithFollowing(glyphs, {}, 0, widthLimit, font, quad, out);
}

void GlyphRunLayout::layoutGlyphsWithFollowing(std::span<const GlyphPlacement> glyphs,
                                               std::span<const GlyphPlacement> following, s32 xOffset, s32 widthLimit,
                                               const MessageFont* font, u32 quad, std::vector<TextGlyphRequest>& out)
{
    workGlyphs_.assign(glyphs.begin(), glyphs.end());
    appendNextLine(following);
    emit(glyphs.size(), xOffset, widthLimit, font, quad, out);
}

void GlyphRunLayout::appendNextLine(std::span<const GlyphPlacement> glyphs)
{
    // The break counts as a space, so "L1" at the end of one line and "button" at the start of the
    // next are still two words.
    workGlyphs_.push_back({kLineBreakGlyph});
    workGlyphs_.insert(workGlyphs_.end(), glyphs.begin(), glyphs.end());
}

void GlyphRunLayout::emit(size_t ownCount, s32 xOffset, s32 widthLimit, const MessageFont* font, u32 quad,
                          std::vector<TextGlyphRequest>& out)
{
    // From the font's units to pixels of this primitive: x 70 at 4 pixels a unit with `xOffset`
    // 256 gives 24.
    const auto inQuad = [&](s32 x) { return x * pixelsPerFontUnit(font) - xOffset; };
    const auto request = [&](s32 left, s32 right, u8 button, bool dpad) {
        if (left >= 0 && left < right && right <= widthLimit)
            out.push_back({quad, wrap16(left), wrap16(right - left), button, dpad});
    };

    for (const GlyphPlacement& glyph : std::span(workGlyphs_).first(ownCount)) {
        // Without a font no glyph is known as a face button, but names in words are still found
        // below.
        if (const std::optional<u8> button = font ? font->faceButtonOfGlyph(glyph.code) : std::nullopt)
            request(inQuad(glyph.x), inQuad(glyph.x) + kGlyphColumns, *button, false);
    }
    findButtonWords(workGlyphs_, matches_);
    for (const ButtonWordMatch& match : matches_) {
        // The matches come in the order of the text, so none of the rest can start in the line's
        // own part.
        if (match.start >= ownCount)
            break;
        // When the name ends the line, the glyph behind it is the break or later, whose x means
        // nothing here, so the mark reaches to the edge of the primitive.
        const s32 right = match.start + match.length < ownCount ? inQuad(match.endX) : widthLimit;
        request(inQuad(workGlyphs_[match.start].x), right, match.button, match.dpad);
    }
}

} // namespace corvath
