// The captions that come and go over a running game: the chapter card, and short notices such as a state being saved.
#pragma once

#include "kernel/overlays/CaptionStrip.h"

namespace corvath {

/// Replaces the list with a dark band across the whole window and the text on it. `alpha` is `ChapterCard::alpha`.
void drawChapterCard(CaptionStrip& label, std::string_view text, s32 alpha, const MessageFont& font,
                     std::vector<ScreenQuad>& list);

/// Stands in the top left corner for two seconds, and fades in half of one.
struct NoticeCaption {
    /// Replaces the list; it is empty when there is nothing to show.
    void draw(const MessageFont& font, std::vector<ScreenQuad>& list);

    std::string text;
    /// Since the text was posted. The owner counts them.
    double seconds = 0;
    CaptionStrip strip;
};

} // namespace corvath
