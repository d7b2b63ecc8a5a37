// Calling the gear: the member takes a free gear position on the stage, his gear comes down as the stage plays
// it, and from then on he fights in it.
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/CommandInput.h"
#include "battle/session/Places.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u8 kGearedGunnerFriend = 7; ///< Rides a gear whose hit points are fifty of his own to each.
constexpr u32 kGearHpPerHp = 50;
constexpr u32 kGearHpCap = 99999;
constexpr u16 kCappedFrom = 2000;
constexpr u8 kUnveilingGear = 3; ///< Its arrival takes every enemy's veil.
constexpr u16 kVeiled = 0x2000;  ///< Of an enemy's `status0`.
constexpr u32 kGearPositions = 8;

namespace Hud {
constexpr u8 GearArrived = 38;
} // namespace Hud

u32 gearHpOf(u16 hp, u16 maxHp)
{
    const u32 figure = u32{hp} * kGearHpPerHp;
    return maxHp >= kCappedFrom ? std::min(figure, kGearHpCap) : figure;
}

/// The first gear position that no party gear stands on.
std::optional<u8> freeGearPosition(const BattleKernel& kernel)
{
    for (u8 p = 0; p < kGearPositions; ++p)
        if (kernel.occupancy.entries[PlaceOccupancy::entryOf(p, false, true)].count == 0)
            return p;
    return std::nullopt;
}

} // namespace

void startGearCall(BattleKernel& kernel, u32 slot)
{
    const std::optional<u8> position = freeGearPosition(kernel);
    if (!position) {
        kernel.fail(RulesFault::NoFreeGearPosition);
        return;
    }
    leavePlace(kernel, slot);
    CombatantPlace& place = kernel.places[slot];
    place.position = *position;
    place.occupant = 0;
    kernel.occupancy.entries[PlaceOccupancy::entryOf(*position, false, true)] = {1, 0x01};
    place.placement = kernel.stageLayout.gearPlacement(*position);
    Combatant& member = kernel.combatants[slot];
    if (member.character == kGearedGunnerFriend) {
        member.gearHp = gearHpOf(member.hp, member.maxHp);
        member.gearMaxHp = gearHpOf(member.maxHp, member.maxHp);
    }
    if (member.gearNumber == kUnveilingGear)
        for (u32 e = kFirstEnemySlot; e < kCombatantCount; ++e)
            kernel.combatants[e].status0 &= static_cast<u16>(~kVeiled);
    if (kernel.links.stage)
        kernel.links.stage->pushObject(slot);
}

void finishGearCall(BattleKernel& kernel, u32 slot)
{
    kernel.combatants[slot].presence.set(Presence::InGear);
    kernel.states[slot].gearState = CombatantState::CallingGear;
    kernel.places[slot].inGear = 1;
    hudCommand(kernel, Hud::GearArrived, static_cast<u8>(slot));
    // A battle with a party of its own leaves the player's party on foot for the field.
    if (kernel.links.game && !kernel.party.fixedCompanionBattle)
        kernel.links.game->setPartySlotInGear(slot, 1);
    kernel.input.actionDone = 1;
}

TaskStep runCallGear(BattleKernel& kernel, CommandTask& task)
{
    const u32 slot = kernel.input.partySlot;
    if (slot >= kPartySlotCount) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return TaskStep::Wait;
    }
    if (task.state == 0) {
        startGearCall(kernel, slot);
        task.state = 1;
        return TaskStep::Wait;
    }
    if (kernel.isStageBusy())
        return TaskStep::Wait;
    finishGearCall(kernel, slot);
    return TaskStep::Finished;
}

} // namespace corvath
