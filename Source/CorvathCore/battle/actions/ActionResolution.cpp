/*
 * Carries out one battle action against each fighter in its target mask, working through the
 * shared registers in `kernel.action`. `beginAction` loads the request, and `resolveAction` clears
 * the results, picks the attack record and takes either the on-foot or the gear path. For each
 * target the record's kind function runs first, then reactions adjust its outcome and amount, then
 * statuses follow. HP is not subtracted here; amounts and outcomes stay in the registers. Problems
 * are reported through `kernel.fail`, and the loops stop once the kernel has failed. Ammunition,
 * use counts and command seals are settled around the target loop, so the order of steps matters.
 */
#include "battle/actions/ActionResolution.h"

#include "battle/actions/AttackKinds.h"
#include "battle/actions/Resolution.h"
#include "battle/actions/StatusEffects.h"
#include "battle/session/StatusWords.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u8 kEtherUser = 1;
constexpr u8 kStandIn = 3; ///< Draws single attacks on the party to himself.
constexpr u8 kGunner = 4;
constexpr u16 kSealed = 0x2000;
constexpr u16 kUsable = 1;
constexpr u16 kFinishingBlowLimit = 65000;
constexpr u16 kUseCountLimit = 64999;
constexpr u8 kCounterRecord = 20;
constexpr u8 kCounterMessage = 52;
constexpr u8 kSpecialMessage = 56;
constexpr u8 kClearedMessage = 58;
constexpr u8 kClearingClass = 0x6E;

// Offsets within one fighter's block of attack records. On-foot blocks start at 38 * c; gear
// blocks start at 114 + 42 * c, right after three on-foot blocks.
constexpr u32 kFootSealed[] = {22, 24, 25, 26, 27, 28, 29, 30, 31, 32};
constexpr u32 kGearSealed[] = {21, 23, 24, 25, 26, 27, 28};

/// The registers a counter changes, kept while the rest of a group attack goes on.
struct LoopRegisters {
    u8 actor, targetIndex, user, target;
    u16 attackRecord, actionCode;

    static LoopRegisters of(const ActionRegisters& r)
    {
        return {r.actor, r.targetIndex, r.user, r.target, r.attackRecord, r.actionCode};
    }
    void restore(ActionRegisters& r) const
    {
        r.actor = actor;
        r.targetIndex = targetIndex;
        r.user = user;
        r.target = target;
        r.attackRecord = attackRecord;
        r.actionCode = actionCode;
    }
};

// Sets the four target registers together. A counter later moves only `target` and `targetIndex`,
// so the other two still name the fighter first aimed at.
void aimAt(ActionRegisters& r, u8 i)
{
    r.targetIndex = r.target = r.gearTarget = r.markTarget = i;
}

// The mark is kept in a different word for each form, so a fighter in a gear is judged by
// `gearStatus2` alone and one on foot by `status7` alone.
bool sealPending(const BattleKernel& kernel, u32 c)
{
    const Combatant& fighter = kernel.combatants[c];
    return fightsInGear(kernel, c) ? (fighter.gearStatus2 & 0x2000) != 0
                                   : (fighter.status7 & status7_bit::kPendingSeal) != 0;
}

// For fighter 2 in a gear the block starts at 114 + 84 = 198, so offset 21 writes record 219. An
// index past the table fails the kernel and ends the loop; records written before that keep the
// new value.
void setSealable(BattleKernel& kernel, u32 c, u16 value)
{
    const bool inGear = fightsInGear(kernel, c);
    const u32 first = inGear ? 114 + 42 * c : 38 * c;
    for (const u32 offset : inGear ? std::span<const u32>(kGearSealed) : std::span<const u32>(kFootSealed)) {
        if (first + offset >= kAttackRecordCount) {
            kernel.fail(RulesFault::InvalidAttackRecord);
            return;
        }
        kernel.attacks[first + offset].availability = value;
    }
}

