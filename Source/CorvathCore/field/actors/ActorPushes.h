// What moves an actor other than its own feet: conveyors, slopes and the actor that it rides.
#pragma once

#include "kernel/geometry/Vector.h"

namespace corvath {

struct FieldState;
struct MovementRules;

/// A conveyor's move for one tick, 16.16.
LongVector floorPushStep(const MovementRules& rules, s32 speed, s32 angle);

/// Adds to the actor's push. False after a fault.
bool applyPushes(FieldState& state, u32 actor);

} // namespace corvath
