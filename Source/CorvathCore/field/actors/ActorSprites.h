// Gives actors their sprites, and keeps a sprite where its actor is.
#pragma once

#include "field/state/FieldActor.h"

namespace corvath {

struct FieldState;
struct SpriteObject;

/// Null when the actor has none.
SpriteObject* actorSpriteObject(const FieldState& state, u32 actor);

/// False after a fault.
bool setActorSprite(FieldState& state, u32 actor, SpriteSource kind, s32 sprite, s32 palette, u8 source,
                    bool noAnimationCheck);

/// Gives the current actor the map's first sprite. False after a fault.
bool resetCurrentActorSprite(FieldState& state);

/// Moves the current actor's slot and sprite to its position. Gives the sprite, which may be null.
SpriteObject* syncCurrentActorSprite(FieldState& state);

void markCurrentActorPresent(FieldState& state);

} // namespace corvath
