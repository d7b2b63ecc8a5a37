/*
 * Works out, for the user and target named in the action registers, whether a blow lands and which
 * attack and defence values it meets. A hit check, attackPower and defencePower give separate
 * results; a caller puts them into ElementSides, and applyElement then scales both sides in place
 * and may replace the hit result. gearDefenceRule builds on defencePower with the gear's wear and
 * armour. The rules share the kernel's random draws, so the order of calls and of tests inside
 * them decides which roll goes where. A power or defence mode above two is reported through
 * kernel.fail and yields 0.
 */
#include "battle/actions/AttackRules.h"

#include "battle/actions/Resolution.h"
#include "battle/session/StatusWords.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u8 kGunner = 4;

bool flag(const AttackRecord& record, KindFlag bit)
{
    return (record.flags & static_cast<u16>(bit)) != 0;
}

/// A gunner's item that a record needs: none left (or a number past the list) misses.
bool lacksItem(BattleKernel& kernel, u32 item)
{
    return ammunitionCharge(kernel, item).value_or(0) == 0;
}

// A single roll replaces the two of an ordinary blow: 94 is still guarded, 95 gets through.
HitResult guardedRoll(BattleKernel& kernel)
{
    return kernel.rollPercent() < 95 ? HitResult::Guarded : HitResult::Hit;
}

/// The two draws of an ordinary blow against threshold `c`, after the special forms of the target.
HitResult rollToHit(BattleKernel& kernel, s32 a, s32 c)
{
    // The first draw decides a miss and a fresh one decides between hit and guard, both against
    // the same threshold. With a = 0 and c = 85, a first roll of 90 misses, while rolls of 40 and
    // then 88 give a guarded blow.
    if (static_cast<s16>(kernel.rollPercent() - a) >= c)
        return HitResult::Miss;
    return static_cast<s16>(kernel.rollPercent() - a) < c ? HitResult::Hit : HitResult::Guarded;
}

/// The target's forms that replace the ordinary roll, or nothing.
std::optional<HitResult> specialHitForm(BattleKernel& kernel, const Combatant& t, s32 a)
{
    // Each form uses up one draw, and the miss form wins when a target has both. With a = 10 a
    // roll of 59 leaves 49 and hits, while 60 leaves 50 and misses. A target with neither form
    // costs no draw.
    if (anyOf(t.status5, t.innate5, status5_bit::kEvenMissForm))
        return kernel.rollPercent() - a >= 50 ? HitResult::Miss : HitResult::Hit;
    if (anyOf(t.status5, t.innate5, status5_bit::kEvenGuardForm))
        return static_cast<s16>(kernel.rollPercent() - a) < 50 ? HitResult::Hit : HitResult::Guarded;
    return std::nullopt;
}

// The entries of g stand in the order of the record's power bits from 0x80 downwards, which is how
// attackPower picks them; weapon is added apart from them.
struct AttackValues {
    std::array<u32, 4> g;
    s32 weapon;
};

// On foot the values come from the user and the equipment, in a gear battle from the user's gear
// alone, whose fourth entry is always 0.
AttackValues attackValues(BattleKernel& kernel, const Combatant& u, bool gearBattle)
{
    if (!gearBattle)
        return {{u.attackA, u.equipment[0].attackValue, u.equipment[1].attackValue, u.equipment[2].attackValue},
                u.attackBase};
    const Combatant& g = registerFighter(kernel, kernel.action.gearUser);
    const s32 mul = g.gearPowerMul;
    // The bonus of 2 joins the additive part before the multiplication. With an additive part of 3
    // and a multiplier of 10 the weapon value is 30, or 50 with the bit set.
    s32 w = ((anyOf(g.gearStatus2, g.gearInnate2, 0x1000) ? 2 : 0) + g.gearPowerAdd) * mul;
    // The loss takes off two multiplier steps and stops at 0: an additive part of 1 with a
    // multiplier of 10 would give -10 and is held at 0.
    if (kernel.options.gearPowerLoss && (g.gearStatus & 0x0004))
        w = std::max(0, w - 2 * mul);
    return {{g.gearEntries[0].attackPart, g.gearEntries[1].attackPart, g.gearEntries[2].attackPart, 0}, w};
}

