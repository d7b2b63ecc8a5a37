// What the instructions that change the party need of those that bind actors to it.
#pragma once

#include "field/state/FieldActor.h"

namespace corvath {

struct FieldState;

/// Gives the actor the sprite of a party slot. False after a fault.
bool givePartySprite(FieldState& state, u32 actor, u32 partySlot, SpriteSource place = SpriteSource::Party);

/// The player steers this actor from now on.
void makeLeader(FieldState& state, u32 actor);

} // namespace corvath
