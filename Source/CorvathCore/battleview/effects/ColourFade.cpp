/*
 * Moves a colour toward a target by counting frames down. startColourFade() sets both ends and
 * already takes the first step, and each stepColourFade() takes one more. Once the count is used
 * up, the next call lands on the exact target.
 */
#include "battleview/effects/ColourFade.h"

#include "battleview/effects/TweenStep.h"

namespace corvath {

namespace {

void interpolate(ColourFade& fade)
{
    for (size_t channel = 0; channel < 3; ++channel)
        fade.current[channel] = static_cast<u8>(
            tweenValue(fade.from[channel], fade.target[channel], fade.totalFrames, fade.remainingFrames));
}

void arrive(ColourFade& fade)
{
    fade.current = fade.target;
    // Only a black target ends the fade; with another colour it stays active and holds that
    // colour.
    if (fade.target == FadeColour{})
        fade.active = false;
}

} // namespace

void startColourFade(ColourFade& fade, s32 steps, u8 kind, u8 red, u8 green, u8 blue, u8 extra)
{
    if (fade.locked)
        return;
    fade.extra = extra;
    if (!fade.active)
        fade.current = {};
    fade.from = fade.current;
    fade.active = true;
    fade.kind = kind;
    fade.target = {red, green, blue};
    fade.totalFrames = fade.remainingFrames = 2 * steps;
    if (fade.totalFrames > 0) {
        fade.remainingFrames = fade.totalFrames - 1;
        interpolate(fade);
    } else if (fade.totalFrames == 0) {
        arrive(fade);
    }
}

void stepColourFade(ColourFade& fade)
{
    if (fade.remainingFrames > 0) {
        --fade.remainingFrames;
        interpolate(fade);
    } else {
        arrive(fade);
    }
}

} // namespace corvath
