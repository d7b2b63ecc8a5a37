// One line of ASCII text in the game's font, drawn over the picture. Its outline is subtracted from what lies behind
// and its ink added, so a grey level fades it.
#pragma once

#include "graphics/screen/ScreenQuad.h"
#include "graphics/vram/Vram.h"

#include <array>
#include <string>

namespace corvath {

class MessageFont;

class CaptionStrip {
public:
    /// One strip holds this many lines of text, each set and drawn on its own; most use only the first. A line is
    /// below this number.
    static constexpr size_t kLineCount = 16;

    /// The width counts a whole glyph's box behind the last character.
    s32 setText(std::string_view text, const MessageFont& font, size_t line = 0);

    /// Appends quads that sample `vram`. `level` runs from 0 to 255.
    void draw(s32 x, s32 y, s32 level, VramRect area, std::vector<ScreenQuad>& list, size_t line = 0) const;

    /// Replaces the list with our name and version, as the title screen shows them.
    void drawVersion(std::string_view version, s32 level, const MessageFont& font, std::vector<ScreenQuad>& list);

    const Vram& vram() const { return vram_; }

private:
    struct Line {
        std::string text;
        s32 width = 0;
    };

    Vram vram_;
    std::array<Line, kLineCount> lines_;
};

std::string prefixedVersionText(std::string_view version);

} // namespace corvath
