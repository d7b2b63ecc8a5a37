/*
 * Plays the turn of a party member who acts by himself, moving through the states of his task.
 * chooseAutoAction leaves a mode, a choice and a target in the kernel's command input;
 * carryOutChoice acts on them and picks the state that waits for the result: 3 for an attack's
 * walk, 4 for a gear call, 5 for the end of the action. The choice draws from the shared random
 * numbers, so the order and number of its rolls affect what is drawn later in the battle.
 */
#include "battle/session/AutoAction.h"

#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/CommandInput.h"
#include "battle/session/Places.h"
#include "battle/session/TurnHelpers.h"
#include "kernel/state/GameState.h"

namespace corvath {

namespace {

constexpr u16 kNoGearCall = 0x0100;
constexpr u16 kNoVidiz = 0x0020;
constexpr u32 kGearCallCommand = 7;
constexpr u8 kGuardsByHimself = 8;
constexpr u8 kLastCharacter = 10;

/// The Vidizes a character may cast by himself: how many there are, and which of them (bit 15 - k for k).
struct AutoVidizes {
    // How many k are drawn from, not how many bits are set: {4, 0x1000} draws 0 to 3 and accepts
    // only 3.
    u8 count;
    u16 mask;
};
constexpr AutoVidizes kAutoVidizes[] = {
    {2, 0xC000}, {4, 0xF000}, {11, 0xBFE0}, {10, 0xC3C0}, {10, 0xDF80}, {4, 0x1000},
    {4, 0xF000}, {3, 0xE000}, {2, 0xC000},  {11, 0xBFE0}, {4, 0xF000},
};

using Mode = CommandInputState::AutoActionMode;

/// On foot only: the gear call, then a Vidiz, then the guard of the one who never attacks by himself.
/// Answers whether the choice is made; a fault leaves it unmade.
bool chooseOnFoot(BattleKernel& kernel, u32 slot)
{
    CommandInputState& input = kernel.input;
    const Combatant& member = kernel.combatants[slot];
    // The roll stands first, so it is drawn even when the flag or the command word rules the call
    // out; 0 to 9 is one in ten.
    if (kernel.rollPercent() <= 9 && !(member.commandFlags & kNoGearCall) &&
        input.commandWords[slot][kGearCallCommand] == 0) {
        input.autoActionMode = Mode::GearCall;
        return true;
    }
    // The table has eleven rows, so a higher character would read past it. Answering true keeps
    // chooseAutoAction from choosing an attack; it then sees the fault and answers false.
    if (member.character > kLastCharacter) {
        kernel.fail(RulesFault::StackFullOrBadField);
        return true;
    }
    if (kernel.rollPercent() <= 24 && !(member.commandFlags & kNoVidiz)) {
        // Set before the draw is known to be usable. A Vidiz that is barred or not learned gets no
        // second draw; the guard below or chooseAttack then overwrites the mode.
        input.autoActionMode = Mode::Vidiz;
        const AutoVidizes& allowed = kAutoVidizes[member.character];
        const u32 k = static_cast<u32>(kernel.draw()) % allowed.count;
        const u16 bit = static_cast<u16>(0x8000u >> k);
        const u16 learned =
            kernel.links.game ? kernel.links.game->sideRecord(member.character).learned(Learned::Ethers) : 0;
        if ((allowed.mask & bit) && (learned & bit)) {
            input.autoActionChoice = static_cast<u8>(k);
            return true;
        }
    }
    if (member.character == kGuardsByHimself) {
        input.autoActionMode = Mode::Guard;
        input.autoActionChoice = 0;
        return true;
    }
    return false;
}

void chooseAttack(BattleKernel& kernel)
{
    CommandInputState& input = kernel.input;
    input.autoActionMode = Mode::Attack;
    // Choice 0 comes up in about 48 of 100 cases (60% of 80%), 1 in 32 and 2 in 20; the second
    // roll is drawn only for the first two.
    if (kernel.rollPercent() < 80)
        input.autoActionChoice = kernel.rollPercent() < 60 ? 0 : 1;
    else
        input.autoActionChoice = 2;
}

/// Draws among those the member can aim at until the draw lands on one who is not himself.
bool chooseTarget(BattleKernel& kernel, u32 slot)
{
    std::array<u8, kCombatantCount> listed;
    listed.fill(255);
    u32 count = 0;
    bool another = false;
    for (u32 t = 0; t < kCombatantCount; ++t)
        if (kernel.canTarget(slot, t)) {
            listed[count++] = static_cast<u8>(t);
            another = another || t != slot;
        }
    // Without this test the loop below would never end when nobody is listed, or only the member
    // himself.
    if (!another) {
        kernel.fail(RulesFault::NoAutomaticTarget);
        return false;
    }
    u8 taken;
    do {
        // The draw covers the whole array, not just the filled entries, so a short list tends to
        // take more draws: a 255 is drawn again.
        taken = listed[kernel.randomInRange(0, kCombatantCount - 1)];
        kernel.input.autoActionTarget = taken;
    } while (taken == 255 || taken == slot);
    return true;
}

constexpr u8 kGunner = 4;
constexpr u8 kComboOpening = 253;
constexpr u32 kFirstVidizRecord = 22;

/// The member walks up to his target, and the record that opens his attack is placed.
void startAutoAttack(BattleKernel& kernel, u8 slot)
{
    CommandInputState& input = kernel.input;
    const u8 target = input.autoActionTarget;
    input.firstHit = 0;
    // The gunner's queue is opened too, as his chosen attack's is (lockTarget), without the record that walks him up.
    openActionQueue(kernel, slot);
    if (kernel.party.characters[slot] != kGunner) {
        kernel.queue[0].performance = kComboOpening;
        kernel.queue[0].targetMask = combatantBit(kernel, target);
    }
    // The choice picks the kind of attack only in a gear; on foot the kind is 0, though the choice
    // still decides the hit queued in state 3.
    input.attackKind = kernel.states[slot].gearState != CombatantState::OnFoot ? input.autoActionChoice : 0;
    const u8 walk = computePath(kernel, slot, target) ? 1 : 0;
    const u8 next = lowestTurnCounter(kernel, slot).combatant;
    if (kernel.links.stage)
        kernel.links.stage->startShowPerformance(walk, slot, target, next);
}

void guardInstead(BattleKernel& kernel, u8 slot)
{
    guardCombatant(kernel, slot);
    kernel.input.targetLocked = 0;
    // Lets state 5 of runAutoAction finish in the same frame, as a guard has no show to wait for
    // here.
    kernel.input.actionDone = 1;
}

/// Casting the chosen Vidiz, when the member has the EP for it; false when he guards instead.
bool castAutoVidiz(BattleKernel& kernel, u8 slot)
{
    CommandInputState& input = kernel.input;
    u32 record = attackRecordIndex(slot, false, kFirstVidizRecord + input.autoActionChoice);
    if (!isValidAttackIndex(record)) {
        kernel.fail(RulesFault::InvalidAttackRecord);
        // Record 0 keeps the read of the cost inside the attacks; the fault is already set.
        record = 0;
    }
    const u8 cost = kernel.attacks[record].cost;
    Combatant& member = kernel.combatants[slot];
    if (member.ep < cost)
        return false;
    // The EP are taken before the task that carries out the Vidiz is pushed, and only when they
    // cover the cost.
    member.ep = static_cast<u16>(member.ep - cost);
    input.chosenEntry = input.autoActionChoice;
    return true;
}

TaskStep carryOutChoice(BattleKernel& kernel, CommandTask& task, u8 slot)
{
    CommandInputState& input = kernel.input;
    input.autoActionFlag = 1;
    // Set before a Vidiz pushes its task, so this one stands at the wait for the end when it runs
    // again.
    task.state = 5;
    switch (input.autoActionMode) {
    case Mode::Attack:
        startAutoAttack(kernel, slot);
        task.state = 3;
        break;
    case Mode::GearCall:
        startGearCall(kernel, slot);
        task.state = 4;
        break;
    case Mode::Vidiz:
        if (castAutoVidiz(kernel, slot))
            return pushTask(kernel, TaskKind::CarryOutVidiz);
        guardInstead(kernel, slot);
        break;
    default: guardInstead(kernel, slot); break;
    }
    return TaskStep::Finished;
}

} // namespace

TaskStep runAutoAction(BattleKernel& kernel, CommandTask& task)
{
    CommandInputState& input = kernel.input;
    const u8 slot = input.partySlot;
    // A continue goes on to the next state in the same frame; a return gives the frame up.
    for (;;) {
        switch (task.state) {
        case 0: task.state = 1; return TaskStep::Wait;
        case 1:
            // After a fault the choice answers false at once, so the task waits in state 1 and
            // draws nothing more.
            if (!chooseAutoAction(kernel, slot))
                return TaskStep::Wait;
            resetActionQueue(kernel, slot, input.autoActionTarget);
            input.firstTargets[slot] = input.autoActionTarget;
            if (kernel.links.stage)
                kernel.links.stage->frameSlots(
                    static_cast<u16>(combatantBit(kernel, slot) | combatantBit(kernel, input.autoActionTarget)));
            task.state = 2;
            return TaskStep::Wait;
        case 2:
            if (carryOutChoice(kernel, task, slot) == TaskStep::Pushed)
                return TaskStep::Pushed;
            continue;
        case 3:
            if (kernel.isStageBusy())
                return TaskStep::Wait;
            // Choices 0, 1 and 2 are queued as hits 1, 2 and 3, once the walk has ended.
            queueHit(kernel, slot, static_cast<u8>(input.autoActionChoice + 1), false);
            if (!kernel.failed())
                closeInput(kernel, slot);
            task.state = 5;
            continue;
        case 4:
            if (kernel.failed() || kernel.isStageBusy())
                return TaskStep::Wait;
            finishGearCall(kernel, slot);
            input.actionDone = 1;
            task.state = 5;
            continue;
        case 5:
            if (!(input.actionDone || kernel.endCode != 0 || input.inputBlocked == 1))
                return TaskStep::Wait;
            input.autoActionFlag = 0;
            return TaskStep::Finished;
        default: return TaskStep::Finished;
        }
    }
}

bool chooseAutoAction(BattleKernel& kernel, u32 slot)
{
    if (kernel.failed())
        return false;
    CommandInputState& input = kernel.input;
    // lockTarget returns at once while this is set, so it cannot put the cursor's target in place
    // of the chosen one.
    input.targetLocked = 1;
    input.actionDone = 0;
    clearGuard(kernel, slot);
    const bool onFoot = !kernel.combatants[slot].presence.has(Presence::InGear);
    if (!(onFoot && chooseOnFoot(kernel, slot)))
        chooseAttack(kernel);
    if (kernel.failed())
        return false;
    if (input.autoActionMode == Mode::Attack || input.autoActionMode == Mode::Vidiz)
        return chooseTarget(kernel, slot);
    return true;
}

} // namespace corvath
