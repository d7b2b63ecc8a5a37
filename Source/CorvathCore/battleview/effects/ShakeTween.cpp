/*
 * Moves the shake's offsets toward a target and derives the signed output from them; starting
 * again in mid-shake continues from the current offsets.
 */
#include "battleview/effects/ShakeTween.h"

#include "battleview/effects/TweenStep.h"

namespace corvath {

bool ShakeTween::start(const ShortVector& newTarget, s32 steps)
{
    if (!active) {
        current = {};
        frameCounter = 0;
    }
    from = current;
    active = true;
    target = newTarget;
    totalFrames = remainingFrames = 2 * steps;
    return step();
}

bool ShakeTween::step()
{
    bool more = false;
    if (remainingFrames > 0) {
        more = remainingFrames != 1;
        --remainingFrames;
        for (size_t axis = 0; axis < 3; ++axis)
            current[axis] = wrap16(tweenValue(from[axis], target[axis], totalFrames, remainingFrames));
    } else {
        current = target;
    }
    ++frameCounter;
    // The counter runs 1, 2, 3, 4, 5, giving the signs +, -, -, +, +.
    const bool flipped = (frameCounter & 2) != 0;
    for (size_t axis = 0; axis < 3; ++axis)
        output[axis] = flipped ? wrap16(-current[axis]) : current[axis];
    // Only a shake that has come to rest at zero ends. One with another target keeps trembling
    // there until a new start brings it back.
    if (current == ShortVector{} && !more)
        active = false;
    return more;
}

} // namespace corvath
