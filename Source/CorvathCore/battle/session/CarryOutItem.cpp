// Using the chosen item: once the member's performance has played, the item acts on its target or its group,
// one of it is spent unless it could not act on a gear, and its record joins the queue for the show.
#include "battle/actions/ItemUse.h"
#include "battle/data/ItemRecord.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/CommandInput.h"
#include "battle/session/TurnHelpers.h"

namespace corvath {

namespace {

constexpr u8 kItemPerformance = 245;
constexpr u16 kGroupTargets = 0x07;
constexpr u16 kCannotActOnGear = 0x8000; ///< Of the revived mask.

/// The queue opens afresh, as an attack's does: what an earlier turn left counted would stand before the item's
/// record, and the show would wait on the first one for ever.
void startPerformance(BattleKernel& kernel, u8 slot)
{
    kernel.input.menuSounds = 0;
    openActionQueue(kernel, slot);
    for (PerformanceRecord& record : kernel.queue)
        record.performance = 0xFF;
    if (BattleStage* stage = kernel.links.stage) {
        stage->markSlots(0);
        stage->startShowPerformance(kStayHome, slot, kernel.input.firstTargets[slot],
                                    lowestTurnCounter(kernel, slot).combatant);
    }
}

/// One of the item is gone from its entry of the list, and the entry empties with the last.
void spendItem(BattleKernel& kernel)
{
    const CommandListState& list = kernel.input.list;
    const u32 entry = list.chosenRow * 2u + list.chosenColumn;
    if (entry >= kBattleItemCount)
        return;
    u8& count = kernel.items.counts[entry];
    if (count != 0)
        --count;
    if (count == 0)
        kernel.items.ids[entry] = 0;
}

void useChosenItem(BattleKernel& kernel, u8 slot)
{
    const u8 id = kernel.input.chosenEntry;
    if (id >= kBattleItemCount) {
        kernel.fail(RulesFault::InvalidAttackRecord);
        return;
    }
    const ItemRecord record = itemRecordOf(kernel.items.table[id]);
    const u16 mask = (record.targeting & kGroupTargets) ? kernel.targetChoice.mask
                                                        : combatantBit(kernel, kernel.input.firstTargets[slot]);
    revealTargets(kernel, slot, mask);
    if (kernel.failed())
        return;
    useItem(kernel, slot, mask, id);
    if (!(kernel.action.revivedMask & kCannotActOnGear))
        spendItem(kernel);
    if (kernel.queueCount >= kActionQueueSize) {
        kernel.fail(RulesFault::ActionQueueFull);
        return;
    }
    const u32 index = kernel.queueCount;
    PerformanceRecord& queued = kernel.queue[index];
    queued.performance = kItemPerformance;
    queued.parameter = kernel.action.actionCode;
    queued.actor = slot;
    queued.targetMask = kernel.action.targetMask;
    kernel.itemRecovery = 1;
    kernel.commitOutcome(index);
    kernel.itemRecovery = 0;
    ++kernel.queueCount;
    closeInput(kernel, slot);
}

} // namespace

TaskStep runCarryOutItem(BattleKernel& kernel, CommandTask& task)
{
    const u8 slot = kernel.input.partySlot;
    if (task.state == 0) {
        startPerformance(kernel, slot);
        task.state = 1;
        return TaskStep::Wait;
    }
    if (task.state == 1) {
        if (kernel.isStageBusy())
            return TaskStep::Wait;
        useChosenItem(kernel, slot);
        task.state = 2;
    }
    return kernel.input.inputBlocked ? TaskStep::Finished : TaskStep::Wait;
}

} // namespace corvath
