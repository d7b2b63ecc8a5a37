// The weapon and accessory tables, and how equipment fills a character's record.
#pragma once

#include "base/Result.h"
#include "base/Types.h"

namespace corvath {

class GameState;

/// Two runs of 16-byte records.
struct EquipmentTables {
    Bytes weapons;
    Bytes accessories;

    /// The record, or nothing when the table does not hold it whole.
    ByteSpan weapon(u32 index) const;
    ByteSpan accessory(u32 index) const;
};

/// Unpacks the tables from the game's data file.
Result<EquipmentTables> loadEquipmentTables(ByteSpan dataFile);

/// Works out afresh everything that a character's record owes to his equipment.
void applyEquipmentEffects(GameState& game, u32 character, const EquipmentTables& tables);

} // namespace corvath
