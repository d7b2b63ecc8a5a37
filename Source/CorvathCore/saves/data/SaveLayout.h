// Where save data takes the parts of the game's state block, for the two directions of the copy.
#pragma once

#include "kernel/state/StateBlock.h"

#include <array>

namespace corvath {

inline constexpr size_t kRecordSize = 164;
inline constexpr size_t kCharacterBlockOffset = 620;
inline constexpr size_t kCharacterBlockSize = kCharacterCount * kRecordSize;
inline constexpr size_t kGearBlockOffset = 2424;
inline constexpr size_t kBlockTailOffset = 5704;
/// The sixteen words of the battle's scripts, which the game keeps in its block.
inline constexpr size_t kBattleWordsOffset = 8996;
inline constexpr size_t kCharacterGearByte = 160;
inline constexpr u8 kNoGearRecord = 255;

constexpr size_t characterRecordOffset(u32 character)
{
    return kCharacterBlockOffset + kRecordSize * character;
}
constexpr size_t gearRecordOffset(u32 gear)
{
    return kGearBlockOffset + kRecordSize * gear;
}

/// A gear keeps 60 of its 164 bytes in a save; the rest follows from the game's part tables on loading.
inline constexpr size_t kSavedGearSize = 60;

struct GearFieldCopy {
    size_t saveOffset;
    size_t gearOffset;
    size_t size;
};

/// What a gear is built of: its parts, weapons and ammunition. The values they give are looked up again on loading.
inline constexpr std::array<GearFieldCopy, 2> kSavedGearParts{{{0, 0, 40}, {40, 92, 4}}};
/// The byte that one repair of loading takes before the part checks.
inline constexpr GearFieldCopy kSavedGearTolerance{58, 117, 1};
/// What the gear has been through: current hit points, fuel, and three bytes, the tolerance the last.
inline constexpr std::array<GearFieldCopy, 5> kSavedGearState{{
    {44, 96, 4},
    {52, 56, 2},
    {56, 153, 1},
    {57, 116, 1},
    kSavedGearTolerance,
}};

/// The block's ranges that save data holds as they are, beside the characters: the tail from 5,704, split where the
/// characters' second records lie, and those records.
inline constexpr size_t kSideRecordsOffset = 5824;
inline constexpr size_t kSideRecordsEnd = 6176;
inline constexpr size_t kLastNamedRange = 6432; ///< Where the range that the save copies in its own step ends.

} // namespace corvath
