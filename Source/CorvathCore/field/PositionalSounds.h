// Looping sounds that actors carry. The three nearest to the listener are heard, by their distance and screen place.
#pragma once

#include "base/Result.h"

namespace corvath {

struct FieldState;

Outcome updatePositionalSounds(FieldState& state);

/// Stops the actor's sound, if it is one of those heard.
void releasePositionalSound(FieldState& state, u32 actor);

/// On leaving a map: stops the voice pairs that no script has asked to keep.
void resetPositionalSounds(FieldState& state);

} // namespace corvath
