// The player's own font, read from an edited font sheet. Its glyphs go into the message font; its characters and
// widths are those that text overrides are encoded and measured with.
#pragma once

#include "text/WarningListener.h"
#include "text/codec/GameTextCodec.h"
#include "text/font/FontSheet.h"

#include <memory>

namespace corvath {

struct FontGlyphEntry {
    GlyphCode code = 0;
    FontGlyph rows{};
};

struct FontOverride {
    std::vector<FontGlyphEntry> glyphs;
    GameTextCodec codec = fullTextCodec();
    /// In text units; only those that differ from `defaultGlyphWidth`.
    GlyphWidthMap widths;
    /// How many times as large as the exported sheet the picture was; 0 without one.
    s32 scale = 0;

    /// Glyphs that the font has no place for are left out.
    void applyTo(MessageFont& font) const;
};

/// An empty `table` (font.tsv) stands for the exported one, and `picture` may be null. Only a picture of the wrong
/// size fails; any other problem is a warning, and costs no more than its line.
Result<std::shared_ptr<const FontOverride>> importFont(std::string_view table, const FontSheet* picture,
                                                       const WarningListener& listener);

} // namespace corvath
