// The parts that gears are built from and the gears' pilots, as the Menu's data lists them, and the operations that
// copy a part's values into a gear's record in the game state and add up the record's totals.
//
// Nothing here fails with a sentence once the tables are read: a part that a table lacks leaves the record as it is.
#pragma once

#include "base/Result.h"
#include "gears/pilots/GearPartRecords.h"

#include <array>

namespace corvath {

class GameState;

struct GearPartTables {
    static constexpr u32 kPilotCount = 20;
    /// Pilots are characters' numbers as the game state's records count them.
    static constexpr u8 kLastPilot = 50;

    Bytes firstTable;
    Bytes secondTable;
    Bytes thirdTable;
    /// Three entries for each gear.
    Bytes fourthTable;
    /// By gear record.
    std::array<u8, kPilotCount> pilots{};
    /// Set by the Menu's loader from the disc's mod files: bit 0 of their second option byte.
    u8 modFlag = 0;

    /// Each none when the entry does not lie wholly in its table.
    std::optional<FirstTablePart> firstTableEntry(u32 entry) const;
    std::optional<SecondTablePart> secondTableEntry(u32 entry) const;
    std::optional<ThirdTablePart> thirdTableEntry(u32 entry) const;
    std::optional<FourthTablePart> fourthTableEntry(u32 entry) const;

    /// False, and no change, for a gear or pilot past the last.
    bool setPilot(u32 gear, u32 pilot);
};

/// From the Menu's data file and its program, as stored.
Result<GearPartTables> readGearPartTables(ByteSpan menuData, ByteSpan menuProgram);
Result<GearPartTables> makeGearPartTables(Bytes first, Bytes second, Bytes third, Bytes fourth,
                                          std::span<const u8, GearPartTables::kPilotCount> pilots);

// Each gives false, and changes nothing, when the record names a part that its table lacks, or for a gear past the
// last.

/// The frame's hit points; the current ones are filled up to the new maximum.
bool applyGearFirstTablePart(GameState& game, u32 gear, const GearPartTables& tables);
/// The same, but the current hit points are only lowered to the new maximum.
bool applyGearFirstTablePartKeepingHp(GameState& game, u32 gear, const GearPartTables& tables);
bool applyGearSecondTablePart(GameState& game, u32 gear, const GearPartTables& tables);
/// The engine's fuel; the current fuel is lowered to the new maximum.
bool applyGearThirdTablePart(GameState& game, u32 gear, const GearPartTables& tables);

/// The totals of the gear's three fitted parts, and what they give its pilot. `shopFlag` is the gear shop's.
bool recomputeGearStats(GameState& game, u32 gear, const GearPartTables& tables, u32 pilot, u8 shopFlag);
bool recomputeGearForPilot(GameState& game, u32 gear, const GearPartTables& tables);

/// The gear's items, from the Menu's table of 20-byte item records.
bool applyGearItemEntries(GameState& game, u32 gear, ByteSpan itemTable);

} // namespace corvath
