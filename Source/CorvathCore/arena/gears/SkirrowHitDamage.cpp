/*
 * Weighs a landed projectile or blow and applies the result to the target. The weigh functions
 * change nothing and return a record; the take functions write that record to the gear, and the
 * caller can show the hit in between. Damage adds up in damageTotal until the gear's timers spend
 * it, while recovery and flash are overwritten by each hit.
 */
#include "arena/gears/SkirrowHitDamage.h"

#include "kernel/geometry/Trigonometry.h"

namespace corvath {
namespace {

// With 4096 to a turn, courses from 1537 to 2559 are frontal: 511 to either side of 2048, which is
// flying straight against the heading.
constexpr u32 kFrontFrom = 1537;
constexpr u32 kFrontSpan = 1023;

/// The content mod's rules on a knocked-down target: the whole damage, three quarters of it under the expert rules.
SkirrowProjectileHit projectileOnDownedTarget(SkirrowRules rules, s32 damage)
{
    return {rules == SkirrowRules::Expert ? (damage * 3) >> 2 : damage, 0, SkirrowHitSound::None, 255, false};
}

SkirrowProjectileHit projectileUnderModRules(SkirrowRules rules, s32 damage, bool frontal, bool guarding)
{
    // An expert guard halves the damage and drops the reaction level even from the front.
    if (rules == SkirrowRules::Expert && guarding)
        return {damage >> 1, 0, SkirrowHitSound::Guarded, 128, false};
    const s32 raised = frontal ? damage + (damage >> 1) : damage;
    const u8 level = frontal ? 3 : 0;
    if (rules == SkirrowRules::Expert || !guarding)
        return {raised, level, SkirrowHitSound::Clean, 255, rules == SkirrowRules::Expert};
    // A basic guard halves the raised amount but keeps the level: a frontal 10 becomes 15, then 7.
    // Adding 1 to a negative amount makes the shift round toward zero.
    return {(damage < 0 ? raised + 1 : raised) >> 1, level, SkirrowHitSound::Guarded, 128, false};
}

SkirrowProjectileHit projectileUnderGameRules(s32 damage, bool frontal, bool guarding)
{
    // The front is tested before the guard, so guarding does not help here: 10 becomes 20.
    if (frontal)
        return {damage * 2, 3, SkirrowHitSound::Clean, 255, false};
    if (guarding)
        return {damage / 2, 0, SkirrowHitSound::Guarded, 128, false};
    return {damage, 0, SkirrowHitSound::Clean, 255, false};
}

} // namespace

bool isFrontalHit(s32 velocityX, s32 velocityZ, s32 targetHeading, const ArctangentTable& arctangents)
{
    const u32 course = static_cast<u32>(ratan2(velocityX, velocityZ, arctangents) - targetHeading) & 0xFFF;
    // The unsigned difference wraps for courses below 1537, so one comparison checks both ends.
    return course - kFrontFrom < kFrontSpan;
}

SkirrowProjectileHit weighProjectileHit(SkirrowRules rules, s32 damage, bool frontal, SkirrowHitTarget target)
{
    if (rules == SkirrowRules::Game)
        return projectileUnderGameRules(damage, frontal, target.guarding);
    // Down comes before guarding, so a downed target's guard is ignored. The game's own rules do
    // not look at down at all.
    if (target.down)
        return projectileOnDownedTarget(rules, damage);
    return projectileUnderModRules(rules, damage, frontal, target.guarding);
}

void takeProjectileHit(SkirrowGear& target, SkirrowRules rules, const SkirrowProjectileHit& hit)
{
    // An amount of 10 counts 6, while under the expert rules secondDamage takes the full 10. The
    // recovery below becomes 15.
    const s32 counted = 2 * hit.amount / 3;
    target.damageTotal += counted;
    target.secondDamage =
        static_cast<s16>(target.secondDamage + (rules == SkirrowRules::Expert ? hit.amount : counted));
    target.recovery = static_cast<s16>(hit.amount / 3 + 12);
    if (hit.counted)
        ++target.projectileHitsTaken;
    target.hitFlash = hit.flash;
    target.secondFlags |= kSkirrowLitByOpponent;
}

SkirrowSlotHit weighSlotHit(SkirrowRules rules, s32 damage, SkirrowHitTarget target)
{
    // The factor is just over 0.8, so 10 gives 8 and not 7 after the shift.
    if (rules != SkirrowRules::Game && target.down)
        return {(damage * 52432) >> 16, true, 255, 16, true};
    if (target.guarding)
        return {damage / 2, false, 192, 4, false};
    return {damage, true, 255, 16, false};
}

void takeSlotHit(SkirrowGear& target, SkirrowRules rules, const SkirrowSlotHit& hit)
{
    target.hitFlash = hit.flash;
    if (hit.clean)
        target.secondFlags &= ~kSkirrowLitByOpponent;
    else
        target.secondFlags |= kSkirrowLitByOpponent;
    if (rules == SkirrowRules::Basic)
        target.slotHit = 1;
    const s32 amount = hit.amount;
    // 78648 / 65536 is 1.2: a blow counts a fifth more than it says.
    const s32 raised = (amount * 78648) >> 16;
    target.damageTotal += raised;
    switch (rules) {
    case SkirrowRules::Game:
        target.recovery = static_cast<s16>(amount);
        target.secondDamage = static_cast<s16>(target.secondDamage + raised);
        break;
    case SkirrowRules::Basic:
        // Reads the total after this blow was added, so it includes damage from earlier hits not
        // yet spent.
        target.recovery = static_cast<s16>(target.damageTotal);
        target.secondDamage = static_cast<s16>(target.secondDamage + raised);
        break;
    case SkirrowRules::Expert:
        target.recovery = static_cast<s16>(amount);
        // An expert blow of 10 adds 12 + 10 = 22 here, but only 12 to damageTotal.
        target.secondDamage = static_cast<s16>(target.secondDamage + raised + amount);
        break;
    }
}

} // namespace corvath
