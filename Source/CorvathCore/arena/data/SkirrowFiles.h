// Where the arena's files lie, and the one reader that gives any of them unpacked.
#pragma once

#include "base/Result.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;

/// The arena's own directory: its effects, archive, heightfield, pictures and portraits.
inline constexpr u32 kSkirrowDirectory = 48;
/// Gear n's arena gear file is its file n + 2.
inline constexpr u32 kSkirrowGearDirectory = 49;
/// The Skirrow program, in the programs' directory.
inline constexpr u32 kSkirrowProgramFile = 13;

inline constexpr u32 kSkirrowEffectsFile = 2;
inline constexpr u32 kSkirrowArchiveFile = 3;
inline constexpr u32 kSkirrowHeightfieldFile = 4;
inline constexpr u32 kSkirrowPicturesFile = 5;
/// Stored plain, unlike the others.
inline constexpr u32 kSkirrowPortraitsFile = 6;

/// The gears that the arena knows, numbered from 0: the roster and the gear table have a row for each.
inline constexpr s32 kSkirrowGearCount = 49;

constexpr u32 skirrowGearFileNumber(s32 gear)
{
    return static_cast<u32>(gear) + 2;
}

/// The file, read in whole sectors and unpacked with the game's LZSS.
Result<Bytes> readSkirrowFile(const DiscImage& disc, const DiscFileIndex& index, u32 directory, u32 file);

} // namespace corvath
