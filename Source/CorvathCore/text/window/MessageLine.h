// What a message window makes of its text: glyphs placed on lines.
#pragma once

#include "text/codec/GlyphCode.h"

namespace corvath {

/// Stands between two lines in a list of glyphs that is only searched, never drawn.
constexpr GlyphCode kLineBreakGlyph = 0xFFFF;

struct GlyphPlacement {
    GlyphCode code = 0;
    /// From the start of the line: text units, or pixels with a font in pixel mode.
    s16 x = 0;
    /// How many more glyphs its typing step could have typed, which `drawGlyphPixels` wants to know.
    u8 stepRest = 0;

    friend bool operator==(const GlyphPlacement&, const GlyphPlacement&) = default;
};

struct MessageLine {
    std::vector<GlyphPlacement> glyphs;
    /// Where the pen stands behind the last glyph.
    s16 width = 0;
    /// The line's slot in the window's texture: band `number / 2`, plane `number % 2`.
    u8 number = 0;

    void clear()
    {
        glyphs.clear();
        width = 0;
    }
};

/// The glyphs that one line received in one tick.
struct GlyphRun {
    /// Their place among the tick's glyphs.
    size_t first = 0;
    size_t count = 0;
    u8 lineNumber = 0;
    /// The line's index on its page.
    u16 lineSerial = 0;
};

} // namespace corvath
