// One hit of the party's attack input: which attack it is, its resolution, and its record in the queue.
#include "battle/actions/ActionResolution.h"
#include "battle/data/BattleProgramTables.h"
#include "battle/enemyscript/EnemyScript.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/CommandInput.h"
#include "battle/session/Places.h"

namespace corvath {

namespace {

constexpr u8 kGunner = 4;
constexpr u8 kLastFootAttack = 7;
constexpr u8 kFirstDaravuvad = 8;
constexpr u8 kPastDaravuvads = 24;
constexpr u8 kReveal = 243;
constexpr u16 kHiddenUntilRevealed = 0x0800;

bool learnedDaravuvad(BattleKernel& kernel, u32 slot, u8 kind)
{
    const u32 d = kind - kFirstDaravuvad;
    return (secondRecordWordOf(kernel, kernel.combatants[slot].character, 0) & (0x8000u >> d)) != 0;
}

/// The number of the attack this hit uses, from the input's attack kind and the button's cost.
u8 hitAttack(BattleKernel& kernel, u32 slot, u8 cost, bool allAtOnce)
{
    CommandInputState& input = kernel.input;
    if (kernel.combatants[slot].presence.has(Presence::InGear))
        return static_cast<u8>(input.attackKind + 1);
    if (input.attackKind > kLastFootAttack &&
        !(input.attackKind < kPastDaravuvads && (allAtOnce || learnedDaravuvad(kernel, slot, input.attackKind))))
        input.attackKind = kLastFootAttack;
    if (input.attackKind <= kLastFootAttack) {
        if (cost == 0 || cost > 3) {
            kernel.fail(RulesFault::StackFullOrBadField);
            return 1;
        }
        input.attackKind = kernel.links.tables->nextAttacks[input.attackKind][cost - 1];
    }
    return input.attackKind;
}

/// A record that makes a hidden enemy shown before the hit lands on it.
void queueReveal(BattleKernel& kernel, u8 actor, u8 target)
{
    if (!(kernel.combatants[target].guardFlags & kHiddenUntilRevealed))
        return;
    if (kernel.queueCount >= kActionQueueSize) {
        kernel.fail(RulesFault::ActionQueueFull);
        return;
    }
    PerformanceRecord& record = kernel.queue[kernel.queueCount++];
    record.performance = kReveal;
    record.actor = actor;
    record.targetMask = combatantBit(kernel, target);
    record.parameter = record.targetMask;
}

/// On the first hit of an input the member on foot turns to his target (the gunner shoots as he stands) and a
/// gear takes its place by it.
void approachOnFirstHit(BattleKernel& kernel, u32 slot, u8 target)
{
    CommandInputState& input = kernel.input;
    if (input.firstHit != 0)
        return;
    input.firstHit = 1;
    if (kernel.combatants[slot].presence.has(Presence::InGear))
        moveToPlaceAs(kernel, slot, target);
    else if (kernel.combatants[slot].character != kGunner)
        kernel.faceTarget(slot, target);
}

} // namespace

/// An enemy target has its reaction variables prepared. Its counter check gives the returned flags nothing of its
/// own: the counterattack test is part of the action's resolution, which `beginAction` has run.
Flags<HitFlag> queueHit(BattleKernel& kernel, u32 slot, u8 cost, bool allAtOnce)
{
    const u8 target = kernel.input.firstTargets[slot];
    if (target >= kCombatantCount) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return {};
    }
    if (kernel.queueCount >= kActionQueueSize) {
        kernel.fail(RulesFault::ActionQueueFull);
        return {};
    }
    approachOnFirstHit(kernel, slot, target);
    const u8 attack = hitAttack(kernel, slot, cost, allAtOnce);
    const bool daravuvad = !kernel.combatants[slot].presence.has(Presence::InGear) && attack >= kFirstDaravuvad;
    queueReveal(kernel, static_cast<u8>(slot), target);
    if (kernel.failed() || kernel.queueCount >= kActionQueueSize) {
        kernel.fail(RulesFault::ActionQueueFull);
        return {};
    }
    beginAction(kernel, static_cast<u8>(slot), static_cast<u8>(attack - 1), combatantBit(kernel, target), 0);
    const u32 index = kernel.queueCount;
    PerformanceRecord& record = kernel.queue[index];
    record.actor = static_cast<u8>(slot);
    record.targetMask = kernel.action.targetMask;
    record.performance = static_cast<u8>(kernel.action.actionCode);
    kernel.commitOutcome(index);
    ++kernel.queueCount;
    if (!isPartySlot(target))
        prepareReactionVariables(kernel, slot, target);
    Flags<HitFlag> flags;
    if (daravuvad)
        flags.set(HitFlag::Daravuvad);
    return flags;
}

} // namespace corvath
