/*
 * Draws the open message log over a picture and, when a glyph source is given, lays the player's
 * own button glyphs over the log's quads.
 */
#include "Screens/MessageLogView.h"

#include "options/glyphs/PromptGlyphs.h"

namespace corvath {

FMessageLogView::FMessageLogView() : glyphs_(drawPromptGlyph) {}

FScreenPicturePtr FMessageLogView::Wrap(const PromptGlyphSource* glyphSource, MessageLogOverlay* overlay,
                                        FScreenPicturePtr picture)
{
    if (!overlay)
        return picture;
    const auto draw = [&](std::vector<ScreenQuad>& quads) {
        overlay->draw(quads, marks_);
        // The log draws first, since the glyph bank works on the quads and marks that this leaves.
        if (glyphSource) {
            glyphs_.overlayButtonGlyphs(quads, marks_, *glyphSource);
            glyphMirror_->FollowVram(glyphs_.vram());
        }
    };
    return pictures_.Wrap(std::move(picture), overlay->vram(), draw, glyphMirror_);
}

} // namespace corvath
