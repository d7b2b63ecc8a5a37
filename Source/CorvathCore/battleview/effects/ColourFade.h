// The screen's colour fade: a colour that moves toward a target over pairs of frames, which the frame draws as its
// fade layer while the fade runs.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

using FadeColour = std::array<u8, 3>;

struct ColourFade {
    bool active = false;
    u8 kind = 0;
    FadeColour target{};
    FadeColour from{};
    FadeColour current{};
    s32 totalFrames = 0;
    s32 remainingFrames = 0;
    bool locked = false; ///< New fades are ignored.
    u8 extra = 0;        ///< Passed to the frame with the colour.
};

/// Toward (red, green, blue) over 2 x `steps` frames, from where the fade stands or from black.
void startColourFade(ColourFade& fade, s32 steps, u8 kind, u8 red, u8 green, u8 blue, u8 extra);
void stepColourFade(ColourFade& fade);

} // namespace corvath
