// Finds the places in a drawn line where the text shows or names a console button, so that the renderer can put the
// player's own control there. A drawing routine keeps one from frame to frame, for its buffers.
#pragma once

#include "text/drawing/ButtonWords.h"

namespace corvath {

class MessageFont;
class MessageWindow;
struct TextGlyphRequest;

/// In all of these, primitive `quad` shows `widthLimit` pixels of the line from pixel `xOffset` on. A mark that does
/// not lie wholly in that stretch is left out. `font` may be null.
class GlyphRunLayout {
public:
    /// Looks ahead to the next row and to what is still to be typed, where the word "button" may stand.
    void layoutWindowLine(const MessageWindow& window, s32 row, s32 xOffset, s32 widthLimit, const MessageFont* font,
                          u32 quad, std::vector<TextGlyphRequest>& out);

    void layoutGlyphs(std::span<const GlyphPlacement> glyphs, s32 widthLimit, const MessageFont* font, u32 quad,
                      std::vector<TextGlyphRequest>& out);

    /// `following` is the next line.
    void layoutGlyphsWithFollowing(std::span<const GlyphPlacement> glyphs, std::span<const GlyphPlacement> following,
                                   s32 xOffset, s32 widthLimit, const MessageFont* font, u32 quad,
                                   std::vector<TextGlyphRequest>& out);

private:
    void appendNextLine(std::span<const GlyphPlacement> glyphs);
    void emit(size_t ownCount, s32 xOffset, s32 widthLimit, const MessageFont* font, u32 quad,
              std::vector<TextGlyphRequest>& out);

    /// The line's own glyphs, then those behind it, whose places do not matter.
    std::vector<GlyphPlacement> workGlyphs_;
    std::vector<GlyphCode> pendingCodes_;
    std::vector<ButtonWordMatch> matches_;
};

} // namespace corvath