void rollSpecialChance(BattleKernel& kernel, const AttackRecord& record)
{
    const Combatant& u = registerFighter(kernel, kernel.action.user);
    const bool success = kernel.rollPercent() < u.etherSkill + record.specialChance;
    // The rules decide which result counts. With a sum of 30, a draw of 15 sets the message and
    // `specialRoll` under the alternative rules, while a draw of 45 sets them under the ordinary
    // ones.
    if (success == kernel.options.alternativeRules) {
        kernel.action.messageCode = kSpecialMessage;
        kernel.action.specialRoll = 1;
    }
}

void setGunnerElement(BattleKernel& kernel, AttackRecord& record)
{
    const ActionRegisters& r = kernel.action;
    const Combatant& u = registerFighter(kernel, r.user);
    if (u.character != kGunner || (r.actionNumber != 4 && r.actionNumber != 5))
        return;
    // Actions 4 and 5 become 0 and 1, the index of both the equipment entry and the loaded item.
    const u32 which = r.actionNumber - 4u;
    u8 slot = u.equipment[which].attackValue;
    const u8 loaded = u.loadedItems[which];
    // Loaded items 50 to 97 map to entries 0 to 47 of the ammunition elements; the range test
    // keeps the subtraction from running below zero.
    if (kernel.options.etherAmmunitionElement && loaded >= 50 && loaded <= 97)
        slot = kernel.items.ammunitionElements[loaded - 50u];
    // This writes into the kernel's own attack record, not a copy, so the element stays there
    // after the action. It has to happen before the targets are resolved, since the reactions read
    // it.
    record.element() = slot;
}

/// A single attack on the party goes to the stand-in while the attacker is drawn to him.
void drawAttack(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    // Masks 1 to 6 are one or two of the first three fighters, so a mask of 3 is redirected as
    // well. Mask 7, and a mask with a higher bit, stays as it is.
    if (!(registerFighter(kernel, r.user).status2 & status2_bit::kDrawnToStandIn) || r.targetMask < 1 ||
        r.targetMask > 6)
        return;
    for (u32 s = 0; s < kPartySlotCount; ++s)
        if (kernel.combatants[s].character == kStandIn)
            r.targetMask = static_cast<u16>(1u << s);
}

bool countersNow(BattleKernel& kernel, const AttackRecord& record, u8 i)
{
    const ActionRegisters& r = kernel.action;
    const Combatant& t = kernel.combatants[i];
    if ((t.status0 & (static_cast<u16>(StatusBit::Down) | status0_bit::kAlwaysHit)) ||
        (t.status2 & status2_bit::kAlwaysHit))
        return false;
    // A blow from a party member is countered only in the counter stance; one from an enemy needs
    // just the `status7` bit. Attackers in gears are not countered.
    const bool eligible = (!isPartySlot(r.actor) || (t.status2 & status2_bit::kCounterStance)) &&
                          (t.status7 & status7_bit::kCounterattacks) && !(record.flags & 0x2100) &&
                          !fightsInGear(kernel, r.actor);
    if (!eligible)
        return false;
    // The draw comes before the test of the kind, so it is made even when a record of kind 2 then
    // rules the counter out. Fighters refused earlier cause no draw.
    return kernel.rollPercent() <= (t.character == 0 ? 60 : 50) && record.kind != 2;
}

// Swaps the two sides, reading each register before it is overwritten. If enemy 5 strikes fighter
// 1, actor and user become 1, target and `targetIndex` become 5, and the record becomes 38 + 20 =
// 58. The kind function then resolves the counter as an ordinary attack.
void counterattack(BattleKernel& kernel, u8 i)
{
    ActionRegisters& r = kernel.action;
    r.targetIndex = r.actor;
    r.actor = i;
    r.target = r.user;
    r.user = i;
    r.attackRecord = static_cast<u16>(38 * i + kCounterRecord);
    setOutcome(kernel, i, ActionOutcome::Countered, 0);
    r.messageCode = kCounterMessage;
}

