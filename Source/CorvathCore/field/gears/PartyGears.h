// The party's members climbing into the gears that stand parked beside them, and out again. A member and his gear
// are two actors whose sprites change places.
#pragma once

#include "base/Result.h"
#include "kernel/state/StateBlock.h"

namespace corvath {

struct FieldState;

/// For each party slot, whether its member changes between foot and gear.
using GearChanges = std::array<bool, kPartySize>;

/// Each gives false, with a fault raised, where party slot `slot` has no whole pair of member and gear.
bool boardGear(FieldState& state, u32 slot);
bool leaveGear(FieldState& state, u32 slot);

/// For each slot that `changes` names: with `toggle` each member changes between foot and gear; without it each
/// takes the form that the game state holds. Nothing while the party's gears do not stand by.
Outcome syncBoarding(FieldState& state, const GearChanges& changes, bool toggle);

} // namespace corvath