/// The weapon part of a physical blow on foot, by the user's statuses and, in desperation, his hit points.
s32 weaponPart(const Combatant& u, s32 w)
{
    // k counts quarters of the weapon value: 4 is the plain value, 5 the raised and 3 the lowered
    // one.
    s32 k = (anyOf(u.status5, u.innate5, status5_bit::kWeaponFactorUp) ? 5 : 4) -
            ((u.status0 & status0_bit::kWeaponFactorDown) ? 1 : 0);
    // Each tenth of hit points lost adds a quarter step: at 50 of 200, k is 4 + 10 - 2 = 12, three
    // times the weapon value, and at full health it stays 4. The test for a maximum below 10 keeps
    // the division from being by zero.
    if (anyOf(u.status5, u.innate5, status5_bit::kDesperation))
        k = u.maxHp < 10 ? k + 11 : k + 10 - u.hp / (u.maxHp / 10);
    return static_cast<u8>(k) * w / 4;
}

// The bonuses run one after another on the rounded value, so their order affects the result. Only
// the first can draw a random number, through allyDistressBoost.
u32 partyBonuses(BattleKernel& kernel, const Combatant& u, const Combatant& t, const AttackRecord& record, u32 value)
{
    if (u.character == 7)
        value = allyDistressBoost(kernel, value);
    // A target with both element bits gets both quarters, the second on the raised value: 100
    // becomes 125 and then 156.
    if (u.character == kGunner || (record.element() & 0x20)) {
        if (t.elementFlags & 0x20)
            value += value / 4;
        if ((t.elementFlags & 0x60) == 0x60)
            value += value / 4;
    }
    // etherAmp counts quarters, so 4 leaves the value unchanged and 6 gives half as much again. An
    // actor in a gear does not get it.
    if (isEtherRecord(record) && u.character == 8 && !fightsInGear(kernel, kernel.action.actor))
        value = value * u.etherAmp / 4;
    if (u.character == 10)
        value += value / 5;
    if ((record.element() & 0x10) && (t.elementFlags & 0x10)) {
        value += value / 4;
        // The value is cut to 16 bits between the two quarters, so the second one is taken from
        // the trimmed number.
        value = static_cast<u16>(value);
        value += value / 4;
    }
    return static_cast<u16>(value);
}

// Scales the defence by the number of party members who are down; with none down the flags have no
// effect.
s32 defenceModifiers(BattleKernel& kernel, const Combatant& t, bool physical, s32 d)
{
    u32 m = 0;
    for (u32 s = 0; s < kPartySlotCount; ++s)
        m += (kernel.combatants[s].status0 & static_cast<u16>(StatusBit::Down)) != 0;
    if (m == 0)
        return d;
    // With one ally down this leaves three quarters of the defence, with two down half.
    if ((t.reactionFlags & 0x0004) && physical)
        d = static_cast<u16>(d * (4 - m) / 4);
    if ((t.reactionFlags & 0x0002) && physical)
        d = static_cast<u16>(d * (m + 2) / 2);
    // One ally down gives 3/2 and two give twice the defence. This flag also works against ethers,
    // and for a physical blow it compounds with the ones above.
    if (t.reactionFlags & 0x0001)
        d = static_cast<u16>(d * (m + 2) / 2);
    return d;
}

// Elements are paired 1 with 2 and 4 with 8. Zero, a combination such as 3, or a higher bit has no
// opposite and gives 0.
constexpr u8 oppositeElement(u32 element)
{
    switch (element) {
    case 1: return 2;
    case 2: return 1;
    case 4: return 8;
    case 8: return 4;
    }
    return 0;
}

} // namespace