/// Halving or one and a half times, by a draw.
void halvingReaction(BattleKernel& kernel, const Combatant& t, u32 k)
{
    if (!(t.reactionFlags & 0x0080))
        return;
    u32& amount = kernel.action.amounts[k];
    // Integer division rounds down: 101 becomes 50 or 101 + 50 = 151.
    amount = kernel.rollPercent() < (t.character == 0 ? 80 : 60) ? amount / 2 : amount + amount / 2;
}

// Gives the actor the same damage the target has in its registers. It runs after
// `halvingReaction`, so 100 halved to 50 sends back 50.
void mirroringReaction(BattleKernel& kernel, const Combatant& t, u32 k)
{
    if (t.reactionFlags & 0x0020)
        setOutcome(kernel, kernel.action.actor, ActionOutcome::HpDamage, kernel.action.amounts[k]);
}

/// What a damaging hit sets off in its target; false when the rest of the target's rules are skipped.
bool damageReactions(BattleKernel& kernel, const AttackRecord& record)
{
    ActionRegisters& r = kernel.action;
    const u8 k = r.targetIndex;
    Combatant& t = registerFighter(kernel, r.target);
    const bool partyActor = isPartySlot(r.actor);
    // Amounts are not yet subtracted, so one equal to the target's HP is the blow that uses them
    // up. The test stands before halving, which may change the amount.
    if (partyActor && r.amounts[k] == t.hp) {
        Combatant& u = registerFighter(kernel, r.user);
        if (u.finishingBlows < kFinishingBlowLimit)
            ++u.finishingBlows;
    }
    t.status2 &= ~status2_bit::kAlwaysHit;
    if ((t.status2 & status2_bit::kCounterStance) && kernel.rollPercent() <= 69)
        t.status2 &= ~(status2_bit::kCounterStance | status2_bit::kAlwaysHit);
    // An ether hit can be absorbed: outright with 0x4000, or with 0x2000 when the element's low
    // four bits are empty. The halving and mirroring below still run on the amount, but the caller
    // inflicts no statuses unless `turnReactions` makes it damage again.
    if (isEtherRecord(record) &&
        ((t.hitReactFlags & 0x4000) || ((t.hitReactFlags & 0x2000) && !(record.element() & 0x0F))))
        r.outcomes[k] = ActionOutcome::HpRecovery;
    halvingReaction(kernel, t, k);
    mirroringReaction(kernel, t, k);
    Combatant& hit = registerFighter(kernel, k);
    if (partyActor && k != r.actor && (hit.status0 & status0_bit::kPartyCondition)) {
        // The saved command flags are looked up by party slot, so another position with this
        // condition fails the kernel before it is used as an index.
        if (!isPartySlot(k)) {
            kernel.fail(RulesFault::CombatantOutOfRange);
            return false;
        }
        hit.status0 &= ~status0_bit::kPartyCondition;
        hit.commandFlags = kernel.savedCommandFlags[k];
    }
    if (t.character == kStandIn && r.amounts[k] >= t.hp)
        for (u32 e = kFirstEnemySlot; e < kCombatantCount; ++e)
            kernel.combatants[e].status2 &= ~status2_bit::kDrawnToStandIn;
    return true;
}

/// Healing turned to damage and back, doubled recovery, and EP that cannot be lost.
void turnReactions(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    const u8 k = r.targetIndex;
    const Combatant& t = registerFighter(kernel, r.target);
    ActionOutcome& outcome = r.outcomes[k];
    // The else keeps a turned outcome from being turned straight back. Since this comes before the
    // doubling, 40 damage on a target with both traits ends as 80 recovery.
    if (t.hitReactFlags & 0x8000) {
        if (outcome == ActionOutcome::HpDamage || outcome == ActionOutcome::Guarded)
            outcome = ActionOutcome::HpRecovery;
        else if (outcome == ActionOutcome::HpRecovery)
            outcome = ActionOutcome::HpDamage;
    }
    if ((t.innate5 & 0x0080) && outcome == ActionOutcome::HpRecovery)
        r.amounts[k] *= 2;
    // The outcome stays `EpDamage`; only its amount is emptied.
    if ((t.innate7 & status7_bit::kNoEpLoss) && outcome == ActionOutcome::EpDamage)
        r.amounts[k] = 0;
}

