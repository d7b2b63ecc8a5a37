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

/// The parts, current hit points, fuel and three bytes.
inline constexpr std::array<GearFieldCopy, 7> kSavedGearFields{{
    {0, 0, 40},
    {40, 92, 4},
    {44, 96, 4},
    {52, 56, 2},
    {56, 153, 1},
    {57, 116, 1},
    {58, 117, 1},
}};

} // namespace corvath