// The tests run from certain outcomes to rolled ones, and each early return leaves the later draws
// untouched. Misses come before sure hits, so a record or target that cannot be hit stays so even
// when an always-hit bit is set too.
HitResult hitCheck(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    const AttackRecord& record = currentRecord(kernel);
    const Combatant& u = registerFighter(kernel, r.user);
    const Combatant& t = registerFighter(kernel, r.target);
    const bool targetInGear = fightsInGear(kernel, r.targetIndex);
    if (targetInGear && flag(record, KindFlag::MissesGears))
        return HitResult::Miss;
    // The second item is asked about only if the first is not needed or is in stock. This is the
    // one miss that also sets outOfAmmunition.
    if (u.character == kGunner && (((record.powerFlags & 0x80) && lacksItem(kernel, u.ammoItemA)) ||
                                   ((record.powerFlags & 0x10) && lacksItem(kernel, u.ammoItemB)))) {
        r.outOfAmmunition = 1;
        return HitResult::Miss;
    }
    if (flag(record, KindFlag::MissesGearsAndGuarded) && (targetInGear || (t.guardFlags & 0x0008)))
        return HitResult::Miss;
    if (flag(record, KindFlag::AlwaysMisses) || anyOf(t.status5, t.innate5, status5_bit::kNeverHit))
        return HitResult::Miss;
    if ((t.status0 & status0_bit::kAlwaysHit) || flag(record, KindFlag::AlwaysHits) ||
        (t.status2 & status2_bit::kAlwaysHit))
        return HitResult::Hit;
    if (flag(record, KindFlag::Deflected))
        return HitResult::Deflected;
    // b shifts both thresholds of the ordinary roll: lowered accuracy takes 50 off, raised
    // accuracy adds 30, and both together leave -20.
    const s32 b = ((u.status0 & status0_bit::kAccuracyDown) ? -50 : 0) +
                  (anyOf(u.status5, u.innate5, status5_bit::kAccuracyUp) ? 30 : 0);
    // The index is tested first because it is used directly on the fighter array.
    if (r.targetIndex < kCombatantCount && kernel.combatants[r.targetIndex].presence.has(Presence::Guarding))
        return guardedRoll(kernel);
    const s32 a = u.hitValue + record.accuracy - t.evadeValue;
    if (anyOf(t.status5, t.innate5, status5_bit::kEvenMissForm))
        return kernel.rollPercent() - a >= 50 ? HitResult::Miss : HitResult::Hit;
    // This draw serves two tests: the even guard form settles the blow with it, otherwise it is
    // the miss roll of an ordinary blow.
    const s16 d = static_cast<s16>(kernel.rollPercent() - a);
    if (anyOf(t.status5, t.innate5, status5_bit::kEvenGuardForm))
        return d < 50 ? HitResult::Hit : HitResult::Guarded;
    const s32 e = anyOf(t.status5, t.innate5, status5_bit::kEvasion) ? -50 : 0;
    // Missing starts at 90 but guarding at 85. With no modifiers and a = 10, a roll of 99 leaves
    // 89 and does not miss; a second roll of 94 leaves 84 and hits, while 95 is guarded. Evasion
    // lowers the limits to 40 and 35.
    if (d >= b + e + 90)
        return HitResult::Miss;
    return static_cast<s16>(kernel.rollPercent() - a) < b + e + 85 ? HitResult::Hit : HitResult::Guarded;
}

