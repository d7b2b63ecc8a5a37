// The eight kinds of an action on foot.
#include "battle/actions/ActionResolution.h"
#include "battle/actions/AttackKinds.h"
#include "battle/actions/AttackRules.h"
#include "battle/actions/Resolution.h"
#include "battle/actions/StatusEffects.h"
#include "battle/session/StatusWords.h"
#include "kernel/state/Attributes.h"

#include <algorithm>

namespace corvath {

namespace {

// Applied by strikeKind alone; ratioKind can go past it.
constexpr u32 kShownAmountLimit = 9999;
constexpr u32 kAllBits = 0xFFFFFFFF;

/// A status or move chance: the user's skill or the record's own.
u8 recordChance(BattleKernel& kernel, const AttackRecord& record)
{
    switch (record.chanceSource) {
    case 0: return registerFighter(kernel, kernel.action.user).statusSkill;
    case 1: return record.statusChance;
    }
    // The fault is recorded and the chance becomes 0, which chanceHolds still accepts on a roll of
    // 0 because its comparison includes equality.
    kernel.fail(RulesFault::ChanceSourceAboveOne);
    return 0;
}

/// One draw against the record's chance; a failure gives no effect.
bool chanceHolds(BattleKernel& kernel, u8 chance)
{
    if (kernel.rollPercent() <= chance)
        return true;
    kernel.action.outcomes[kernel.action.targetIndex] = ActionOutcome::NoEffect;
    return false;
}

/// The user's steps on the attack, then the target's on the defence.
void statusSteps(BattleKernel& kernel, const Combatant& u, const Combatant& t, ElementSides& sides)
{
    // Steps are taken in turn on the running value, so several of them compound. A bit shared by
    // both sides works in opposite senses: 0x0008 passes true for the user's attack and false for
    // the target's defence.
    const bool alternative = kernel.options.alternativeRules;
    const u16 own = u.status7 | u.innate7;
    u32 a = sides.attack;
    if (own & 0x0008)
        a = addTenth(a, 5, true);
    if (own & 0x0002)
        a = addTenth(a, 10, true);
    if (own & 0x0004)
        a = addTenth(a, 5, false);
    if (own & 0x0001)
        a = addTenth(a, 10, false);
    const u16 theirs = t.status7 | t.innate7;
    u32 d = sides.defence;
    if (theirs & 0x0004)
        d = addTenth(d, 5, true);
    // The alternative rules read the two larger defence steps from bits of their own, leaving
    // 0x0001 and 0x0002 to the attack.
    if (theirs & (alternative ? 0x0200 : 0x0001))
        d = addTenth(d, 10, true);
    if (theirs & 0x0008)
        d = addTenth(d, 5, false);
    if (theirs & (alternative ? 0x0100 : 0x0002))
        d = addTenth(d, 10, false);
    sides.attack = static_cast<u16>(a);
    sides.defence = static_cast<u16>(d);
}

/// The marking elements: the target takes the marks, and the user may draw EP or hit points back.
void markTarget(BattleKernel& kernel, const AttackRecord& record, const Combatant& u, Combatant& t, u16 feedWord,
                u32 hpFeed)
{
    if (record.element() & 0x10) {
        // Immunity stops only the mark; the feeding below goes ahead regardless.
        if (!(t.immune2 & 0x0040))
            t.status2 |= 0x0040;
        if (feedWord & 0x4000)
            setOutcome(kernel, kernel.action.actor, ActionOutcome::EpRecovery, (u.maxEp / 10u) * 2);
        // The actor has one outcome slot, so with both feed bits set the hit point recovery,
        // written second, is the one that stays.
        if (feedWord & 0x1000)
            setOutcome(kernel, kernel.action.actor, ActionOutcome::HpRecovery, hpFeed);
    }
    if ((record.element() & 0x20) && !(t.immune2 & 0x0080))
        t.status2 |= 0x0080;
}

} // namespace

s32 addDrawModifier(BattleKernel& kernel, s32 total, s32 smallLimit, s32 smallModulus, s32 step)
{
    if (total <= 0)
        return 0;
    const s32 r = kernel.draw();
    // With the values strikeKind passes, a total of 9 gains 0 or 1 and a total of 50 gains 0 to 6,
    // as 50 / 10 + 2 = 7. The added 2 keeps the modulus above zero.
    return total + (total <= smallLimit ? r % smallModulus : r % (total / step + 2));
}

namespace {

} // namespace

// Collects hit result, attack and defence, adjusts them by statuses, marks and element, and turns
// them into one total. The hit result is read only at the end, so marks are set and used up even
// by a blow that misses.
void strikeKind(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    const AttackRecord& record = currentRecord(kernel);
    Combatant& u = registerFighter(kernel, r.user);
    Combatant& t = registerFighter(kernel, r.target);
    const bool ether = isEtherRecord(record);
    const bool alternative = kernel.options.alternativeRules;
    const s32 e = ether ? 1 : 0;
    // Full protection against this sort of blow: the outcome is damage but no amount is written,
    // and no random number is drawn.
    if (t.guardFlags & (ether ? 0x4000 : 0x8000)) {
        r.outcomes[r.targetIndex] = ActionOutcome::HpDamage;
        return;
    }
    ElementSides sides{};
    // The hit check has to come before the attack power, since both can draw.
    sides.hit = hitCheck(kernel);
    sides.attack = attackPower(kernel);
    sides.defence = defencePower(kernel);
    statusSteps(kernel, u, t, sides);
    markTarget(kernel, record, u, t, u.status9 | u.innate9, (u.maxHp / 10u) * 2);
    // Under the ordinary rules a mark set by this very blow already counts here, and is used up at
    // once.
    if (t.status2 & (alternative ? 0x4000 : 0x0040)) {
        sides.defence = addTenth(sides.defence, 4, false);
        t.status2 &= ~0x0040;
    }
    if (u.status2 & (alternative ? 0x8000 : 0x0080)) {
        sides.attack = addTenth(sides.attack, 4, false);
        u.status2 &= ~0x0080;
    }
    s32 m;
    s32 total;
    if (alternative) {
        // The innate bit fixes the multiplier at 20 but leaves the defence in place; the record's
        // flag on its own also sets the defence to 0.
        const bool fixed = (u.innate9 & 0x0001) || (record.flags & static_cast<u16>(KindFlag::IgnoresDefence));
        if ((record.flags & static_cast<u16>(KindFlag::IgnoresDefence)) && !(u.innate9 & 0x0001))
            sides.defence = 0;
        m = fixed ? 20 : record.power;
        applyElement(kernel, sides);
        // For a physical blow with attack 100, defence 50 and m = 20 this is 400 - 25 + 20 - 150 =
        // 245.
        total = (4 + e) * sides.attack - sides.attack / 4 + m - (3 + e) * sides.defence;
    } else {
        m = (record.flags & static_cast<u16>(KindFlag::FixedMultiplier)) ? 20 : record.power;
        applyElement(kernel, sides);
        // Attack 100 against defence 50 gives 400 - 150 = 250 for a physical blow and 500 - 200 =
        // 300 for an ether.
        total = (4 + e) * sides.attack - (3 + e) * sides.defence;
    }
    // Power mode 2 already has the power worked into the attack, so only the lower modes scale by
    // it here: 250 with m = 30 becomes 375.
    if (record.powerMode <= 1)
        total = total * m / 20;
    total = addDrawModifier(kernel, total, 9, 2, 10);
    switch (sides.hit) {
    case HitResult::Hit:
        r.outcomes[r.targetIndex] = ActionOutcome::HpDamage;
        // A clean hit does at least 1, while a guarded or absorbed one may come to 0.
        total = std::max(total, 1);
        break;
    case HitResult::Guarded:
        r.outcomes[r.targetIndex] = ActionOutcome::Guarded;
        total /= 2;
        break;
    case HitResult::Miss: setOutcome(kernel, r.targetIndex, ActionOutcome::Miss, 0); return;
    case HitResult::Absorbed: r.outcomes[r.targetIndex] = ActionOutcome::HpRecovery; break;
    case HitResult::Deflected: r.outcomes[r.targetIndex] = ActionOutcome::Countered; break;
    }
    // The special roll doubles an ether under the alternative rules but cuts it to a third under
    // the ordinary ones. It comes after the guard's halving and before the limit.
    if (ether && r.specialRoll && total != 0)
        total = alternative ? total * 2 : total / 3;
    r.amounts[r.targetIndex] = std::min<u32>(total, kShownAmountLimit);
}

void etherRecoveryKind(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    const AttackRecord& record = currentRecord(kernel);
    const Combatant& u = registerFighter(kernel, r.user);
    const Combatant& t = registerFighter(kernel, r.target);
    // The amount is read as a signed 16-bit number and widened with its sign. A target in a gear
    // gets the recovery outcome with an amount of 0.
    const s16 amount = static_cast<s16>(scaleStatProduct(u.etherSkill, record.power, u.innate7, t.status9 | t.innate9));
    setOutcome(kernel, r.targetIndex, ActionOutcome::HpRecovery,
               fightsInGear(kernel, r.targetIndex) ? 0 : static_cast<u32>(s32{amount}));
}

// Tries the status first, then sets its countdown. Unless the option says otherwise, a status that
// did not take still starts the countdown over.
void statusKind(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    const AttackRecord& record = currentRecord(kernel);
    const bool alternative = kernel.options.alternativeRules;
    const bool took = applyStatus(kernel, record.statusChance, record.statusClass, record.statusBits);
    const bool counts = took || !kernel.options.failedStatusKeepsCount;
    // Records with these flags run for five turns, or for their alternative duration, and a
    // failure is not reported as having no effect. For the others the record's power is the
    // duration.
    if (record.flags & (alternative ? 0x0480 : 0x4000)) {
        if (counts)
            startStatusCountdown(kernel, r.target, record.statusClass, record.statusBits,
                                 alternative ? record.altDuration : 5);
        return;
    }
    if (counts)
        startStatusCountdown(kernel, r.target, record.statusClass, record.statusBits, record.power);
    if (!took)
        r.outcomes[r.targetIndex] = ActionOutcome::NoEffect;
}

// Gives the actor the same amount that the target loses. The amount is not limited to what the
// target has left; the pools are held to their bounds when the amounts are applied.
void drainKind(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    const AttackRecord& record = currentRecord(kernel);
    const Combatant& u = registerFighter(kernel, r.user);
    const Combatant& t = registerFighter(kernel, r.target);
    if (!chanceHolds(kernel, recordChance(kernel, record)))
        return;
    u32 amount;
    ActionOutcome actor = ActionOutcome::HpRecovery, target = ActionOutcome::HpDamage;
    switch (record.powerMode) {
    // Power is in twentieths of a maximum: 5 of 200 hit points is 50. Mode 0 measures by the user,
    // mode 1 by the target.
    case 0: amount = record.power * u32{u.maxHp} / 20; break;
    case 1: amount = record.power * u32{t.maxHp} / 20; break;
    case 2:
    case 3:
        amount = record.power * u32{record.powerMode == 2 ? u.maxEp : t.maxEp} / 20;
        actor = ActionOutcome::EpRecovery;
        // A target protected from EP loss shows no effect, but the actor still recovers the full
        // amount.
        target =
            anyOf(t.status7, t.innate7, status7_bit::kNoEpLoss) ? ActionOutcome::NoEffect : ActionOutcome::EpDamage;
        break;
    // Takes all but one of the target's hit points.
    case 5: amount = u32{t.hp} - 1; break;
    default: return;
    }
    amount &= 0xFFFF;
    // The target is written second, so its outcome stays if actor and target are the same fighter.
    setOutcome(kernel, r.actor, actor, amount);
    setOutcome(kernel, r.targetIndex, target, amount);
}

void ratioKind(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    const AttackRecord& record = currentRecord(kernel);
    Combatant& t = registerFighter(kernel, r.target);
    if (!chanceHolds(kernel, recordChance(kernel, record)))
        return;
    const bool targetInGear = fightsInGear(kernel, r.targetIndex);
    // On foot g is the target itself, so it can be used in either case.
    Combatant& g = targetInGear ? registerFighter(kernel, r.gearTarget) : t;
    const u32 hp = targetInGear ? g.gearHp : t.hp;
    // Set ahead of the switch so that mode 7 can replace it; a mode without a case ends as damage
    // of 0.
    r.outcomes[r.targetIndex] = ActionOutcome::HpDamage;
    u32 amount = 0;
    switch (record.powerMode) {
    // A power of 0 gives the largest amount instead of a division by zero; 3 takes a third of the
    // current hit points.
    case 0: amount = record.power == 0 ? kAllBits : hp / record.power; break;
    case 1: amount = hp - 1; break;
    // The damage is what the user has lost so far, or the user's gear when in one: 120 left of 500
    // gives 380.
    case 2: {
        const Combatant& u = registerFighter(kernel, r.user);
        if (fightsInGear(kernel, r.actor)) {
            const Combatant& gu = registerFighter(kernel, r.gearUser);
            amount = gu.gearMaxHp - gu.gearHp;
        } else {
            amount = u32{u.maxHp} - u.hp;
        }
        break;
    }
    case 3: amount = t.ep * 10u; break;
    case 4: amount = 1; break;
    // Reads the rider's hit points even when the target is in a gear, unlike the modes that use
    // hp.
    case 5: amount = t.hp; break;
    case 6:
        if (targetInGear) {
            // The amount is taken before the maximum is lowered, so it covers the full original
            // value. The lowered maximum stays with the gear.
            amount = g.gearMaxHp;
            if (g.gearMaxHp >= 10000)
                g.gearMaxHp = 9999;
        } else {
            amount = t.maxHp;
            if (t.maxHp >= 10000)
                t.maxHp = 9999;
        }
        break;
    case 7:
        if (targetInGear) {
            r.outcomes[r.targetIndex] = ActionOutcome::NoEffect;
        } else {
            // On foot the statuses are set directly, without applyStatus and its checks, and the
            // outcome remains damage of 0.
            t.status0 |= 0x0001;
            t.status2 |= 0x0001;
        }
        break;
    }
    r.amounts[r.targetIndex] = amount;
}

void dispelKind(BattleKernel& kernel)
{
    const AttackRecord& record = currentRecord(kernel);
    Combatant& t = registerFighter(kernel, kernel.action.target);
    if (!chanceHolds(kernel, record.statusChance))
        return;
    // The status class serves as a mask here, one bit for each status word, so 0xC0 clears the
    // first two. Innate words are left alone, and effects that come from them go on.
    const u8 words = record.statusClass;
    if (words & 0x80)
        t.status0 &= 0xC000;
    if (words & 0x40) {
        t.status2 = 0;
        // This command flag goes together with the status word and would otherwise outlast it.
        t.commandFlags &= ~0x0020;
    }
    if (words & 0x20)
        t.status5 = 0;
    if (words & 0x10)
        t.status7 = 0;
    if (words & 0x08)
        t.status9 = 0;
}

// The recovery is only recorded here; clearing the status words also removes the Down bit, without
// which applyAmounts would pass the fighter over.
void reviveKind(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    const AttackRecord& record = currentRecord(kernel);
    if (registerFighter(kernel, r.targetIndex).character == 2)
        sealCommands(kernel, r.targetIndex, true);
    Combatant& t = registerFighter(kernel, r.target);
    t.status0 = t.status2 = t.status5 = t.status7 = t.status9 = 0;
    // Power counts in tenths here, not twentieths: 5 with a maximum of 300 restores 150.
    setOutcome(kernel, r.targetIndex, ActionOutcome::HpRecovery, u32{t.maxHp} * record.power / 10);
    r.revivedMask |= static_cast<u16>(1u << r.targetIndex);
}

void gearRepairKind(BattleKernel& kernel)
{
    const AttackRecord& record = currentRecord(kernel);
    const Combatant& o = registerFighter(kernel, kernel.action.gearTarget);
    // The product is formed in 64 bits, so a large gear maximum cannot overflow it: power 5 on
    // 8000 gives 2000.
    setOutcome(kernel, kernel.action.targetIndex, ActionOutcome::HpRecovery,
               static_cast<u32>(u64{record.power} * o.gearMaxHp / 20));
}

std::span<const AttackKind> footKinds()
{
    // The position in the table is the kind number, from strikeKind at 0 to gearRepairKind at 7,
    // so reordering would change what records do. Static storage keeps the returned span valid.
    static constexpr AttackKind kKinds[] = {strikeKind, etherRecoveryKind, statusKind, drainKind,
                                            ratioKind,  dispelKind,        reviveKind, gearRepairKind};
    return kKinds;
}

} // namespace corvath
