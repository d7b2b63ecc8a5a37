// The fast-forward symbol in the window's corner, with the speed under it.
#pragma once

#include "graphics/screen/ScreenQuad.h"
#include "graphics/vram/Vram.h"

#include <string_view>

namespace corvath {

class MessageFont;

class SpeedBadge {
public:
    /// The side of the box that its quads lie in.
    static constexpr s32 kSide = 24;

    /// Replaces the list with the badge of a speed index, which samples `vram`. Normal speed has none.
    void draw(u8 index, const MessageFont& font, std::vector<ScreenQuad>& list);

    const Vram& vram() const { return vram_; }

private:
    void renderLabel(std::string_view label, const MessageFont& font);

    Vram vram_;
    std::optional<u8> shownIndex_;
    s32 labelWidth_ = 0;
};

/// Where the badge's box goes in a window.
PixelRect placeSpeedBadge(s32 windowWidth, s32 windowHeight);

} // namespace corvath
