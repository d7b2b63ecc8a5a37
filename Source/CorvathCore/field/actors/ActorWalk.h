// An actor's own step for the tick, and the animation that goes with it.
#pragma once

#include "base/Types.h"

namespace corvath {

struct FieldActor;
struct FieldState;

/// Reads the attribute under the actor into its floor word. False after a fault.
bool readFloorWord(FieldState& state, FieldActor& actor);

/// Turns the actor's direction and push into its velocity. False after a fault.
bool walkActor(FieldState& state, u32 actor);

} // namespace corvath
