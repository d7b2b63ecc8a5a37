// Turns the camera an eighth at a time: by the shoulder buttons, and out of the sectors that a map forbids.
#pragma once

#include "kernel/geometry/Trigonometry.h"
#include "kernel/pad/PadButtons.h"

namespace corvath {

struct FieldCamera;

/// The bit of an eighth of a turn in a sector mask.
constexpr u8 facingBit(s32 sector)
{
    return static_cast<u8>(1 << oppositeOctant(sector));
}

void cameraTurn(FieldCamera& camera, GameButtons buttons);

} // namespace corvath
