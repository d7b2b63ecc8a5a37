// The eleven kinds of an action in a gear battle, and the gear status rule they share.
#include "battle/actions/AttackKinds.h"
#include "battle/actions/AttackRules.h"
#include "battle/actions/Resolution.h"

#include <algorithm>
#include <bit>

namespace corvath {

namespace {

constexpr u32 kShownAmountLimit = 9999;
constexpr u32 kAllBits = 0xFFFFFFFF;

/// The battle message of each bit the gear status rule sets, by class.
constexpr StatusMessageRow GearStatusMessage[] = {
    {0, 0x0400, 36}, {0, 0x0200, 37}, {0, 0x0100, 38}, {0, 0x0080, 39}, {0, 0x0040, 40},
    {0, 0x0020, 41}, {0, 0x0010, 42}, {0, 0x0004, 43}, {1, 0x1000, 45}, {1, 0x0800, 46},
    {1, 0x0400, 47}, {1, 0x0040, 21}, {1, 0x0020, 22}, {1, 0x0008, 25}, {1, 0x0002, 25},
    {1, 0x0004, 26}, {1, 0x0001, 26}, {3, 0x8000, 27}, {3, 0x4000, 28}, {3, 0x2000, 29},
    {3, 0x1000, 30}, {3, 0x0400, 31}, {3, 0x0800, 32}, {3, 0x0100, 33}, {3, 0x0200, 34},
};

void gearStatusMessage(BattleKernel& kernel, u8 statusClass, u16 bits)
{
    showStatusMessage(kernel, GearStatusMessage, statusClass, bits);
}

// Common form of a status from either source, so the class functions need not know whether the
// weapon entry or the attack record gave it.
struct GearStatusSource {
    u8 statusClass;
    u16 bits;
    s8 chance;
    u8 duration;
};

// Here o is the fighter register of gearTarget, p that of target and q that of targetIndex, as
// inflictGearStatus passes them: gear words change on o, countdowns on q.
bool inflictClassZero(BattleKernel& kernel, Combatant& o, Combatant& p, Combatant& q, const GearStatusSource& s)
{
    // A set 0x8000 is spent in place of taking 0x0020: the status is not set and no message shows,
    // yet the result is true. This comes before the immunity test, so an immune gear spends it
    // too.
    if ((s.bits & 0x0020) && (o.gearStatus2 & 0x8000)) {
        o.gearStatus2 &= ~0x8000;
        p.status5 &= ~0x8000;
        return true;
    }
    // One shared bit is enough to refuse the whole word.
    if (o.gearImmune & s.bits)
        return false;
    if (s.bits == 0x1000) {
        q.status2 |= 0x2000;
    } else if (s.bits == 0x0400) {
        q.statusCountdown[0] = s.duration;
        q.status0 |= 0x2000;
    } else {
        setGearStatusCounter(q, s.bits, s.duration);
    }
    o.gearStatus |= s.bits;
    gearStatusMessage(kernel, 0, s.bits);
    return true;
}

bool inflictClassOne(BattleKernel& kernel, Combatant& o, Combatant& q, const GearStatusSource& s)
{
    // Bits 0x000A and 0x0005 pull the strike figures in opposite directions, so a new one cancels
    // the other pair instead of being set. With 0x0001 present, an incoming 0x0008 leaves neither
    // and shows no message.
    if ((s.bits & 0x000A) && (o.gearStatus2 & 0x0005)) {
        o.gearStatus2 &= ~0x0005;
        return true;
    }
    if ((s.bits & 0x0005) && (o.gearStatus2 & 0x000A)) {
        o.gearStatus2 &= ~0x000A;
        return true;
    }
    o.gearStatus2 |= s.bits;
    if (s.bits == 0x1000)
        q.statusCountdown[10] = s.duration;
    else if (s.bits == 0x0040)
        q.statusCountdown[11] = s.duration;
    else if (s.bits == 0x0020)
        q.statusCountdown[12] = s.duration;
    gearStatusMessage(kernel, 1, s.bits);
    return true;
}

bool inflictElement(BattleKernel& kernel, Combatant& o, Combatant& q, const GearStatusSource& s)
{
    // The top four bits and the 0x0F00 group are separate slots, each with its own guard and
    // countdown. A new value replaces only its own slot: 0x2000 over 0x8400 gives 0x2400.
    if (s.bits >= 0x1000) {
        if (o.gearElementGuard > 0x0FFF)
            return false;
        o.gearElementWord = static_cast<u16>((o.gearElementWord & 0x0FFF) | (s.bits & 0xF000));
        q.statusCountdown[7] = s.duration;
    }
    if (s.bits & 0x0F00) {
        if (o.gearElementGuard & 0x0F00)
            return false;
        o.gearElementWord = static_cast<u16>((o.gearElementWord & ~0x0F00) | (s.bits & 0x0F00));
        q.statusCountdown[8] = s.duration;
    }
    gearStatusMessage(kernel, 3, s.bits);
    return true;
}

void inflictOtherClass(BattleKernel& kernel, Combatant& o, Combatant& p, const GearStatusSource& s)
{
    const u8 k = kernel.action.targetIndex;
    switch (s.statusClass) {
    case 10: o.gearElementWord &= ~s.bits; break;
    case 11:
        if (!(o.gearImmune & 0x0040)) {
            // The sum is made as an int before the cap, so 90 plus 20 gives 99 and cannot wrap in
            // the byte.
            o.gearWear = static_cast<u8>(std::min(o.gearWear + static_cast<u8>(s.bits), 99));
            kernel.action.messageCode = 40;
        }
        break;
    // The status word is a divisor of the current HP here: 1000 HP with a word of 4 gives 250
    // damage. A word of zero gives the all-ones amount and avoids a division by zero.
    case 12: setOutcome(kernel, k, ActionOutcome::HpDamage, s.bits == 0 ? kAllBits : o.gearHp / s.bits); break;
    case 13: setOutcome(kernel, k, ActionOutcome::HpDamage, o.gearHp - 1); break;
    case 14:
        o.gearStatus2 = 0;
        o.gearElementWord = 0;
        if (s.bits == 1)
            o.gearInnate2 = o.gearElementGuard = 0;
        break;
    // Classes 15 and 16 are a clear and set pair; the gear bit 0x0001 and the fighter's status0
    // bit 0x0080 must change together.
    case 15:
        o.gearStatus &= ~0x0001;
        p.status0 &= ~0x0080;
        break;
    case 16:
        o.gearStatus |= 0x0001;
        p.status0 |= 0x0080;
        break;
    }
}

/// The user's or the target's gear steps on a value, by its word: up a fifth, up a tenth, down a fifth, down a
/// tenth.
u16 gearSteps(u16 word, u32 value, std::array<u16, 4> bits)
{
    // Each step works on the result of the one before, so opposite steps do not cancel: 100 goes
    // up a fifth to 120, then down a fifth to 96.
    if (word & bits[0])
        value = addTenth(value, 5, true);
    if (word & bits[1])
        value = addTenth(value, 10, true);
    if (word & bits[2])
        value = addTenth(value, 5, false);
    if (word & bits[3])
        value = addTenth(value, 10, false);
    return static_cast<u16>(value);
}

// The amplifier counts in quarters, so 4 leaves the attack as it is. With a value of 6 and an
// attack of 100, x is 600 and the result 150; bit 0x0040 adds half of that again, giving 225.
u16 etherAmplified(const BattleKernel& kernel, const Combatant& g, u16 a)
{
    u32 v = g.etherAmp;
    // Under the alternative rules 0x0100 halves the amplifier, with 4 as the floor: 12 becomes 6,
    // and 7 becomes 3 and then 4. Otherwise the same bit removes the amplification entirely.
    if (kernel.options.alternativeRules) {
        if (g.gearStatus & 0x0100)
            v /= 2;
        if (v < 5)
            v = 4;
    } else if (v == 0 || (g.gearStatus & 0x0100)) {
        v = 4;
    }
    const u32 x = v * a;
    return static_cast<u16>(x / 4 + (anyOf(g.gearStatus2, g.gearInnate2, 0x0040) ? x / 8 : 0));
}

s32 resisted(const AttackRecord& record, const Combatant& o, s32 t)
{
    // A selector of zero must leave here, since countl_zero would then return the full bit width
    // and not the position of a bit.
    if (record.resistSelector == 0)
        return t;
    // The highest set bit of the selector picks the entry, the top bit being entry 0. Resistance
    // counts in twentieths: 5 turns 200 into 150, and 20 or more leaves nothing.
    const u32 r = o.gearResist[std::countl_zero(record.resistSelector)];
    if (r == 0)
        return t;
    return r >= 20 ? 0 : t * static_cast<s32>(20 - r) / 20;
}

} // namespace

// Builds attack and defence step by step, combines them into one total, then lets the hit result
// decide the outcome and the final amount. The order matters, because the steps round and
// compound. Only the registers, outcomes and status marks change here; the gear's HP is not
// reduced.
void gearStrikeKind(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    const AttackRecord& record = currentRecord(kernel);
    Combatant& u = registerFighter(kernel, r.user);
    Combatant& t = registerFighter(kernel, r.target);
    const Combatant& g = registerFighter(kernel, r.gearUser);
    const Combatant& o = registerFighter(kernel, r.gearTarget);
    const bool ether = isEtherRecord(record);
    const bool alternative = kernel.options.alternativeRules;
    const s32 e = ether ? 1 : 0;
    ElementSides sides{};
    sides.hit = gearHitCheck(kernel);
    sides.attack = attackPower(kernel);
    if (ether)
        sides.attack = etherAmplified(kernel, g, sides.attack);
    sides.defence = gearDefenceRule(kernel);
    applyElement(kernel, sides);
    const u16 own = alternative ? g.gearStatus2 : g.gearStatus2 | g.gearInnate2;
    // Outside the alternative rules both sides read the same four bits crosswise: 0x0008 raises
    // attack and lowers defence by a fifth, and 0x0004 does the reverse. The alternative rules
    // leave out the innate word and take the tenth down from a bit of its own.
    sides.attack = gearSteps(own, sides.attack, {0x0008, 0x0002, 0x0004, u16(alternative ? 0x0010 : 0x0001)});
    const u16 theirs = alternative ? o.gearStatus2 : o.gearStatus2 | o.gearInnate2;
    sides.defence = gearSteps(theirs, sides.defence, {0x0004, 0x0001, 0x0008, u16(alternative ? 0x0020 : 0x0002)});
    // The mark set here is used up further down in this same strike, where it takes a quarter off
    // the defence. An immune target can still feed the attacker's gear, since that test does not
    // depend on the mark.
    if (record.element() & 0x10) {
        if (!(t.immune2 & 0x0040))
            t.status2 |= 0x0040;
        const u16 feed = g.gearElementWord | g.gearElementGuard;
        if (feed & 0x4000)
            setOutcome(kernel, r.actor, ActionOutcome::EpRecovery, (u.maxEp / 10u) * 2);
        if (feed & 0x1000)
            setOutcome(kernel, r.actor, ActionOutcome::HpRecovery, (g.gearMaxHp / 10) * 2);
    }
    // This mark goes on the target but is read on the user's side below, so it waits to weaken a
    // gear strike that the target makes itself.
    if ((record.element() & 0x20) && !(t.immune2 & 0x0080))
        t.status2 |= 0x0080;
    if (t.status2 & 0x0040) {
        sides.defence = addTenth(sides.defence, 4, false);
        t.status2 &= ~0x0040;
    }
    if (u.status2 & 0x0080) {
        sides.attack = addTenth(sides.attack, 4, false);
        u.status2 &= ~0x0080;
    }
    // The multiplier counts in twentieths: 20 changes nothing, and a power of 30 gives one and a
    // half times.
    const s32 m = (record.flags & static_cast<u16>(KindFlag::FixedMultiplier)) ? 20 : record.power;
    // With attack 100 and defence 80, a plain strike gives 400 - 240 = 160 and an ether one 500 -
    // 320 = 180. The total may be negative until the clamp at the end.
    s32 total = alternative ? (4 + e) * sides.attack - sides.attack / 8 + record.power - (3 + e) * sides.defence
                            : (4 + e) * sides.attack - (3 + e) * sides.defence;
    if (record.powerMode <= 1)
        total = total * m / 20;
    total = resisted(record, o, addDrawModifier(kernel, total, 14, 3, 15));
    switch (sides.hit) {
    case HitResult::Hit: r.outcomes[r.targetIndex] = ActionOutcome::HpDamage; break;
    case HitResult::Guarded:
        r.outcomes[r.targetIndex] = ActionOutcome::Guarded;
        // A guard halves the damage at level 0 and leaves a twentieth at 9 or above: 200 becomes
        // 100, 70 at level 3, and 10 at level 9.
        total = total * (10 - std::min<s32>(o.gearGuard, 9)) / 20;
        break;
    case HitResult::Miss:
        r.outcomes[r.targetIndex] = ActionOutcome::Miss;
        total = 0;
        break;
    case HitResult::Absorbed: r.outcomes[r.targetIndex] = ActionOutcome::HpRecovery; break;
    // The outcome stays as it was before the switch, while the amount is still written below.
    case HitResult::Deflected: break;
    }
    if (r.specialRoll && ether && total != 0)
        total = alternative ? total * 2 : total / 3;
    r.amounts[r.targetIndex] = static_cast<u32>(std::clamp<s32>(total, 0, kShownAmountLimit));
}

// Returns false when the target is not in gear, the roll fails or a guard refuses the status. True
// does not mean a status was added, since a cancelled one counts as well.
bool inflictGearStatus(BattleKernel& kernel, bool weaponForm)
{
    ActionRegisters& r = kernel.action;
    if (!fightsInGear(kernel, r.targetIndex))
        return false;
    GearStatusSource source;
    if (weaponForm) {
        const Combatant::GearEntry& weapon = registerFighter(kernel, r.gearUser).gearEntries[0];
        source = {weapon.rest[1], weapon.word, static_cast<s8>(weapon.rest[0]), 5};
    } else {
        const AttackRecord& record = currentRecord(kernel);
        // The record's power serves as the duration here, while a weapon's status has a fixed
        // duration of 5.
        source = {record.statusClass, record.statusBits, static_cast<s8>(record.statusChance), record.power};
    }
    // A roll equal to the chance still lands: with 30, a roll of 30 passes and 31 fails.
    if (kernel.rollPercent() > source.chance)
        return false;
    Combatant& o = registerFighter(kernel, r.gearTarget);
    Combatant& p = registerFighter(kernel, r.target);
    Combatant& q = registerFighter(kernel, r.targetIndex);
    switch (source.statusClass) {
    case 0: return inflictClassZero(kernel, o, p, q, source);
    case 1: return inflictClassOne(kernel, o, q, source);
    case 3: return inflictElement(kernel, o, q, source);
    }
    // These classes count as landed even when nothing changed, as when immunity blocks the wear of
    // class 11.
    inflictOtherClass(kernel, o, p, source);
    return true;
}

void setGearStatusCounter(Combatant& fighter, u16 bit, u8 duration)
{
    // The whole word is compared, so a word with two bits set, or one not listed, starts no
    // countdown.
    switch (bit) {
    case 0x0010: fighter.statusCountdown[5] = duration; break;
    case 0x0020:
        fighter.statusCountdown[4] = duration;
        fighter.status0 |= 0x1000;
        break;
    case 0x0080: fighter.statusCountdown[3] = duration; break;
    case 0x0100: fighter.statusCountdown[2] = duration; break;
    case 0x0200: fighter.statusCountdown[1] = duration; break;
    }
}

void gearStatusKind(BattleKernel& kernel)
{
    if (!inflictGearStatus(kernel, false))
        kernel.action.outcomes[kernel.action.targetIndex] = ActionOutcome::NoEffect;
}

void gearWearResetKind(BattleKernel& kernel)
{
    registerFighter(kernel, kernel.action.gearTarget).gearWear = 0;
}

void gearRepairRatioKind(BattleKernel& kernel)
{
    const Combatant& o = registerFighter(kernel, kernel.action.gearTarget);
    // The rate counts in tenths of the maximum: 3 of 5000 restores 1500. The product is made in 64
    // bits so that it cannot overflow before the division.
    setOutcome(kernel, kernel.action.targetIndex, ActionOutcome::HpRecovery,
               static_cast<u32>(u64{o.gearRepairRate()} * o.gearMaxHp / 10));
}

void gearBoosterKind(BattleKernel& kernel)
{
    registerFighter(kernel, kernel.action.markTarget).attackLevel = 4;
    registerFighter(kernel, kernel.action.targetIndex).statusCountdown[6] = 3;
}

void fuelLossKind(BattleKernel& kernel)
{
    const Combatant& o = registerFighter(kernel, kernel.action.gearTarget);
    // Power counts in twentieths of the tank, not in fuel units: 5 with a maximum of 2000 takes
    // 500.
    setOutcome(kernel, kernel.action.targetIndex, ActionOutcome::FuelLoss,
               currentRecord(kernel).power * u32{o.maxFuel} / 20);
}

void fuelGainKind(BattleKernel& kernel)
{
    const Combatant& o = registerFighter(kernel, kernel.action.gearTarget);
    setOutcome(kernel, kernel.action.targetIndex, ActionOutcome::FuelGain,
               currentRecord(kernel).power * u32{o.maxFuel} / 20);
}

void gearCleanseKind(BattleKernel& kernel)
{
    // The mask clears 0x07F4, which is exactly the class 0 bits in the message table. Others stay,
    // among them 0x0001, which class 15 clears.
    registerFighter(kernel, kernel.action.gearTarget).gearStatus &= 0xF80B;
    registerFighter(kernel, kernel.action.target).commandFlags &= ~0x0020;
}

void etherSkillRecoveryKind(BattleKernel& kernel)
{
    const u32 skill = registerFighter(kernel, kernel.action.user).etherSkill;
    setOutcome(kernel, kernel.action.targetIndex, ActionOutcome::HpRecovery, currentRecord(kernel).power * skill);
}

std::span<const AttackKind> gearKinds()
{
    // Static storage keeps the returned span valid after the call. A kind is found by its
    // position, so reordering the entries changes which function an index picks.
    static constexpr AttackKind kKinds[] = {
        gearStrikeKind, gearStatusKind, gearWearResetKind, gearRepairRatioKind, gearRepairKind,        gearBoosterKind,
        fuelLossKind,   fuelGainKind,   gearCleanseKind,   ratioKind,           etherSkillRecoveryKind};
    return kKinds;
}

} // namespace corvath
