// One line of ASCII text in the game's font, drawn over the picture. Its outline is subtracted from what lies behind
// and its ink added, so a grey level fades it.
#pragma once

#include "graphics/screen/ScreenQuad.h"
#include "graphics/vram/Vram.h"

#include <string>

namespace corvath {

class MessageFont;

class CaptionStrip {
public:
    /// The width counts a whole glyph's box behind the last character.
    s32 setText(std::string_view text, const MessageFont& font);

    /// Appends quads that sample `vram`. `level` runs from 0 to 255.
    void draw(s32 x, s32 y, s32 level, VramRect area, std::vector<ScreenQuad>& list) const;

    /// Replaces the list with our name and version, as the title screen shows them.
    void drawVersion(std::string_view version, s32 level, const MessageFont& font, std::vector<ScreenQuad>& list);

    const Vram& vram() const { return vram_; }

private:
    Vram vram_;
    std::string text_;
    s32 width_ = 0;
};

std::string prefixedVersionText(std::string_view version);

} // namespace corvath
