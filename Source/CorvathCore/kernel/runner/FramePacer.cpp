/*
 * Adds the time passed, scaled by speed, to the remainder kept in the pacer, and takes whole
 * periods out of it.
 */
#include "kernel/runner/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace corvath {

s32 stepFramePacer(FramePacer& pacer, double elapsedSeconds, double speed)
{
    constexpr double kMostVblanksAtNormalSpeed = 4;
    // Written as a negation so that a NaN also ends here, with the remainder untouched.
    if (!(elapsedSeconds > 0 && speed > 0))
        return 0;

    const double due = elapsedSeconds * speed + pacer.remainder;
    double vblanks = std::floor(due / pacer.period);
    // Set before the limit below, so blanks that are dropped do not return through the remainder.
    pacer.remainder = due - pacer.period * vblanks;

    // The division may have rounded across a whole number.
    if (pacer.remainder >= pacer.period) {
        pacer.remainder -= pacer.period;
        ++vblanks;
    } else if (pacer.remainder < 0) {
        pacer.remainder += pacer.period;
        --vblanks;
    }
    // Speed 2 allows 8 blanks in a call, speed 0.1 allows 1.
    return static_cast<s32>(std::min(vblanks, std::ceil(speed * kMostVblanksAtNormalSpeed)));
}

} // namespace corvath
