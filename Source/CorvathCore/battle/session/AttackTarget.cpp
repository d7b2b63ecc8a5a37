// The first task of an attack: the member walks up to his target, and the ring then takes the attack's input.
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/CommandInput.h"
#include "battle/session/Places.h"
#include "battle/session/TurnHelpers.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u8 kGunner = 4;
constexpr u8 kComboOpening = 253;
constexpr u8 kGearRing = 16;
constexpr u8 kFootAttackInput = 5, kGearAttackInput = 25;
constexpr u32 kListedForTheCursor = 12;

namespace Hud {
constexpr u8 AttackOpens = 5, TargetsListed = 8, TargetLocked = 9, GunnerList = 31;
} // namespace Hud

void startApproach(BattleKernel& kernel, u8 slot, u8 target)
{
    const u8 walk = computePath(kernel, slot, target) ? 1 : 0;
    if (kernel.links.stage)
        kernel.links.stage->startShowPerformance(walk, slot, target, lowestTurnCounter(kernel, slot).combatant);
}

} // namespace

void lockTarget(BattleKernel& kernel, u32 slot)
{
    CommandInputState& input = kernel.input;
    if (input.targetLocked != 0)
        return;
    input.targetLocked = 1;
    const u8 target = input.targetCursor;
    input.firstTargets[slot] = target;
    hudCommand(kernel, Hud::TargetLocked, static_cast<u8>(slot));
    if (BattleStage* stage = kernel.links.stage) {
        stage->markSlots(0);
        stage->frameSlots(static_cast<u16>(combatantBit(kernel, slot) | combatantBit(kernel, target)));
    }
    // The gunner's queue is opened too, though no record walks him up: otherwise its count would still hold the last
    // actor's records, which the target choice has emptied, and the show would wait on the first of them for ever.
    openActionQueue(kernel, static_cast<u8>(slot));
    if (kernel.combatants[slot].character == kGunner) {
        input.listMode = 0;
        hudCommand(kernel, Hud::GunnerList, static_cast<u8>(slot));
        return;
    }
    kernel.queue[0].performance = kComboOpening;
    kernel.queue[0].targetMask = combatantBit(kernel, target);
}

TaskStep runAttackTarget(BattleKernel& kernel, CommandTask& task)
{
    CommandInputState& input = kernel.input;
    const u8 slot = input.partySlot;
    const u8 target = input.firstTargets[slot];
    if (task.state == 0) {
        if (input.menuKind != kGearRing)
            input.menuSounds = 0;
        hudCommand(kernel, Hud::AttackOpens, slot);
        resetActionQueue(kernel, slot, target);
        kernel.faceTarget(slot, target);
        startApproach(kernel, slot, target);
        task.state = 1;
        return TaskStep::Wait;
    }
    if (kernel.isStageBusy())
        return TaskStep::Wait;
    input.menuSounds = 1;
    input.firstHit = 0;
    input.targetCursor = target;
    kernel.buildTargetList(slot);
    const auto listed = kernel.targets.slots.begin();
    if (std::find(listed, listed + std::min<u32>(kListedForTheCursor, kernel.targets.slots.size()), target) ==
        listed + std::min<u32>(kListedForTheCursor, kernel.targets.slots.size()))
        input.targetCursor = kernel.targets.slots[0];
    hudCommand(kernel, Hud::TargetsListed, slot);
    input.menuKind = input.menuKind == kGearRing ? kGearAttackInput : kFootAttackInput;
    return TaskStep::Finished;
}

} // namespace corvath