// Brings gear accuracy, evasion and ammunition into the hit check. Unlike in hitCheck, a target in
// a gear is no reason to miss, and running out of ammunition is not noted in the registers.
HitResult gearHitCheck(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    const AttackRecord& record = currentRecord(kernel);
    const Combatant& u = registerFighter(kernel, r.user);
    const Combatant& g = registerFighter(kernel, r.gearUser);
    const Combatant& o = registerFighter(kernel, r.gearTarget);
    const Combatant& t = registerFighter(kernel, r.target);
    if (flag(record, KindFlag::MissesGearsAndGuarded) &&
        (flag(record, KindFlag::AlwaysMisses) || (t.guardFlags & 0x0008)))
        return HitResult::Miss;
    if (flag(record, KindFlag::AlwaysMisses) || anyOf(t.status5, t.innate5, status5_bit::kNeverHit))
        return HitResult::Miss;
    if ((t.status0 & status0_bit::kAlwaysHit) || flag(record, KindFlag::AlwaysHits) ||
        (t.status2 & status2_bit::kAlwaysHit))
        return HitResult::Hit;
    // Gear ammunition is looked up from item number 48 on. The lookup is made for every user, not
    // just the gunner, and a number that gives no charge at all is a miss.
    const std::optional<u8> ammo = ammunitionCharge(kernel, 48u + g.gearAmmoA);
    if (!ammo)
        return HitResult::Miss;
    const u8 n = *ammo;
    const s8 accuracy = o.gearAccuracy;
    // Half of the target gear's accuracy counts towards evasion. It is signed, so a negative value
    // makes the target easier to hit.
    s32 ev = t.evadeValue + accuracy / 2;
    if (u.character == kGunner) {
        if ((record.powerFlags & 0x80) && n == 0)
            return HitResult::Miss;
        if ((record.powerFlags & 0x20) && lacksItem(kernel, 48u + g.gearAmmoB))
            return HitResult::Miss;
    }
    // The user's gear adds its accuracy only when the charge is 0.
    s32 hitValue = u.hitValue + (n == 0 ? g.gearAccuracy : 0);
    if (anyOf(g.gearStatus2, g.gearInnate2, 0x0800))
        hitValue += hitValue / 2;
    s32 b = 0;
    if (!fightsInGear(kernel, r.targetIndex)) {
        // Against a target on foot the hit value is halved after any increase: 100 raised to 150
        // ends as 75.
        hitValue /= 2;
        if (anyOf(t.status5, t.innate5, status5_bit::kEvasion))
            ev += ev / 2;
    } else {
        if (anyOf(o.gearStatus2, o.gearInnate2, 0x0400))
            ev += ev / 2;
        if (o.gearStatus & 0x0010)
            b = 30;
        // Tested ahead of the guard, so a gear with either bit is hit even while its fighter is
        // guarding.
        if (o.gearStatus & 0x0C00)
            return HitResult::Hit;
    }
    if (r.targetIndex < kCombatantCount && kernel.combatants[r.targetIndex].presence.has(Presence::Guarding))
        return guardedRoll(kernel);
    const s32 a = hitValue - ev + record.accuracy;
    if (const auto special = specialHitForm(kernel, t, a))
        return *special;
    // Status 0x0010 on the user's gear drops the threshold from 85 to 25, while the same bit on
    // the target's gear raises it by 30. Both rolls use the one threshold.
    return rollToHit(kernel, a, (g.gearStatus & 0x0010) ? b + 25 : b + 85);
}

// Raises an amount by how badly off characters 0 and 3 are, judged by gear hit points for one in a
// gear. Below half counts once and below a quarter twice.
u32 allyDistressBoost(BattleKernel& kernel, u32 amount)
{
    u32 count = 0;
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        const Combatant& c = kernel.combatants[s];
        if (c.character != 0 && c.character != 3)
            continue;
        const bool inGear = fightsInGear(kernel, s);
        const u32 hp = inGear ? c.gearHp : c.hp;
        const u32 maxHp = inGear ? c.gearMaxHp : c.maxHp;
        count += (hp < maxHp / 2) + (hp < maxHp / 4);
    }
    // Each count adds half of the original amount: 100 with a count of 3 becomes 250.
    amount += count * (amount / 2);
    const Combatant& u = registerFighter(kernel, kernel.action.user);
    const bool alternative = kernel.options.alternativeRules;
    const u32 c = (u.reactionFlags & 0x0200) ? (alternative ? 100 : 60) : (alternative ? 25 : 10);
    // The roll is made whatever the chance, so the sequence of draws does not depend on the flags.
    // Success multiplies the amount by 3/2, or by 2 with the stronger flag.
    if (kernel.rollPercent() < c)
        amount = amount * ((u.reactionFlags & 0x0400) ? 4 : 3) / 2;
    return amount;
}

