// An actor's own step for the tick, and the animation that goes with it.
#pragma once

#include "base/Types.h"

namespace corvath {

struct FieldState;

/// Turns the actor's direction and push into its velocity. False after a fault.
bool walkActor(FieldState& state, u32 actor);

} // namespace corvath