void applyWeaponStatus(BattleKernel& kernel, const AttackRecord& record)
{
    const Combatant& u = registerFighter(kernel, kernel.action.user);
    if (applyStatus(kernel, u.weaponStatusChance, u.weaponStatusClass, u.weaponStatusBits))
        startStatusCountdown(kernel, kernel.action.target, record.statusClass, record.statusBits, 5);
}

void clearStatusesByRecord(BattleKernel& kernel, const AttackRecord& record)
{
    if (kernel.rollPercent() > record.statusChance || record.statusClass != kClearingClass)
        return;
    Combatant& t = registerFighter(kernel, kernel.action.target);
    // The record's bits choose words from the top down: 0x8000 is the first, 0x4000 the second,
    // and so on to 0x0400. Bits of 0xA000 therefore clear `status5` and `status7` whole and leave
    // the others.
    u16* const words[] = {&t.status5, &t.innate5, &t.status7, &t.innate7, &t.status9, &t.innate9};
    for (u32 i = 0; i < std::size(words); ++i)
        if (record.statusBits & (0x8000 >> i))
            *words[i] = 0;
    kernel.action.messageCode = kClearedMessage;
}

/// The record's status on the actor himself, under the alternative rules.
void inflictOnActor(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    const u8 target = r.target, index = r.targetIndex;
    // `statusKind` works through the registers, so the actor is put in the target's place for the
    // call. Both must be put back, because the target loop finds its next position from
    // `targetIndex`.
    r.target = r.user;
    r.targetIndex = r.actor;
    statusKind(kernel);
    r.target = target;
    r.targetIndex = index;
}

// Under the alternative rules a weapon's status comes on top of whatever the record does.
// Otherwise the weapon flag shuts out the record's own statuses, and `AlsoOnActor` has no effect.
// In both cases inflicting goes before clearing when a record has both flags.
void inflictRecordStatuses(BattleKernel& kernel, const AttackRecord& record)
{
    const bool weapon = record.has(AttackFlag::WeaponStatus);
    if (kernel.options.alternativeRules) {
        if (weapon)
            applyWeaponStatus(kernel, record);
        if (record.has(AttackFlag::InflictsStatus))
            statusKind(kernel);
        else if (record.has(AttackFlag::ClearsStatuses))
            clearStatusesByRecord(kernel, record);
        else if (record.has(AttackFlag::AlsoOnActor))
            inflictOnActor(kernel);
        return;
    }
    if (weapon)
        applyWeaponStatus(kernel, record);
    else if (record.has(AttackFlag::InflictsStatus))
        statusKind(kernel);
    else if (record.has(AttackFlag::ClearsStatuses))
        clearStatusesByRecord(kernel, record);
}

/// The record's effect word and element after the last target.
void finishRecord(BattleKernel& kernel, const AttackRecord& record, u16 elementWord)
{
    ActionRegisters& r = kernel.action;
    r.effectWord = record.effectWord;
    r.lastActionNumber = r.actionNumber;
    r.element = record.element();
    // Only when the low six bits are empty is the top nibble of the fighter's word moved down into
    // them: element 0x40 with word 0x3000 gives 0x43.
    if (!(record.element() & 0x3F))
        r.element = static_cast<u8>(record.element() | elementWord >> 12);
}

void spendAmmunition(BattleKernel& kernel)
{
    const Combatant& u = registerFighter(kernel, kernel.action.user);
    const u8 n = kernel.action.actionNumber;
    // Actions 0 to 3 spend from A, 6 from B, and 7 to 19 from both; 4 and 5 spend nothing here.
    if (n <= 3 || (n >= 7 && n <= 19))
        spendAmmunitionCharge(kernel, u.ammoItemA);
    if (n >= 6 && n <= 19)
        spendAmmunitionCharge(kernel, u.ammoItemB);
}

