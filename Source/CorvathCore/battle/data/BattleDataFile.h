// The battle data file as the boot reads it: every character's, gear's and enemy's attack records in the
// kernel's 36-byte form, the battle's items and the ammunition elements. Setup copies a battle's share of it.
#pragma once

#include "base/Result.h"

namespace corvath {

struct DiscImage;
struct DiscFileIndex;

inline constexpr u32 kItemRecordSize = 10;
inline constexpr u32 kAmmunitionElementCount = 48;

struct BattleDataFile {
    static constexpr u32 kCharacterRecordsSize = 38 * 36;
    static constexpr u32 kGearRecordsSize = 41 * 36;

    Bytes characterAttacks; ///< 11 characters, kCharacterRecordsSize each.
    Bytes gearAttacks;      ///< 19 gears, kGearRecordsSize each.
    Bytes enemyAttacks;     ///< 98 records.
    Bytes items;            ///< 48 records of kItemRecordSize.
    Bytes ammunitionElements;
};

/// File 3 of directory 12, its records cut down to the kernel's forms.
Result<BattleDataFile> loadBattleDataFile(const DiscImage& disc, const DiscFileIndex& index);

/// The same from the sectioned file's bytes.
Result<BattleDataFile> parseBattleDataFile(ByteSpan file);

} // namespace corvath
