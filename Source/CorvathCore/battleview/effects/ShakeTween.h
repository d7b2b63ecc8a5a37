// The screen shake: offsets that move toward a target over pairs of frames, handed to the camera with their sign
// flipped every two frames, so the picture trembles about its place.
#pragma once

#include "kernel/geometry/Vector.h"

namespace corvath {

struct ShakeTween {
    bool active = false;
    ShortVector current{};
    ShortVector from{};
    ShortVector target{};
    s32 frameCounter = 0;
    s32 remainingFrames = 0;
    s32 totalFrames = 0;
    ShortVector output{}; ///< What the camera adds to the view.

    /// Toward `target` over 2 x `steps` frames, from where the shake stands; takes the first step. True while
    /// more are to come.
    bool start(const ShortVector& target, s32 steps);
    bool step();
};

} // namespace corvath