void spendGearAmmunition(BattleKernel& kernel)
{
    const Combatant& g = registerFighter(kernel, kernel.action.gearUser);
    const u8 n = kernel.action.actionNumber;
    // Actions 0 and 15 spend from A, 2 and 17 from B, and 3 to 14 from both. Gear ammunition is
    // stored relative to 48, so a value of 2 means item 50.
    if (n == 0 || n == 15 || (n >= 3 && n <= 14))
        spendAmmunitionCharge(kernel, 48u + g.gearAmmoA);
    if (n == 2 || n == 17 || (n >= 3 && n <= 14))
        spendAmmunitionCharge(kernel, 48u + g.gearAmmoB);
}

void countActionUse(BattleKernel& kernel)
{
    const ActionRegisters& r = kernel.action;
    if (!isPartySlot(r.actor) || r.actionNumber > 6)
        return;
    // After a counter the registers name the fighter who countered, so the use is added to his
    // count under the number of the action he answered.
    Combatant& u = registerFighter(kernel, r.user);
    u16& uses = u.actionUses[r.actionNumber];
    // The limit is tested before the gains are added, so the count may end above it and then stops
    // growing.
    if (uses <= kUseCountLimit)
        uses = static_cast<u16>(uses + u.learnGainA + u.learnGainB);
}

/// One target of the on-foot form; false when the resolution ends.
bool resolveTarget(BattleKernel& kernel, u8 i, bool& counterKept, LoopRegisters& kept)
{
    ActionRegisters& r = kernel.action;
    // Saved before the counter test, because `counterattack` overwrites these registers.
    const LoopRegisters saved = LoopRegisters::of(r);
    aimAt(r, i);
    bool countered = false;
    // With `counterKeepsGroupAttack` one counter is allowed per action; after it, later targets
    // are hit without a counter test.
    if (isPartySlot(i) && !(kernel.options.counterKeepsGroupAttack && counterKept) &&
        countersNow(kernel, currentRecord(kernel), i)) {
        counterattack(kernel, i);
        countered = true;
    }
    // Looked up only now, since a counter has changed the record number.
    const AttackRecord& record = currentRecord(kernel);
    const std::span<const AttackKind> kinds = footKinds();
    if (record.kind >= kinds.size()) {
        kernel.fail(RulesFault::AttackKindPastTable);
        return false;
    }
    kinds[record.kind](kernel);
    // Other outcomes pass straight on to `turnReactions`, which may turn recovery into damage;
    // that is why the outcome is read again before statuses are inflicted.
    const bool goesOn = r.outcomes[r.targetIndex] != ActionOutcome::HpDamage || damageReactions(kernel, record);
    if (goesOn) {
        turnReactions(kernel);
        if (r.outcomes[r.targetIndex] == ActionOutcome::HpDamage)
            inflictRecordStatuses(kernel, record);
    }
    r.actionCode = record.has(AttackFlag::ActionCodeFromRecord) ? record.actionCode : r.actionNumber;
    if (kernel.options.counterKeepsGroupAttack && countered) {
        // The counter's registers are set aside for the end of the action and the attacker's come
        // back for the remaining targets. The saved `targetIndex` is from before `aimAt`, so it is
        // set to i again; otherwise the loop would not go on at i + 1.
        kept = LoopRegisters::of(r);
        counterKept = true;
        saved.restore(r);
        r.targetIndex = i;
    }
    return !kernel.failed();
}

void resolveTargetsOnFoot(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    bool counterKept = false;
    LoopRegisters kept{};
    // The next position comes from the register, not from i. A counter that is not undone leaves
    // the attacker's position there: if enemy 5 was countered by fighter 1, the loop goes on at 6.
    for (u32 i = 0; i < kCombatantCount; i = r.targetIndex + 1u) {
        if (!(r.targetMask & (1u << i))) {
            // Skipped positions must be written too, or the loop would not advance.
            r.targetIndex = static_cast<u8>(i);
            continue;
        }
        if (!resolveTarget(kernel, static_cast<u8>(i), counterKept, kept))
            return;
    }
    // The steps after the loop then see the fighter who countered and his record, just as they do
    // when the option is off.
    if (counterKept)
        kept.restore(r);
}

