// Finds where a text names one of the console's buttons in words: "the L1 button", "L1 and R1 buttons".
#pragma once

#include "text/window/MessageLine.h"

namespace corvath {

/// The name alone, without the word "button".
struct ButtonWordMatch {
    size_t start = 0;
    size_t length = 0;
    /// Of the glyph behind the name.
    s16 endX = 0;
    /// Its bit number among the pad's buttons.
    u8 button = 0;
    bool dpad = false;
};

/// `kLineBreakGlyph` counts as a space.
void findButtonWords(std::span<const GlyphPlacement> glyphs, std::vector<ButtonWordMatch>& matches);

} // namespace corvath
