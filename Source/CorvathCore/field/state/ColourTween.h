// A colour laid over the whole picture, which moves by a fixed step each frame.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct ColourTween {
    /// Values of `mode`, whose low two bits are the console's blend mode.
    static constexpr u16 kBrightens = 1;
    static constexpr u16 kDarkens = 2;

    /// Heads for `target`, given in whole units.
    void start(const std::array<s32, 3>& target, s32 frameCount, u16 blendMode);
    void reset();

    std::array<s32, 3> colour{}; ///< 8.8, from 0 to 0xFF00.
    std::array<s32, 3> steps{};
    u16 mode = kDarkens;
    bool active = false;
    s16 frames = 0;
};

/// The integer parts as 0x00BBGGRR.
u32 packFixedColour(const std::array<s32, 3>& colour);

} // namespace corvath