void raiseAttackLevel(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    if (!isPartySlot(r.actor))
        return;
    Combatant& g = registerFighter(kernel, r.requestedActor);
    Combatant& u = registerFighter(kernel, r.user);
    const u8 n = r.actionNumber;
    // Actions 0 to 2 raise the level by one, up to its maximum.
    if (n <= 2) {
        if (g.attackLevel + 1 <= g.attackLevelMax)
            ++g.attackLevel;
        return;
    }
    if (n > 11)
        return;
    // Worked out from the level held in `gearTurn`, so several targets do not lower it repeatedly.
    // The gain below does add up per target: action 8 gives 2 + 2 = 4, or 16 + 2 = 18 under the
    // alternative rules.
    g.attackLevel = static_cast<u8>(kernel.gearTurn.attackLevel - n / 3);
    u.attackLevelGain = static_cast<u8>(u.attackLevelGain + (kernel.options.alternativeRules ? 2 * n : n / 3));
    if (n == 5 || n == 8 || n == 11)
        u.attackLevelGain = static_cast<u8>(u.attackLevelGain + n / 3);
}

/// What follows a gear's blow: the counter stance breaking, halving, mirroring, and fuel or EP that is kept.
void gearReactions(BattleKernel& kernel)
{
    ActionRegisters& r = kernel.action;
    const u8 k = r.targetIndex;
    Combatant& t = registerFighter(kernel, r.target);
    Combatant& o = registerFighter(kernel, r.gearTarget);
    if (r.outcomes[k] == ActionOutcome::HpDamage) {
        // The stance is marked in two words, one on the fighter and one on the gear, and both are
        // cleared together.
        if ((t.status2 & status2_bit::kCounterStance) && kernel.rollPercent() <= 79) {
            t.status2 &= ~status2_bit::kCounterStance;
            o.gearStatus &= ~0x1000;
        }
        if (r.outcomes[k] == ActionOutcome::HpDamage) {
            halvingReaction(kernel, t, k);
            mirroringReaction(kernel, t, k);
        }
    } else if (r.outcomes[k] == ActionOutcome::FuelLoss && (o.gearImmune & 0x0080)) {
        // As with EP below, the outcome remains and only the amount becomes 0.
        r.amounts[k] = 0;
    }
    if (r.outcomes[k] == ActionOutcome::EpDamage && (t.innate7 & status7_bit::kNoEpLoss))
        r.amounts[k] = 0;
}

/// One target of the gear form; false when the resolution ends.
bool resolveGearTarget(BattleKernel& kernel, u8 i)
{
    ActionRegisters& r = kernel.action;
    aimAt(r, i);
    // Against a target on foot both groups move to the same three records: 12 + 3 and 0 + 15 are
    // both offset 15. The index is checked only after this shift.
    if (!fightsInGear(kernel, i)) {
        if (r.actionNumber >= 12 && r.actionNumber <= 14)
            r.attackRecord = static_cast<u16>(r.attackRecord + 3);
        else if (r.actionNumber <= 2)
            r.attackRecord = static_cast<u16>(r.attackRecord + 15);
    }
    if (!isValidAttackIndex(r.attackRecord)) {
        kernel.fail(RulesFault::InvalidAttackRecord);
        return false;
    }
    const AttackRecord& record = currentRecord(kernel);
    const std::span<const AttackKind> kinds = gearKinds();
    if (record.kind >= kinds.size()) {
        kernel.fail(RulesFault::AttackKindPastTable);
        return false;
    }
    kinds[record.kind](kernel);
    const bool alternative = kernel.options.alternativeRules;
    const bool recordStatus = record.has(AttackFlag::InflictsStatus);
    // When a record has both flags, the alternative rules let the record's status win, and the
    // ordinary rules pass on the weapon's.
    const bool weaponStatus = record.has(AttackFlag::WeaponStatus) && !(alternative && recordStatus);
    if (r.outcomes[r.targetIndex] == ActionOutcome::HpDamage && (recordStatus || weaponStatus))
        inflictGearStatus(kernel, weaponStatus);
    r.actionCode = record.actionCode;
    raiseAttackLevel(kernel);
    gearReactions(kernel);
    Combatant& position = registerFighter(kernel, r.targetIndex);
    // Copies bit 9 of `gearStatus2` into bit 5 of `status5`, setting or clearing it and leaving
    // the other bits alone.
    position.status5 = static_cast<u16>((position.status5 & ~0x0020) | ((position.gearStatus2 >> 9) & 1) << 5);
    return !kernel.failed();
}

} // namespace

