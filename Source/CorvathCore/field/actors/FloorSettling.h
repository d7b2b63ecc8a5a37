// Carries out an actor's move for the tick and keeps it on the floor: its layer, its fall and its headroom.
#pragma once

#include "base/Types.h"

#include <optional>

namespace corvath {

struct FieldState;

/// `floor` is a height to stand on in place of the walkmesh's. False when the actor has no sprite, or the walkmesh
/// does not hold its place.
bool locateActorOnWalkmesh(FieldState& state, u32 actor, std::optional<s32> floor);

} // namespace corvath
