// When each fighter's first turn comes, and whom it first aims at.
#include "battle/session/BattleKernel.h"

namespace corvath {

namespace {

constexpr u16 kUntargetable = 0xC001; ///< Down, out of the fight, or a status that hides.
constexpr u16 kMarkedStatus = 0x0002; ///< A status that takes a member's own commands away.

// Compares the whole word as a number, so a higher status bit passes as well, even with the
// `OutOfFight` bit clear.
bool outOfTheFight(u16 status)
{
    return status >= static_cast<u16>(StatusBit::OutOfFight);
}

/// Where one member is down and two are marked, or two are down and one is marked, the marks go.
void repairParty(BattleKernel& kernel)
{
    u32 down = 0, marked = 0;
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        if (!kernel.present[s])
            continue;
        down += outOfTheFight(kernel.combatants[s].status0);
        marked += (kernel.combatants[s].status0 & kMarkedStatus) != 0;
    }
    // Both cases add up to three, a party in which no unmarked member is left standing if the two
    // conditions fall on different members.
    if (!((down == 1 && marked == 2) || (down == 2 && marked == 1)))
        return;
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        Combatant& member = kernel.combatants[s];
        if (!kernel.present[s] || !(member.status0 & kMarkedStatus))
            continue;
        member.status0 &= ~kMarkedStatus;
        // The mark had taken the commands away, so the saved flags have to return together with
        // its removal.
        member.commandFlags = kernel.savedCommandFlags[s];
    }
}

/// The cost that the fighter's current action takes off its agility.
s32 actionDelayCost(BattleKernel& kernel, u32 slot, bool inGear)
{
    const u32 index = attackRecordIndex(slot, inGear, kernel.action.actionNumber);
    // Left in the action registers as a side effect, even when the index turns out to have no
    // record.
    kernel.action.attackRecord = static_cast<u16>(index);
    if (isValidAttackIndex(index))
        return kernel.attacks[index].delayCost;
    if (index >= 114 && index < 240)
        return 0;
    kernel.fail(RulesFault::InvalidAttackRecord);
    return kernel.attacks[0].delayCost;
}

} // namespace

// The number of ticks until the next turn, shorter for a higher agility. It overwrites the
// action's user and may lift marks in the party, so it is more than a query.
u16 BattleKernel::turnDelay(u32 slot)
{
    action.user = static_cast<u8>(slot);
    action.gearUser = static_cast<u8>(slot);
    const Combatant& c = combatants[slot];
    s32 v;
    if (!isPartySlot(slot)) {
        v = c.agility * 9;
    } else {
        const bool inGear = c.presence.has(Presence::InGear);
        const s32 cost = actionDelayCost(*this, slot, inGear);
        const s32 agility = inGear ? c.gearAgility : c.agility;
        // An action that costs all the agility or more counts as an agility of 1. Agility 12 with
        // a cost of 4 gives 72, a delay of 97 less the jitter.
        v = agility - cost != 0 && cost <= agility ? 9 * (agility - cost) : 9;
    }
    const s32 jitter = draw() & 7;
    repairParty(*this);
    // Since `v` is a multiple of 9, the last value on the first branch is 162, which gives 7 less
    // a jitter of at most 7, so the delay stops at 0. From 171 on the base is 9.
    return static_cast<u16>(((v & ~1) < 166 ? 169 - v : 9) - jitter);
}

void BattleKernel::startTurnCounters()
{
    for (u32 slot = 0; slot < kCombatantCount; ++slot) {
        // An absent fighter draws no random number, so who is present shifts the draws of those
        // after him.
        const u16 counter = present[slot] ? static_cast<u8>(turnDelay(slot)) : 0xFF;
        clock.counters[slot] = counter;
        clock.armedCounters[slot] = counter;
        clock.ready[slot] = 0;
        clock.alternateTicks[slot] = 0;
    }
}

bool BattleKernel::canTarget(u32 actor, u32 target) const
{
    if (!present[target] || places[target].hidden)
        return false;
    const Combatant& t = combatants[target];
    // A fighter in a gear is judged by the gear's status alone; the cells between the two
    // positions matter just for one on foot.
    if (states[target].gearState != CombatantState::OnFoot)
        return (t.gearStatus & kUntargetable) == 0;
    return (t.status0 & kUntargetable) == 0 &&
           stageLayout.cellBytes(places[actor].position, places[target].position, 0) == 0;
}

u8 BattleKernel::buildTargetList(u32 slot)
{
    targets.slots.fill(255);
    targets.count = 0;
    const u32 first = isPartySlot(slot) ? kFirstEnemySlot : 0;
    const u32 end = isPartySlot(slot) ? kCombatantCount : kPartySlotCount;
    const u8 own = places[slot].position;
    u32 sameCount = 0;
    for (const bool samePosition : {true, false})
        for (u32 t = first; t < end; ++t)
            if (canTarget(slot, t) && (places[t].position == own) == samePosition) {
                targets.slots[targets.count++] = static_cast<u8>(t);
                sameCount += samePosition;
            }
    if (targets.count == 0)
        return 255;
    // Targets at the fighter's own position were listed first, so a shorter search keeps the
    // choice among them. With slots 4 and 5 beside him at 50 and 30 hit points and slot 3
    // elsewhere at 10, slot 5 is chosen.
    const u32 searched = sameCount != 0 ? sameCount : targets.count;
    u32 weakest = 0;
    for (u32 i = 1; i < searched; ++i)
        if (combatants[targets.slots[i]].hp < combatants[targets.slots[weakest]].hp)
            weakest = i;
    std::swap(targets.slots[0], targets.slots[weakest]);
    return targets.slots[0];
}

void BattleKernel::chooseFirstTarget(u32 slot)
{
    const u8 target = buildTargetList(slot);
    input.firstTargets[slot] = target;
    faceTarget(slot, target);
}

void BattleKernel::faceTarget(u32 slot, u8 target)
{
    // Without a target, 255, the fighter turns as if one stood at 12. Equal placements give a
    // facing of 0.
    const s16 theirs = target < kCombatantCount ? static_cast<s16>(places[target].placement) : 12;
    places[slot].facing = theirs < static_cast<s16>(places[slot].placement) ? 1 : 0;
}

} // namespace corvath
