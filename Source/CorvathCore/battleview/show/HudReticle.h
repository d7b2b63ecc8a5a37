// The battle HUD's drifting reticle: a screen point that rests until chance sends it to one of 25 points of a
// fixed grid, moves there in a straight line at a random speed, and shows a row of random digits while it moves.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct HudReticle {
    s16 x = 0, y = 0;
    s32 startX = 0, startY = 0;
    s32 targetX = 0, targetY = 0;
    /// In 1/256 pixel per unit of speed; the longer axis has 256.
    s32 rateX = 0, rateY = 0;
    bool negativeX = false, negativeY = false;
    s32 travelX = 0, travelY = 0; ///< 1/256 pixel, signed.
    s32 speed = 0;                ///< 1 to 8.
    bool idle = true;
    std::array<u8, 20> digits{};

    /// One frame on the battle's shared seed. True when the reticle moved and drew new digits.
    bool step(u32& seed);

private:
    void chooseMove(u32& seed);
    bool hasArrived() const;
};

} // namespace corvath
