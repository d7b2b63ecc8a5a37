/*
 * Applies one battle item to each standing fighter in a target mask. useItem sets up the masks and
 * hands over to applyItem, which clears the amounts and outcomes, decodes the item and visits the
 * fighters in index order. HP and EP recovery is only written to the action registers as outcomes,
 * while statuses, immunities and revival change the fighter at once. A false result from a helper
 * ends the loop, and fighters already visited keep their changes. The revived mask also carries a
 * flag in its top bit, which picks the action code at the end.
 */
#include "battle/actions/ItemUse.h"

#include "battle/actions/ActionResolution.h"
#include "battle/actions/Resolution.h"
#include "battle/actions/StatusEffects.h"
#include "battle/data/ItemRecord.h"
#include "kernel/state/GameState.h"

namespace corvath {

namespace {

constexpr u8 kLastItem = 47;
constexpr u16 kCannotActOnGear = 0x8000; ///< Of the revived mask.
constexpr u8 kGearMessage = 48;
constexpr u16 kGearActionCode = 194;
constexpr u8 kSealedCharacter = 2;
constexpr u8 kBuffTurns = 5;
constexpr u16 kTakenCommandFlags = 0xFFEF;
constexpr u8 kEnemyCommandsMessage = 51;

/// The countdown of a buff; with the fix the item's user is its source.
void startBuff(BattleKernel& kernel, u8 user, u8 target, u8 statusClass, u16 bits)
{
    if (kernel.options.itemBuffsByItsUser)
        setStatusCountdown(kernel, user, kNoCombatant, target, statusClass, bits, kBuffTurns);
    else
        startStatusCountdown(kernel, target, statusClass, bits, kBuffTurns);
    statusMessage(kernel, statusClass, bits);
}

void revive(BattleKernel& kernel, Combatant& t, u8 i, const ItemRecord& item)
{
    if (t.character == kSealedCharacter)
        sealCommands(kernel, i, false);
    // The old statuses go before the HP is set. The amount counts in tenths of the maximum: 5 with
    // a maximum of 300 revives at 150.
    t.status0 = t.status2 = t.status5 = t.status7 = t.status9 = 0;
    t.hp = static_cast<u16>(item.amount * u32{t.maxHp} / 10);
    kernel.action.revivedMask |= static_cast<u16>(1u << i);
}

void setElement(BattleKernel& kernel, u8 user, Combatant& t, u8 i, u16 value)
{
    const u16 old = t.status9;
    t.status9 |= value;
    // The top four bits and the 0x0F00 group are replaced separately, and an innate element in a
    // slot blocks the replacement and its countdown. A value of 0x2000 over 0x8400 gives 0x2400.
    if (value >= 0x1000 && t.innate9 < 0x1000) {
        t.status9 = static_cast<u16>(value | (old & 0x0FFF));
        startBuff(kernel, user, i, 9, value);
    }
    if ((value & 0x0F00) && !(t.innate9 & 0x0F00)) {
        // The old group has to be masked out because the value was already merged in: 0x0100 over
        // 0x8400 is 0x8500 by now, and becomes 0x8100.
        t.status9 = static_cast<u16>(value | (t.status9 & 0xF0FF));
        startBuff(kernel, user, i, 9, value);
    }
}

void guard(const BattleKernel& kernel, Combatant& t, const ItemRecord& item)
{
    u16 f = item.flags;
    if (kernel.options.immunityItemsWork) {
        // Items whose value has 0x0002 are left out because applyStatusEffects sends those to
        // takeCommands.
        if (item.has(ItemEffect::TakesCommands) && !(item.value & 0x0002))
            f |= static_cast<u16>(ItemEffect::GuardsStatuses);
        if (item.has(ItemEffect::AlsoGuardsAll))
            f |= static_cast<u16>(ItemEffect::GuardsAll);
    }
    if (f & static_cast<u16>(ItemEffect::GuardsStatuses))
        t.immune0 |= 0x3F7C;
    if (f & static_cast<u16>(ItemEffect::GuardsAll))
        t.immune0 |= 0xFFFE;
}

bool clearStatusGroup(BattleKernel& kernel, Combatant& t, const ItemRecord& item)
{
    u16* const words[] = {&t.status5, &t.innate5, &t.status7, &t.innate7, &t.status9, &t.innate9};
    // The amount is an index into the six words, so it must be checked before the access. An
    // amount of 2 clears status7 and shows message 54; the odd ones clear innate words without a
    // message.
    if (item.amount > 5) {
        kernel.fail(RulesFault::StatusGroupPastTable);
        return false;
    }
    *words[item.amount] = 0;
    constexpr u8 kMessages[] = {53, 0, 54, 0, 55, 0};
    if (kMessages[item.amount] != 0)
        kernel.action.messageCode = kMessages[item.amount];
    return true;
}

void takeCommands(BattleKernel& kernel, Combatant& t, u8 i, const ItemRecord& item)
{
    // Only party slots go further, and this comes before savedCommandFlags is indexed by slot.
    if (!isPartySlot(i)) {
        kernel.action.messageCode = kEnemyCommandsMessage;
        return;
    }
    // The turns field picks the direction: nonzero gives the commands back from the saved flags,
    // zero takes them if the party condition holds.
    if (item.turns != 0) {
        t.status0 &= ~item.value;
        t.commandFlags = kernel.savedCommandFlags[i];
        return;
    }
    if (partyConditionTest(kernel)) {
        t.status0 |= item.value;
        kernel.action.messageCode = 49;
        t.commandFlags = kTakenCommandFlags;
    } else {
        kernel.action.messageCode = 50;
    }
}

void applySubKind(BattleKernel& kernel, Combatant& t, u8 i, const ItemRecord& item)
{
    // For an item whose only flag is SubKind, the amount is a selector and not a quantity. Values
    // outside 10 to 15 do nothing.
    switch (item.amount) {
    case 10: t.elementFlags = item.value; break;
    case 11:
        if (!(t.immune0 & item.value)) {
            t.status0 |= item.value;
            startStatusCountdown(kernel, i, 0, item.value, item.turns);
        }
        break;
    case 12:
        if (!(t.immune2 & item.value)) {
            t.status2 |= item.value;
            startStatusCountdown(kernel, i, 2, item.value, item.turns);
        }
        break;
    case 13:
        t.gearWear = static_cast<u8>(t.gearWear + (item.value & 0xFF));
        kernel.action.messageCode = 40;
        break;
    case 14:
        if (!kernel.links.game || !kernel.links.game->setCharacterToNext(t.character, 1, 1))
            kernel.fail(RulesFault::ReadPastTable);
        break;
    case 15:
        for (u16& uses : t.actionUses)
            uses = static_cast<u16>(uses + 10);
        break;
    }
}

/// The status part of an item on one fighter on foot; false when the item's use stops.
bool applyStatusEffects(BattleKernel& kernel, u8 user, Combatant& t, u8 i, const ItemRecord& item)
{
    const u16 f = item.flags;
    // True when one or more of the top three flag bits are set; of status0 only 0x8000 then
    // survives.
    if (f >= 0x2000)
        t.status0 &= 0x8000;
    if (item.has(ItemEffect::ClearsStatus2)) {
        t.status2 = 0;
        t.commandFlags &= ~0x0020;
    }
    // Must run before the buffs and the element, since it zeroes status5, status7 and status9 and
    // would wipe what the same item adds.
    if (item.has(ItemEffect::Revives))
        revive(kernel, t, i, item);
    if (item.has(ItemEffect::Buff)) {
        t.status5 |= item.value;
        startBuff(kernel, user, i, 5, item.value);
    }
    if (item.has(ItemEffect::EtherBuff)) {
        t.status7 |= item.value;
        startBuff(kernel, user, i, 7, item.value);
    }
    if (item.has(ItemEffect::Element))
        setElement(kernel, user, t, i, item.value);
    guard(kernel, t, item);
    if (item.has(ItemEffect::ClearsStatusGroup) && !clearStatusGroup(kernel, t, item))
        return false;
    if (item.has(ItemEffect::TakesCommands) && (item.value & 0x0002))
        takeCommands(kernel, t, i, item);
    if (f == static_cast<u16>(ItemEffect::SubKind))
        applySubKind(kernel, t, i, item);
    return !kernel.failed();
}

/// One fighter; false when the item's use stops.
bool applyToTarget(BattleKernel& kernel, u8 user, u8 i, const ItemRecord& item)
{
    ActionRegisters& r = kernel.action;
    r.target = r.targetIndex = i;
    Combatant& t = kernel.combatants[i];
    const u16 f = item.flags;
    if (item.has(ItemEffect::RecoversHp)) {
        // Each unit is worth 50 HP, or 100 with the innate bit: an amount of 4 gives 200 or 400.
        // An item that also recovers EP goes on to the next step.
        const u32 amount = item.amount * ((t.innate5 & 0x0080) ? 100u : 50u);
        setOutcome(kernel, i, (t.hitReactFlags & 0x8000) ? ActionOutcome::HpDamage : ActionOutcome::HpRecovery, amount);
        if (!item.has(ItemEffect::RecoversEp))
            return true;
    }
    if (f >= 0x4000) {
        setOutcome(kernel, i, ActionOutcome::EpRecovery, item.amount * 10u);
        return true;
    }
    // Recovery has already returned above, so it works on a fighter in gear, as do items with
    // SubKind alone. For other items the fighter is skipped, and true lets the loop go on to the
    // next one.
    if (f != static_cast<u16>(ItemEffect::SubKind) && fightsInGear(kernel, i)) {
        r.revivedMask |= kCannotActOnGear;
        r.messageCode = kGearMessage;
        return true;
    }
    return applyStatusEffects(kernel, user, t, i, item);
}

} // namespace

void useItem(BattleKernel& kernel, u8 user, u16 targets, u8 item)
{
    ActionRegisters& r = kernel.action;
    r.shownMask = 0;
    r.standingMask = kernel.standingMask;
    r.targetMask = targets;
    applyItem(kernel, user, item);
}

void applyItem(BattleKernel& kernel, u8 user, u8 id)
{
    if (kernel.failed())
        return;
    // The id indexes the item table below, so it is checked first, and a refused id leaves the
    // registers as they were.
    if (id > kLastItem) {
        kernel.fail(RulesFault::InvalidAttackRecord);
        return;
    }
    ActionRegisters& r = kernel.action;
    r.amounts.fill(0);
    r.outcomes.fill(ActionOutcome::Untouched);
    const ItemRecord item = itemRecordOf(kernel.items.table[id]);
    for (u8 i = 0; i < kCombatantCount; ++i)
        if ((r.standingMask & r.targetMask & (1u << i)) && !applyToTarget(kernel, user, i, item))
            break;
    // One fighter refused because of gear is enough to replace the item's action code for the
    // whole use.
    r.actionCode = (r.revivedMask & kCannotActOnGear) ? kGearActionCode : item.actionCode;
}

} // namespace corvath
