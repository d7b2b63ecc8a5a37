/*
 * Aims a colour at a target and packs it into one word; `start` leaves `colour` alone, so a new
 * tween goes on from the present one.
 */
#include "field/state/ColourTween.h"

#include "base/Arithmetic.h"
#include "graphics/colour/Rgb.h"

namespace corvath {

void ColourTween::start(const std::array<s32, 3>& target, s32 frameCount, u16 blendMode)
{
    frames = wrap16(frameCount);
    mode = blendMode;
    active = true;
    // From 0 to 255 in 30 frames: 65280 / 30 = 2176 a frame.
    for (size_t channel = 0; channel < colour.size(); ++channel)
        steps[channel] = divide(target[channel] * 256 - colour[channel], frameCount);
}

void ColourTween::reset()
{
    colour = {};
    active = false;
    frames = 0;
    mode = kDarkens;
}

u32 packFixedColour(const std::array<s32, 3>& colour)
{
    const auto whole = [&](size_t channel) {
        return static_cast<u8>(bitField(static_cast<u32>(colour[channel]), 8, 8));
    };
    return Rgb{whole(0), whole(1), whole(2)}.word();
}

} // namespace corvath
