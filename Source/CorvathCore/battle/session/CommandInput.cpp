/*
 * Runs a party member's commands as a stack of small tasks held in kernel.input, where only the
 * top task is stepped. Starting puts one task at the bottom and runs it at once; each later step
 * stores an input code and resumes the stack. A task answers Wait to stop until the next step,
 * Pushed to let the task it put on top run, or Finished to be popped, and keeps its place in its
 * state byte. A kernel fault halts the loop. The remaining functions are shared helpers for the
 * HUD, sounds and action queue.
 */
#include "battle/session/CommandInput.h"

#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"

namespace corvath {

namespace {

constexpr u8 kGunner = 4;

namespace Hud {
constexpr u8 LeaveSlot = 1, GunnerPanelOff = 23, GunnerPanelClosed = 24, GunnerPanelOn = 30;
} // namespace Hud

bool battleOver(const BattleKernel& kernel)
{
    return kernel.endCode != 0;
}

TaskStep runGunnerPanelOn(BattleKernel& kernel, CommandTask& task)
{
    if (task.state == 0) {
        hudCommand(kernel, Hud::GunnerPanelOn, kernel.input.partySlot);
        task.state = 1;
        return TaskStep::Wait;
    }
    // A nonzero listMode keeps showTargetChoices from pushing the panel again, and gunnerPanel is
    // what cancel and prepareShowRoutine check before closing it.
    kernel.input.listMode = 5;
    kernel.input.gunnerPanel = 1;
    return TaskStep::Finished;
}

TaskStep runGunnerPanelOff(BattleKernel& kernel, CommandTask& task)
{
    if (task.state == 0) {
        hudCommand(kernel, Hud::GunnerPanelClosed, kernel.input.partySlot);
        task.state = 1;
        return TaskStep::Wait;
    }
    if (task.state == 1) {
        task.state = 2;
        return TaskStep::Wait;
    }
    // gunnerPanel is still 1 after both waits, as finishShowRoutine needs it to be in order to
    // send the last HUD command before clearing it.
    kernel.finishShowRoutine();
    return TaskStep::Finished;
}

TaskStep runWait(BattleKernel&, CommandTask& task)
{
    // A count of 2 waits on two runs and finishes on the third, when the task beneath goes on in
    // the same step; 0 doesn't wait at all.
    if (task.spare == 0)
        return TaskStep::Finished;
    --task.spare;
    return TaskStep::Wait;
}

/// The task of a kind; one of no known kind ends as soon as it starts.
TaskStep runTask(BattleKernel& kernel, CommandTask& task)
{
    switch (static_cast<TaskKind>(task.kind)) {
    case TaskKind::CommandFlow: return runCommandFlow(kernel, task);
    case TaskKind::AutoAction: return runAutoAction(kernel, task);
    case TaskKind::TargetChoice: return runTargetSelection(kernel, task);
    case TaskKind::AttackTarget: return runAttackTarget(kernel, task);
    case TaskKind::ComboInput: return runComboInput(kernel, task);
    case TaskKind::GearAttack: return runGearAttack(kernel, task);
    case TaskKind::ItemList: return runItemList(kernel, task);
    case TaskKind::VidizList: return runVidizList(kernel, task);
    case TaskKind::GearSpecials: return runGearSpecials(kernel, task);
    case TaskKind::DaravuvadChain: return runDaravuvadChain(kernel, task);
    case TaskKind::CarryOutItem: return runCarryOutItem(kernel, task);
    case TaskKind::CallGear: return runCallGear(kernel, task);
    case TaskKind::CarryOutVidiz: return runCarryOutVidiz(kernel, task);
    case TaskKind::GunnerPanelOn: return runGunnerPanelOn(kernel, task);
    case TaskKind::GunnerPanelOff: return runGunnerPanelOff(kernel, task);
    case TaskKind::Wait: return runWait(kernel, task);
    default: return TaskStep::Finished;
    }
}

void startTasks(BattleKernel& kernel, u32 slot, TaskKind bottom)
{
    if (slot >= kPartySlotCount) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return;
    }
    CommandInputState& input = kernel.input;
    input.partySlot = static_cast<u8>(slot);
    // Whatever the stack held is dropped. The input code is not reset, so the first run sees the
    // one stored last.
    input.tasks[0] = {static_cast<u8>(bottom), 0, 0};
    input.taskCount = 1;
    runCommandTasks(kernel);
}

} // namespace

