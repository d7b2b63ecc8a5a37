// Works out each tick how far an actor moves, which animation it plays and which way it is shown facing.
#pragma once

#include "base/Result.h"

namespace corvath {

struct FieldActor;
struct FieldState;

/// Leaves the move in the actor's velocity, for `locateActorOnWalkmesh` to carry out.
Outcome moveActorFrame(FieldState& state, u32 actor);

/// Sets the sprite's step for a direction, or stops it for one with `kStandStill`.
void setActorStep(FieldState& state, u32 actor, u16 direction);
void playActorAnimation(FieldState& state, u32 actor, s32 animation);

/// Whether nothing could move the actor off the spot it stands on.
bool canSettle(const FieldState& state, const FieldActor& actor);

void updateActorFacings(FieldState& state);
void updateCompass(FieldState& state);

/// The edges count as inside.
bool insideActorBox(const FieldActor& actor, s32 x, s32 z, s32 margin);
/// On the ground, in whole units.
s32 actorDistance(const FieldActor& a, const FieldActor& b);
/// Takes the shorter way round, and stops on the target.
s32 turnToward(s32 current, s32 target, s32 step);

} // namespace corvath
