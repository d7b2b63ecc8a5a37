// The weapon and accessory tables, and how equipment fills a character's record.
#pragma once

#include "base/Result.h"
#include "base/Types.h"

namespace corvath {

class GameState;

/// What a record says of who may wear it and where.
struct EquipmentFit {
    u16 equipMask = 0;     ///< Bit c: character c may wear it.
    u8 weaponClass = 0;    ///< A weapon's: below 5 for a weapon; ammunition fits a weapon of its own class.
    u16 exclusionMask = 0; ///< An accessory's: two worn accessories may not share a bit.
};

/// Two runs of 16-byte records.
struct EquipmentTables {
    Bytes weapons;
    Bytes accessories;

    /// The record, or nothing when the table does not hold it whole.
    ByteSpan weapon(u32 index) const;
    ByteSpan accessory(u32 index) const;
    std::optional<EquipmentFit> weaponFit(u32 index) const;
    std::optional<EquipmentFit> accessoryFit(u32 index) const;
};

/// Unpacks the tables from the game's data file.
Result<EquipmentTables> loadEquipmentTables(ByteSpan dataFile);

/// Works out afresh everything that a character's record owes to his equipment.
void applyEquipmentEffects(GameState& game, u32 character, const EquipmentTables& tables);

} // namespace corvath
