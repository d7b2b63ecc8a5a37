// Gives actors their sprites.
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

} // namespace corvath
