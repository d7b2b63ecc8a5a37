// The one interpolation that the battle's screen tweens share. They count frames in pairs: a move of N steps
// lasts 2N frames, and the value changes every second frame.
#pragma once

#include "base/Arithmetic.h"

namespace corvath {

/// The value `remaining` frames before `target`, on the way from `start` over `total` frames (at least 2). The
/// product is limited to a 16-bit range first, so a wide move jumps less at its start.
constexpr s32 tweenValue(s32 start, s32 target, s32 total, s32 remaining)
{
    s32 product = (target - start) * (remaining >> 1);
    if (product > 32767)
        product = 32767;
    else if (product < -32767)
        product = -32768;
    return target - divide(product, total >> 1);
}

} // namespace corvath
