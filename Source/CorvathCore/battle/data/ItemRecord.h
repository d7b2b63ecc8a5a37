// One of the battle's 48 item records, as the kernel keeps them (the battle data file's records read in part):
// whom the item aims at, its amount and turns, what it does and the performance the show plays.
#pragma once

#include "battle/data/BattleDataFile.h"

#include <array>
#include <bit>
#include <cstddef>

namespace corvath {

/// Bits of `ItemRecord::flags`, above the sub-kinds that flags of exactly 1 select by the amount.
enum class ItemEffect : u16 {
    SubKind = 0x0001,
    ClearsStatusGroup = 0x0008,
    GuardsAll = 0x0010,
    GuardsStatuses = 0x0020,
    AlsoGuardsAll = 0x0040, ///< With the immunity fix.

    TakesCommands = 0x0080, ///< With value bit 1; without it, and with the immunity fix, it guards statuses.
    Revives = 0x0100,
    Element = 0x0200,
    EtherBuff = 0x0400,
    Buff = 0x0800,
    ClearsStatus2 = 0x1000,
    ClearsStatus0 = 0x2000,
    RecoversEp = 0x4000,
    RecoversHp = 0x8000,
};

struct ItemRecord {
    u16 targeting; ///< Its low three bits choose a group.
    u8 amount;     ///< 50 hit points or 10 EP a unit; tenths of the maximum for a revival; a status group; a sub-kind.
    u8 turns;      ///< A status's turns, or for the commands' condition whether it is set (0) or cleared.
    u16 flags;     ///< ItemEffect.
    u16 value;     ///< Status bits or a value.
    u16 actionCode;

    bool has(ItemEffect effect) const { return (flags & static_cast<u16>(effect)) != 0; }
};

static_assert(sizeof(ItemRecord) == kItemRecordSize && offsetof(ItemRecord, flags) == 4);
static_assert(offsetof(ItemRecord, value) == 6 && offsetof(ItemRecord, actionCode) == 8);

inline ItemRecord itemRecordOf(const std::array<u8, kItemRecordSize>& bytes)
{
    return std::bit_cast<ItemRecord>(bytes);
}

} // namespace corvath
