// What a landed projectile or blow does to the gear it reaches, under each of the three rules variants: the amount,
// the reaction it causes, the flash and sound that show it, and how it adds to the gear's damage and recovery. The
// hit test finds where a hit lands; these rules only weigh it.
#pragma once

#include "arena/state/SkirrowArena.h"

namespace corvath {

struct ArctangentTable;

/// The gear's effect sounds that a hit plays at its point.
enum class SkirrowHitSound : u8 { None = 0, Clean = 12, Guarded = 15 };

struct SkirrowProjectileHit {
    s32 amount = 0;
    u8 reactionLevel = 0;
    SkirrowHitSound sound = SkirrowHitSound::None;
    u8 flash = 255;
    /// The expert rules count the projectile hits that got through.
    bool counted = false;
};

/// The target's side of a projectile hit. `down` is a target knocked down (motion state 4).
struct SkirrowHitTarget {
    bool guarding = false;
    bool down = false;
};

/// A projectile flying at the target's front: its course, against the target's heading, lies within a third of a
/// turn about straight on.
bool isFrontalHit(s32 velocityX, s32 velocityZ, s32 targetHeading, const ArctangentTable& arctangents);

SkirrowProjectileHit weighProjectileHit(SkirrowRules rules, s32 damage, bool frontal, SkirrowHitTarget target);

/// Adds two thirds of the amount to the damage and sets the recovery; a projectile always lights its target.
void takeProjectileHit(SkirrowGear& target, SkirrowRules rules, const SkirrowProjectileHit& hit);

struct SkirrowSlotHit {
    s32 amount = 0;
    bool clean = true;
    u8 flash = 255;
    /// Frames that the arena keeps the last hit's place: 16 for a clean blow, 4 for a guarded one.
    u8 lastHitFrames = 16;
    /// A knocked-down target under the content mod's rules lowers the slot's own damage for every later test.
    bool lowersSlot = false;
};

SkirrowSlotHit weighSlotHit(SkirrowRules rules, s32 damage, SkirrowHitTarget target);

/// Adds the blow's amount, raised by a fifth, to the damage and sets the recovery.
void takeSlotHit(SkirrowGear& target, SkirrowRules rules, const SkirrowSlotHit& hit);

} // namespace corvath
