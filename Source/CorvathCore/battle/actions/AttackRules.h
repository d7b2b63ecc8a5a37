// The shared rules of the attack kinds: whether a blow lands, the attack's power, the target's defence and the
// element's factor. Each reads the action registers and the current attack record, and draws in the game's
// order.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;

/// What a hit check finds; `Absorbed` is the element rule's.
enum class HitResult : u8 { Hit = 1, Guarded = 2, Miss = 3, Absorbed = 4, Deflected = 5 };

/// Bits of an attack record's flags that only the kinds read.
enum class KindFlag : u16 {
    Deflected = 0x0002,
    IgnoresDefence = 0x0008, ///< Alternative rules: no defence and a fixed multiplier.
    QuarterStep = 0x0010,
    NoWeaponBase = 0x0020,
    MissesGears = 0x0040,
    MissesGearsAndGuarded = 0x0200,
    FixedMultiplier = 0x0400,
    AlwaysMisses = 0x1000,
    EtherSkillSum = 0x2000, ///< Alternative rules, power mode 2.
    AlwaysHits = 0x8000,
};

HitResult hitCheck(BattleKernel& kernel);
HitResult gearHitCheck(BattleKernel& kernel);
u16 attackPower(BattleKernel& kernel);
u32 allyDistressBoost(BattleKernel& kernel, u32 amount);
u16 defencePower(BattleKernel& kernel);
u16 gearDefenceRule(BattleKernel& kernel);

struct ElementSides {
    u16 attack, defence;
    HitResult hit;
};
void applyElement(BattleKernel& kernel, ElementSides& sides);

/// A blow's random addition: a total up to `smallLimit` gains a draw modulo `smallModulus`, a larger one a draw
/// modulo total / `step` + 2; nothing is drawn for a total of 0 or less, which becomes 0.
s32 addDrawModifier(BattleKernel& kernel, s32 total, s32 smallLimit, s32 smallModulus, s32 step);

} // namespace corvath
