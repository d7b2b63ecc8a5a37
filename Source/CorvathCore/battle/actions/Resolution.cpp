/*
 * Turns the slot, record and item numbers an action carries into fighters, attack records and
 * charges, reporting a number out of range through `kernel.fail` instead of indexing with it.
 * After a fault the two reference lookups still return element 0, so callers have no null case to
 * handle. Reading and spending a charge share one range check.
 */
#include "battle/actions/Resolution.h"

#include "kernel/state/GameState.h"

namespace corvath {

namespace {

/// The charges run from a member's item 0 to the end of the state, a gear's items 48 on among them.
constexpr u32 kAmmunitionItems = 210;

} // namespace

Combatant& registerFighter(BattleKernel& kernel, u8 slot)
{
    if (slot < kCombatantCount)
        return kernel.combatants[slot];
    kernel.fail(RulesFault::CombatantRegisterPastTable);
    return kernel.combatants[0];
}

AttackRecord& currentRecord(BattleKernel& kernel)
{
    const u32 number = kernel.action.attackRecord;
    if (isValidAttackIndex(number))
        return kernel.attacks[number];
    kernel.fail(RulesFault::InvalidAttackRecord);
    return kernel.attacks[0];
}

void showStatusMessage(BattleKernel& kernel, std::span<const StatusMessageRow> rows, u8 statusClass, u16 bits)
{
    // The scan does not stop at a match, so of two rows with equal keys the later would win.
    for (const StatusMessageRow& row : rows)
        if (row.statusClass == statusClass && row.bits == bits)
            kernel.action.messageCode = row.message;
}

bool fightsInGear(const BattleKernel& kernel, u32 slot)
{
    return slot < kCombatantCount && kernel.combatants[slot].presence.has(Presence::InGear);
}

bool isEtherRecord(const AttackRecord& record)
{
    return record.has(AttackFlag::Ether);
}

std::optional<u8> ammunitionCharge(BattleKernel& kernel, u32 item)
{
    if (item >= kAmmunitionItems || !kernel.links.game) {
        kernel.fail(RulesFault::ReadPastTable);
        return std::nullopt;
    }
    return kernel.links.game->ammunitionCharge(false, static_cast<u8>(item));
}

void spendAmmunitionCharge(BattleKernel& kernel, u32 item)
{
    // An empty result covers a null `links.game` too, so the pointer needs no test here; 0 is left
    // alone because 0 - 1 would be stored as 255.
    if (const std::optional<u8> charge = ammunitionCharge(kernel, item); charge && *charge != 0)
        kernel.links.game->setAmmunitionCharge(false, static_cast<u8>(item), static_cast<u8>(*charge - 1));
}

} // namespace corvath
