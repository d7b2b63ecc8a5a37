// Runs one actor's instructions until it yields, spends its budget or faults.
#pragma once

#include "base/Result.h"

namespace corvath {

struct FieldState;

/// The budget of a run that is meant to reach its `End`.
constexpr s32 kUnlimitedBudget = 0xFFFF;

/// No run is longer, whatever its budget.
constexpr s32 kMaxInstructionsPerRun = 1025;

/// The actor must exist.
void makeActorCurrent(FieldState& state, u32 actor);

/// Runs the current actor from its pc. A fault is taken out of the state and becomes the sentence.
Outcome runActorScript(FieldState& state, s32 budget);

/// Makes the actor current and runs it as an init script is run, from inside another's instruction: a fault stays
/// in the state for that one.
void runCurrentActorToEnd(FieldState& state, u32 actor);

} // namespace corvath
