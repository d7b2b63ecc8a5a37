#include "battle/actions/Resolution.h"

#include "kernel/state/GameState.h"

namespace corvath {

namespace {

constexpr u32 kItemCountEntries = 210;
constexpr u32 kItemListLength = 150;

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

u8* gameItemCount(BattleKernel& kernel, u32 item)
{
    if (item >= kItemCountEntries || !kernel.links.game) {
        kernel.fail(RulesFault::ReadPastTable);
        return nullptr;
    }
    if (item < kItemListLength)
        return &kernel.links.game->inventoryCounts(InventoryKind::Items)[item];
    return &kernel.links.game->inventoryItems(InventoryKind::Items)[item - kItemListLength];
}

} // namespace corvath