// Sets the registers `resolveAction` reads but does not set itself: the requested actor, the
// action number and the targets. They must be in place before the call.
void beginAction(BattleKernel& kernel, u8 actor, u8 action, u16 targets, u16 actionCode)
{
    ActionRegisters& r = kernel.action;
    r.shownMask = 0;
    r.standingMask = kernel.standingMask;
    r.requestedActor = actor;
    r.actionNumber = action;
    r.targetMask = targets;
    r.actionCode = actionCode;
    resolveAction(kernel);
}

void resolveAction(BattleKernel& kernel)
{
    if (kernel.failed())
        return;
    ActionRegisters& r = kernel.action;
    r.amounts.fill(0);
    r.outcomes.fill(ActionOutcome::Untouched);
    r.outOfAmmunition = 0;
    r.actor = r.user = r.gearUser = r.requestedActor;
    // Checked before the actor is used as an index into the fighters.
    if (r.actor >= kCombatantCount) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return;
    }
    if (fightsInGear(kernel, r.actor)) {
        resolveGearAction(kernel);
        return;
    }
    // Party slots have blocks of 38 records, while the enemies share the one that starts at 240.
    // Action 5 is record 81 for slot 2 and 245 for an enemy.
    const u32 base = isPartySlot(r.actor) ? static_cast<u8>(38 * r.actor) : 240u;
    r.attackRecord = static_cast<u16>(base + r.actionNumber);
    if (!isValidAttackIndex(r.attackRecord)) {
        kernel.fail(RulesFault::InvalidAttackRecord);
        return;
    }
    // Needs `attackRecord` to be set already, because it looks at that record's `Ether` flag.
    sealCommands(kernel, r.actor, true);
    AttackRecord& record = kernel.attacks[r.attackRecord];
    // A fighter on foot can also have a record that resolves the gear way; the record number is
    // then worked out anew from the gear blocks.
    if (record.has(AttackFlag::GearResolution)) {
        resolveGearAction(kernel);
        return;
    }
    r.specialRoll = 0;
    if (record.has(AttackFlag::Ether) && registerFighter(kernel, r.user).character == kEtherUser)
        rollSpecialChance(kernel, record);
    setGunnerElement(kernel, record);
    drawAttack(kernel);
    resolveTargetsOnFoot(kernel);
    if (kernel.failed())
        return;
    const Combatant& u = registerFighter(kernel, r.user);
    finishRecord(kernel, currentRecord(kernel), u.status9 | u.innate9);
    unsealCommands(kernel, r.actor);
    if (u.character == kGunner && !r.outOfAmmunition)
        spendAmmunition(kernel);
    countActionUse(kernel);
}

