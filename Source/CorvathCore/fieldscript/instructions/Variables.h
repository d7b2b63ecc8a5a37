// What other families need of the instructions that compute.
#pragma once

#include "base/Types.h"

namespace corvath {

struct FieldState;

/// The game's next 15-bit random number; 0 in a field that has no seed.
u16 drawRandom(FieldState& state);

} // namespace corvath
