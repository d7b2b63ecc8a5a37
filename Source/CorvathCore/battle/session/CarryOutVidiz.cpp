// Casting the chosen Vidiz, or a gear's chosen special: resolved on its target or its group at once, and
// queued for the show once the stage has played the member's performance.
#include "battle/actions/ActionResolution.h"
#include "battle/enemyscript/EnemyScript.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/CommandInput.h"
#include "battle/session/TurnHelpers.h"

namespace corvath {

namespace {

constexpr u8 kFirstVidizAction = 22;
constexpr u8 kGroupTargets = 0x07; ///< Of the record's first byte: the Vidiz takes the chosen group.

u16 vidizTargets(BattleKernel& kernel, u32 slot, u8 action)
{
    const u32 record = attackRecordIndex(slot, kernel.combatants[slot].presence.has(Presence::InGear), action);
    const bool group = isValidAttackIndex(record) && (kernel.attacks[record].availability & kGroupTargets) != 0;
    return group ? kernel.targetChoice.mask : combatantBit(kernel, kernel.input.firstTargets[slot]);
}

void cast(BattleKernel& kernel, u8 slot)
{
    CommandInputState& input = kernel.input;
    if (kernel.links.stage)
        kernel.links.stage->markSlots(0);
    // The queue opens afresh, as an attack's does, so that the cast's records are the first the show plays.
    openActionQueue(kernel, slot);
    for (PerformanceRecord& record : kernel.queue)
        record.performance = 0xFF;
    const bool onFoot = !kernel.combatants[slot].presence.has(Presence::InGear);
    input.attackKind = static_cast<u8>(kFirstVidizAction + input.chosenEntry + (onFoot ? 1 : 0));
    const u8 action = static_cast<u8>(input.attackKind - 1);
    const u16 mask = vidizTargets(kernel, slot, action);
    revealTargets(kernel, slot, mask);
    beginAction(kernel, slot, action, mask, 0);
    if (BattleStage* stage = kernel.links.stage) {
        stage->frameSlots(static_cast<u16>(kernel.action.targetMask | combatantBit(kernel, slot)));
        stage->startShowPerformance(kStayHome, slot, input.firstTargets[slot],
                                    lowestTurnCounter(kernel, slot).combatant);
    }
}

} // namespace

TaskStep runCarryOutVidiz(BattleKernel& kernel, CommandTask& task)
{
    CommandInputState& input = kernel.input;
    const u8 slot = input.partySlot;
    if (task.state == 0) {
        cast(kernel, slot);
        task.state = 1;
        return TaskStep::Wait;
    }
    if (task.state == 1) {
        if (kernel.isStageBusy())
            return TaskStep::Wait;
        if (kernel.queueCount >= kActionQueueSize) {
            kernel.fail(RulesFault::ActionQueueFull);
            return TaskStep::Wait;
        }
        const u32 index = kernel.queueCount;
        PerformanceRecord& record = kernel.queue[index];
        record.performance = static_cast<u8>(kernel.action.actionCode);
        record.actor = slot;
        record.targetMask = kernel.action.targetMask;
        kernel.commitOutcome(index);
        ++kernel.queueCount;
        for (u32 t = kFirstEnemySlot; t < kCombatantCount; ++t)
            if (kernel.action.targetMask & 1u << t)
                prepareReactionVariables(kernel, slot, t);
        closeInput(kernel, slot);
        task.state = 2;
    }
    return input.inputBlocked ? TaskStep::Finished : TaskStep::Wait;
}

} // namespace corvath
