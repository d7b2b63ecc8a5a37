// What the instructions that walk somebody to a place share.
#pragma once

#include "fieldscript/run/MoveHelpers.h"

namespace corvath {

/// What a walk clears when it arrives.
inline constexpr ActorFlags kArrivalFlags{ActorFlag::Action, ActorFlag::WalkingToLeader, ActorFlag::AnimationLock};

/// How near to its target a walk of `step` in a tick has arrived, in whole units.
s32 reachOfStep(s32 step);

/// Counts the ticks in which a walking actor has not moved, and says when it should give up.
bool countStuckTick(FieldActor& actor);

} // namespace corvath
