// The surface of an actor's model that another actor can stand on: a lift, a platform, a vehicle.
#pragma once

#include "kernel/geometry/Vector.h"

namespace corvath {

struct FieldState;

struct ModelTop {
    s32 height = 0;
    LongVector normal{}; ///< 4.12.
    bool found = false;
};

/// The highest upward-facing polygon at (x, z), in whole units. An actor without a model is a fault.
ModelTop modelTopUnder(FieldState& state, u32 actor, s32 x, s32 z);

} // namespace corvath