void startCommandInput(BattleKernel& kernel, u32 slot)
{
    startTasks(kernel, slot, TaskKind::CommandFlow);
}

void startAutoAction(BattleKernel& kernel, u32 slot)
{
    startTasks(kernel, slot, TaskKind::AutoAction);
}

bool stepCommandInput(BattleKernel& kernel, u8 inputCode)
{
    kernel.input.inputCode = inputCode;
    runCommandTasks(kernel);
    return !kernel.failed() && kernel.input.taskCount != 0;
}

void runCommandTasks(BattleKernel& kernel)
{
    CommandInputState& input = kernel.input;
    while (input.taskCount != 0 && !kernel.failed()) {
        // The index is taken before the task runs, so a push shows as a larger count. If task 1
        // pushes task 2 and returns Finished, the count is 3 and not 2, and nothing is popped;
        // task 1 runs again from its current state once task 2 is gone. A task must therefore set
        // its next state before it pushes.
        const u8 top = input.taskCount - 1;
        const TaskStep step = runTask(kernel, input.tasks[top]);
        if (step == TaskStep::Wait)
            return;
        // A task that finished after pushing another leaves the one it pushed.
        if (step == TaskStep::Finished && input.taskCount == top + 1u)
            --input.taskCount;
    }
}

u8 filterMenuInput(BattleKernel& kernel, u8 code)
{
    CommandInputState& input = kernel.input;
    if (code == MenuInput::None)
        return code;
    // None has already been let through, so a blocked menu answers Blocked only to a real input.
    if (battleOver(kernel) || input.inputBlocked)
        return MenuInput::Blocked;
    if (code > MenuInput::Triangle)
        return code;
    if (code <= MenuInput::Up) {
        menuSound(kernel, MenuSound::Cursor);
        input.previousDirection = input.lastDirection;
        input.lastDirection = code;
    } else if (code == MenuInput::Cross) {
        menuSound(kernel, MenuSound::Cancel);
    } else {
        menuSound(kernel, MenuSound::Confirm);
    }
    return code;
}

TaskStep pushTask(BattleKernel& kernel, TaskKind kind)
{
    CommandInputState& input = kernel.input;
    if (input.taskCount >= input.tasks.size()) {
        kernel.fail(RulesFault::StackFullOrBadField);
        return TaskStep::Pushed;
    }
    input.tasks[input.taskCount++] = {static_cast<u8>(kind), 0, 0};
    return TaskStep::Pushed;
}

TaskStep pushWait(BattleKernel& kernel, u8 frames)
{
    const TaskStep step = pushTask(kernel, TaskKind::Wait);
    // After a fault nothing was pushed and the top task is still an earlier one, whose spare must
    // not be overwritten.
    if (!kernel.failed())
        kernel.input.tasks[kernel.input.taskCount - 1].spare = frames;
    return step;
}

// Numbers 0 to 15 count bits from the bottom and 16 to 31 from the top, so 2 gives 0x0004 and 18
// gives 0x2000. 255 stands for nobody and gives 0 without a fault; other numbers give 0 with one.
u16 combatantBit(BattleKernel& kernel, u32 combatant)
{
    if (combatant < 16)
        return static_cast<u16>(1u << combatant);
    if (combatant < 32)
        return static_cast<u16>(0x8000u >> (combatant - 16));
    if (combatant != 255)
        kernel.fail(RulesFault::StackFullOrBadField);
    return 0;
}

void hudCommand(BattleKernel& kernel, u8 command, u8 a, u8 b)
{
    if (kernel.links.stage)
        kernel.links.stage->hudCommand(command, a, b);
}

