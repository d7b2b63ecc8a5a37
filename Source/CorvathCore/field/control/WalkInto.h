// Finds the door that the leader pushes against, so that it opens without a button. A door is an actor with an
// interaction offset, which points across it.
#pragma once

#include "base/Types.h"

namespace corvath {

struct FieldActor;
struct FieldState;

/// The actor that this tick counts as addressed, or -1: the one pushed against for a second tick running.
s32 updateTouchTarget(FieldState& state, const FieldActor& leader);

/// Whether the leader's body reaches the height of the actor's interaction point.
bool overlapsInHeight(const FieldActor& leader, const FieldActor& actor);

} // namespace corvath