void resolveGearAction(BattleKernel& kernel)
{
    if (kernel.failed())
        return;
    ActionRegisters& r = kernel.action;
    const u32 number = isPartySlot(r.actor) ? 114u + 42u * r.requestedActor + r.actionNumber : 240u + r.actionNumber;
    if (!isValidAttackIndex(number)) {
        kernel.fail(RulesFault::InvalidAttackRecord);
        return;
    }
    r.attackRecord = static_cast<u16>(number);
    sealCommands(kernel, r.actor, true);
    r.specialRoll = 0;
    AttackRecord& record = kernel.attacks[number];
    const Combatant& u = registerFighter(kernel, r.user);
    if (record.has(AttackFlag::Ether) && u.character == kEtherUser)
        rollSpecialChance(kernel, record);
    // Like the gunner's element, this is written into the kernel's record and has to precede the
    // target loop.
    if ((u.gearNumber == 5 || u.gearNumber == 13) && r.actionNumber == 1)
        record.element() = registerFighter(kernel, r.gearUser).gearEntries[1].attackPart;
    for (u32 i = 0; i < kCombatantCount; i = r.targetIndex + 1u) {
        if (!(r.targetMask & (1u << i))) {
            r.targetIndex = static_cast<u8>(i);
            continue;
        }
        if (!resolveGearTarget(kernel, static_cast<u8>(i)))
            return;
    }
    const Combatant& user = registerFighter(kernel, r.user);
    const Combatant& g = registerFighter(kernel, r.gearUser);
    if (user.character == kGunner)
        spendGearAmmunition(kernel);
    finishRecord(kernel, currentRecord(kernel),
                 static_cast<u16>((user.innate7 & 0xF000) | (g.gearElementWord & 0xF000)));
    unsealCommands(kernel, r.actor);
}

// Acts only on a pending mark and, with `lookAtRecord`, only for an ether record. The mark is used
// up as the records are sealed. In a gear under the ordinary rules just the gear's mark goes, so
// one in `status7` is still pending once the fighter is on foot.
void sealCommands(BattleKernel& kernel, u32 combatant, bool lookAtRecord)
{
    if (lookAtRecord && !currentRecord(kernel).has(AttackFlag::Ether))
        return;
    if (combatant >= kCombatantCount || !sealPending(kernel, combatant))
        return;
    if (kernel.options.alternativeRules)
        setCommandAvailability(kernel, combatant, kSealed);
    else
        setSealable(kernel, combatant, kSealed);
    Combatant& fighter = kernel.combatants[combatant];
    if (fightsInGear(kernel, combatant))
        fighter.gearStatus2 &= ~0x2000;
    if (!fightsInGear(kernel, combatant) || kernel.options.alternativeRules)
        fighter.status7 &= ~status7_bit::kPendingSeal;
}

// Tests the same mark that `sealCommands` clears. Records sealed at the start of an action
// therefore stay sealed unless a new mark appears meanwhile, while a mark passed over by a record
// without `Ether` gets the records set usable and remains pending.
void unsealCommands(BattleKernel& kernel, u32 combatant)
{
    if (combatant >= kCombatantCount || !sealPending(kernel, combatant))
        return;
    if (kernel.options.alternativeRules)
        setCommandAvailability(kernel, combatant, kUsable);
    else
        setSealable(kernel, combatant, kUsable);
}

void setCommandAvailability(BattleKernel& kernel, u32 combatant, u16 value)
{
    if (combatant >= kCombatantCount) {
        kernel.fail(RulesFault::InvalidAttackRecord);
        return;
    }
    const u32 first = 38 * combatant;
    // Each index is checked by itself; one past the table fails the kernel, but the remaining
    // offsets are still tried.
    const auto set = [&](u32 offset, u16 v) {
        if (first + offset < kAttackRecordCount)
            kernel.attacks[first + offset].availability = v;
        else
            kernel.fail(RulesFault::InvalidAttackRecord);
    };
    if (kernel.combatants[combatant].character == kStandIn) {
        for (u32 offset = 28; offset <= 31; ++offset)
            set(offset, value);
        const u16 paired = value == kUsable ? kUsable : 0x4000;
        set(25, paired);
        set(26, paired);
        return;
    }
    set(22, value);
    for (u32 offset = 24; offset <= 32; ++offset)
        set(offset, value);
}

} // namespace corvath
