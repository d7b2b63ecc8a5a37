// What others need of the instructions that set an actor's look.
#pragma once

#include "base/Types.h"

namespace corvath {

struct FieldState;

/// Makes the slot's matrix anew from its three angles and its actor's scale. The actor must exist.
void rebuildActorMatrix(FieldState& state, u32 actor);

} // namespace corvath
