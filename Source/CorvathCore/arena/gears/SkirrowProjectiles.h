// The projectiles of the bout and the hit slots' rearming: a blow's event launches a projectile along a line or at
// the opponent, and each bout frame every flying one counts down, dies in the ground, homes as its kind says and
// leaves its kind's trail.
#pragma once

#include "arena/state/SkirrowArena.h"

namespace corvath {

/// The program's seven-byte entry read: turn (16 bits), motion, countdown, speed, behaviour and launch sound.
SkirrowProjectileKindEntry readProjectileKind(const SkirrowProjectileKind& bytes);

/// Launches a projectile of `kind` (0 to 6) from `origin`: along the line from `second` through it, or without
/// `second` at the opponent. Nothing when all eight are flying.
void launchSkirrowProjectile(SkirrowArena& arena, SkirrowGear& gear, const LongVector& origin, const LongVector* second,
                             s32 kind, s32 damage, s32 parameter);

/// Once a frame for each gear, before the hit tests.
void stepSkirrowProjectiles(SkirrowArena& arena, SkirrowGear& gear);

/// Slots waiting become armed and every other slot off.
void rearmSkirrowHitSlots(SkirrowGear& gear);

} // namespace corvath