void setSavedPoints(BattleKernel& kernel, u32 slot, u8 points)
{
    u8& saved = kernel.states[slot].actionPoints;
    // Returning early on equal points means the party slot's flag is set only by a real change.
    if (saved == points)
        return;
    saved = points;
    if (slot < kPartySlotCount)
        kernel.turn.affectedCopy[slot] = 1;
}

u8 ringCommandAfterPress(const BattleKernel& kernel, bool inGear)
{
    constexpr u8 kFootInput = 5, kGearInput = 25, kFootInputFading = 100, kGearInputFading = 101;
    if (kernel.hudBytes.ringShown == 1)
        return inGear ? kGearInputFading : kFootInputFading;
    return inGear ? kGearInput : kFootInput;
}

void leaveSlot(BattleKernel& kernel, u8 slot)
{
    kernel.hudBytes.ringShown = 0;
    hudCommand(kernel, Hud::LeaveSlot, slot);
}

void playStageSound(BattleKernel& kernel, u8 sound)
{
    if (kernel.links.stage)
        kernel.links.stage->playStageEffect(sound);
}

void menuSound(BattleKernel& kernel, u8 sound)
{
    if (kernel.input.menuSounds)
        playStageSound(kernel, sound);
}

void closeInput(BattleKernel& kernel, u32 slot)
{
    // The marker is written at queueCount without raising it, so a record queued later takes its
    // place. A full queue has no room and gets no marker.
    if (kernel.queueCount < kActionQueueSize) {
        PerformanceRecord& record = kernel.queue[kernel.queueCount];
        record.performance = 254;
        record.actor = static_cast<u8>(slot);
    }
    kernel.input.menuSounds = 0;
}

void resetActionQueue(BattleKernel& kernel, u8 actor, u8 target)
{
    const u16 mask = combatantBit(kernel, target);
    for (PerformanceRecord& record : kernel.queue) {
        // The game writes 0xFFFF over the performance byte and the one after it.
        record.performance = 0xFF;
        record.further = 0xFF;
        record.actor = actor;
        record.targetMask = mask;
    }
}

u16 secondRecordWordOf(BattleKernel& kernel, u8 character, u32 k)
{
    const u16 word = kernel.secondRecordWord(character, k);
    return k == 0 ? kernel.maskByLearnedCount(character, word) : word;
}

void revealTargets(BattleKernel& kernel, u8 actor, u16 mask)
{
    constexpr u8 kReveal = 243;
    constexpr u16 kHiddenUntilRevealed = 0x0800;
    // Only enemies that are both in the mask and still flagged as hidden get a record. The flag is
    // read here, not cleared, and records queued before a fault stay.
    for (u32 t = kFirstEnemySlot; t < kCombatantCount; ++t) {
        if (!(mask & 1u << t) || !(kernel.combatants[t].guardFlags & kHiddenUntilRevealed))
            continue;
        if (kernel.queueCount >= kActionQueueSize) {
            kernel.fail(RulesFault::ActionQueueFull);
            return;
        }
        PerformanceRecord& record = kernel.queue[kernel.queueCount++];
        record.performance = kReveal;
        record.actor = actor;
        record.targetMask = static_cast<u16>(1u << t);
        record.parameter = record.targetMask;
    }
}

// Input is blocked even when this returns false. True means the gunner's panel has been told to
// close; gunnerPanel stays 1 until finishShowRoutine sends the second command and clears it.
bool BattleKernel::prepareShowRoutine()
{
    input.inputBlocked = 1;
    const u8 slot = input.partySlot;
    if (!isPartySlot(slot) || input.autoActionFlag)
        return false;
    leaveSlot(*this, slot);
    if (states[slot].gearState == CombatantState::CallingGear)
        states[slot].gearState = CombatantState::InGear;
    if (combatants[slot].character == kGunner && input.gunnerPanel == 1) {
        hudCommand(*this, Hud::GunnerPanelClosed, slot);
        return true;
    }
    return false;
}

void BattleKernel::finishShowRoutine()
{
    if (input.gunnerPanel == 1)
        hudCommand(*this, Hud::GunnerPanelOff, input.partySlot);
    input.gunnerPanel = 0;
}

} // namespace corvath
