// The colours of the prompt glyphs.
#pragma once

#include "graphics/colour/Colour15.h"

#include <algorithm>

namespace corvath {

/// Channels are clamped to 0 to 31. Every glyph pixel carries the semi-transparency flag.
constexpr Colour15 glyphColour(int red, int green, int blue)
{
    const auto held = [](int channel) { return std::clamp(channel, 0, kChannelMax); };
    return makeColour15(held(red), held(green), held(blue)) | kSemiTransparentBit;
}

constexpr Colour15 glyphGrey(int level)
{
    return glyphColour(level, level, level);
}

constexpr Colour15 kPromptOutline = glyphGrey(2);
constexpr Colour15 kPromptShadow = glyphGrey(3);
constexpr Colour15 kPromptWhite = glyphGrey(31);
constexpr Colour15 kPromptPale = glyphGrey(29);

} // namespace corvath