// Adds up the parts the record selects, combines them by its power mode and cuts the result to 16
// bits. Party bonuses come last and only for an actor in a party slot.
u16 attackPower(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    const AttackRecord& record = currentRecord(kernel);
    const Combatant& u = registerFighter(kernel, r.user);
    const Combatant& t = registerFighter(kernel, r.target);
    const bool gearBattle = fightsInGear(kernel, r.actor);
    const AttackValues values = attackValues(kernel, u, gearBattle);
    u32 sum = 0;
    // Bit 0x80 takes the first value, 0x40 the second and so on, so flags of 0xA0 add the first
    // and third.
    for (u32 i = 0; i < 4; ++i)
        if (record.powerFlags & (0x80 >> i))
            sum += values.g[i];
    const u32 v = sum + (anyOf(u.status9, u.innate9, status9_bit::kHalfSumAttack) ? sum / 2 : 0);
    // Marks a power bit that has no value behind it: the fourth in a gear battle, a fifth on foot.
    // It is reported only on the paths that use the sum.
    const bool unresolvable = (record.powerFlags & (gearBattle ? 0x10 : 0x08)) != 0;
    const bool ether = isEtherRecord(record);
    s32 weapon = values.weapon;
    s32 e = u.etherSkill;
    if (ether) {
        // Works in quarters like the weapon part: a skill of 60 gives 75 when raised, 45 when
        // lowered and 60 with both. Doubling follows on the rounded result.
        e = (anyOf(u.status7, u.innate7, status7_bit::kEtherPowerUp) ? 5 : 4) -
            ((u.status2 & status2_bit::kEtherPowerDown) ? 1 : 0);
        e = e * u.etherSkill / 4;
        if (anyOf(u.status7, u.innate7, status7_bit::kEtherDoubled))
            e *= 2;
    } else if (!gearBattle) {
        weapon = weaponPart(u, values.weapon);
    }
    if (flag(record, KindFlag::NoWeaponBase))
        weapon = 0;
    s64 result = 0;
    switch (record.powerMode) {
    case 0:
        if (unresolvable)
            kernel.fail(RulesFault::UnresolvablePowerFlags);
        result = weapon + v;
        break;
    // A record that is no ether gets the bare ether skill here, without the ether statuses.
    case 1: result = e; break;
    case 2: {
        u32 summed = v;
        // The gunner's parts count for six tenths in this mode, 100 becoming 60; the weapon value
        // is added afterwards at full size.
        if (u.character == kGunner)
            summed = static_cast<u16>(6 * summed) / 10;
        if (kernel.options.alternativeRules) {
            const s64 x = ether ? e : weapon + (flag(record, KindFlag::EtherSkillSum) ? u.etherSkill : summed);
            // The constant over 2^32 is a fixed-point 0.4, so the result comes to about x * power
            // / 20 plus an eighth of the power. For x = 100 and power 20 the product scales to
            // 800, and (800 + 20) / 8 gives 102.
            const u64 scaled = static_cast<u64>(static_cast<u32>(x * record.power)) * 1718026240u >> 32;
            result = static_cast<s64>((scaled + record.power) / 8);
        } else if (ether) {
            result = s64{e} * record.power / 20;
        } else {
            if (unresolvable)
                kernel.fail(RulesFault::UnresolvablePowerFlags);
            // Power counts in twentieths, so 20 leaves the sum unchanged and 30 gives half as much
            // again.
            result = (s64{summed} + weapon) * record.power / 20;
        }
        break;
    }
    default: kernel.fail(RulesFault::ModeAboveTwo); return 0;
    }
    u32 value = static_cast<u16>(result);
    if (isPartySlot(r.actor))
        value = partyBonuses(kernel, u, t, record, value);
    return static_cast<u16>(value);
}

