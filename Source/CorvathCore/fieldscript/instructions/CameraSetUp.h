// What the families of camera instructions share.
#pragma once

#include "fieldscript/run/MoveHelpers.h"

namespace corvath {

/// For how many ticks the camera jumps to its goals when a change is to show at once.
constexpr s32 kSnapFrames = 2;

/// A change over no frames takes one, and the camera does not ease into it.
inline s32 framesOrSnap(FieldCamera& camera, s32 frames)
{
    if (frames != 0)
        return frames;
    camera.snapFrames += kSnapFrames;
    return 1;
}

constexpr s16 headingOfCode(s32 code)
{
    return static_cast<s16>(oppositeOctant(code) * kEighthTurn);
}

} // namespace corvath