// Prepares a base, a bonus and an ether defence, then lets the record's defence mode choose.
// Whether the battle counts as a gear battle depends on the actor, not on the target.
u16 defencePower(BattleKernel& kernel)
{
    const ActionRegisters& r = kernel.action;
    const AttackRecord& record = currentRecord(kernel);
    const Combatant& t = registerFighter(kernel, r.target);
    const bool gearBattle = fightsInGear(kernel, r.actor);
    const bool ether = isEtherRecord(record);
    const bool alternative = kernel.options.alternativeRules;
    u32 base = t.bonuses.defenceBase;
    u32 bonus = t.defence;
    if (gearBattle) {
        const Combatant& o = registerFighter(kernel, r.gearTarget);
        base = o.gearDefence;
        if (alternative && anyOf(o.gearStatus2, o.gearInnate2, 0x2000))
            base /= 2;
        // In a gear battle the gear's defence stands alone, so the fighter's own bonus is dropped.
        bonus = 0;
    }
    u32 g = t.etherDefence;
    const bool defenceDown = kernel.options.defDownOnFoot && (t.status0 & status0_bit::kDefenceDown);
    if (alternative) {
        if (ether) {
            // Quarters again: 100 becomes 150 with the raising bit, 50 with the lowering one and
            // stays 100 with both.
            g = g *
                ((anyOf(t.status7, t.innate7, status7_bit::kEtherDefenceUp) ? 2 : 0) +
                 ((t.status2 & status2_bit::kEtherDefenceFactor) ? 2 : 4)) /
                4;
        } else if (!gearBattle) {
            const u32 h = bonus * ((anyOf(t.status5, t.innate5, status5_bit::kDefenceUp) ? 2 : 0) +
                                   ((t.status0 & status0_bit::kDefenceFactor) ? 2 : 4));
            // h is four times the plain bonus. From 100 with no other bits h is 400, giving 100,
            // and the extra eighth adds 50.
            bonus = h / 4 + (anyOf(t.status5, t.innate5, status5_bit::kNeverHit) ? h / 8 : 0);
            if (defenceDown)
                bonus = static_cast<u16>(2 * bonus) * 21846u / 65536;
        }
    } else if (ether) {
        if (anyOf(t.status7, t.innate7, status7_bit::kEtherDefenceUp))
            g += g / 2;
    } else if (!gearBattle) {
        // The option decides which status bit raises the defence on foot; the other one then has
        // no effect here.
        if (anyOf(t.status5, t.innate5, kernel.options.defUpOnFoot ? status5_bit::kDefenceUp : status5_bit::kNeverHit))
            bonus += bonus / 2;
        if (defenceDown)
            bonus = bonus * 43692u / 65536;
    }
    s32 d;
    // The mode works apart from the kind of record: the ether defence adjusted above counts only
    // in mode 1, and the bonus only in mode 0.
    switch (record.defenceMode) {
    case 0: d = static_cast<u16>(base + bonus); break;
    case 1: d = static_cast<u16>(g); break;
    case 2: d = static_cast<u16>(base); break;
    default: kernel.fail(RulesFault::ModeAboveTwo); return 0;
    }
    if (!gearBattle)
        d = defenceModifiers(kernel, t, !ether, d);
    return static_cast<u16>(d);
}

// Wear is a percentage taken off the defence, and the formula presumes it does not exceed 100: a
// defence of 200 with wear of 25 leaves 150. For an ether the wear reduces the armour instead, and
// the defence itself stays whole.
u16 gearDefenceRule(BattleKernel& kernel)
{
    const u32 d = defencePower(kernel);
    const AttackRecord& record = currentRecord(kernel);
    const Combatant& o = registerFighter(kernel, kernel.action.gearTarget);
    if (!isEtherRecord(record))
        return static_cast<u16>(o.gearWear != 0 ? d * (100u - o.gearWear) / 100 : d);
    u32 armour = o.gearArmour;
    if (armour != 0 && o.gearWear != 0)
        armour = armour * (100u - o.gearWear) / 100;
    // Armour helps only a target who is in a gear.
    u32 s = d + (fightsInGear(kernel, kernel.action.targetIndex) ? armour : 0);
    const u16 guard = kernel.options.alternativeRules ? 0x0080 : 0x0020;
    if (anyOf(o.gearStatus2, o.gearInnate2, guard))
        s += (s / 2) & 0x7FFF;
    return static_cast<u16>(s);
}

// Expects attack, defence and hit result to be filled in already and overwrites them. The element
// words come from the gears when the actor fights in one, otherwise from the fighters' statuses.
void applyElement(BattleKernel& kernel, ElementSides& sides)
{
    const ActionRegisters& r = kernel.action;
    const AttackRecord& record = currentRecord(kernel);
    const Combatant& u = registerFighter(kernel, r.user);
    const Combatant& t = registerFighter(kernel, r.target);
    const bool gearBattle = fightsInGear(kernel, r.actor);
    const bool alternative = kernel.options.alternativeRules;
    u16 w, targetWord;
    if (gearBattle) {
        const Combatant& g = registerFighter(kernel, r.gearUser);
        const Combatant& o = registerFighter(kernel, r.gearTarget);
        w = g.gearElementWord | g.gearElementGuard;
        targetWord = o.gearElementWord | o.gearElementGuard;
    } else {
        w = u.status9 | u.innate9;
        targetWord = t.status9 | t.innate9;
    }
    const u32 own = record.element() & 0x3F;
    // The record's own element goes first; without one, the top four bits of the user's word
    // supply it, so 0x2300 gives element 2.
    const u32 element = own != 0 ? own : (w >= 0x1000 ? w >> 12 : 0);
    // f counts tenths of the attack. A matching target starts at 15, and both additions bring it
    // to 20, which doubles the attack.
    s32 f = 10;
    if (element & t.elementFlags)
        f = 15 + ((t.elementFlags & 0x40) ? 3 : 0) + ((element & (w >> 12)) ? 2 : 0);
    const u32 resisted = (targetWord >> 8) & 0xF;
    if (resisted & element) {
        // Bit 0x0002 makes resistance count twice. Only ethers lose strength by it, 3 tenths a
        // step or 6 with 0x0004; absorption works on any record and replaces whatever the hit
        // check found.
        for (u32 step = 0; step < ((targetWord & 0x0002) ? 2u : 1u); ++step) {
            if (isEtherRecord(record))
                f += ((targetWord & 0x0004) ? 0 : 3) - 6;
            if (targetWord & 0x0008)
                sides.hit = HitResult::Absorbed;
        }
    }
    // Resisting one element makes its opposite stronger: a target that resists 1 takes 3 tenths
    // more from 2.
    if (const u8 opposite = oppositeElement(element);
        opposite != 0 && ((resisted & opposite) || (alternative && (((targetWord >> 4) & 0xF) & opposite))))
        f += 3;
    // The factor never falls below one tenth, even when resistance has brought f to zero or less.
    sides.attack = static_cast<u16>((f < 2 ? 1 : f) * sides.attack / 10);
    if (alternative && element != 0) {
        u16 m = t.status7, raised = 0x0800, lowered = 0x0400;
        if (gearBattle) {
            m = registerFighter(kernel, r.gearTarget).gearStatus2;
            raised = 0x0100;
            lowered = 0x4000;
        }
        // In tenths: 8 + 2 is the normal defence, the raising bit makes it 12 and the lowering bit
        // 8. A blow without an element skips this.
        sides.defence = static_cast<u16>(sides.defence * (8u + ((m & raised) ? 2 : 0) + ((m & lowered) ? 0 : 2)) / 10);
    }
    if (u.reactionFlags & 0x0010)
        sides.attack = static_cast<u16>(sides.attack + sides.attack / 5);
    if (t.reactionFlags & 0x0010)
        sides.defence = static_cast<u16>(sides.defence + sides.defence / 5);
}

} // namespace corvath
