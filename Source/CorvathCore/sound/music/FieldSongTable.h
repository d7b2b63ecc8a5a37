// The Field program's list of songs, and where each song's files lie on the disc.
#pragma once

#include "base/Result.h"
#include "disc/identity/DiscRelease.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;

/// What a song asks of the shared resident bank. Any other value leaves the bank as it is.
enum class SharedBankUse : u8 { NeedsIt, NeedsItsRoom };

/// As the table holds it.
struct FieldSong {
    static constexpr u8 kNoBank = 0xFF;

    u8 bank = kNoBank;
    SharedBankUse sharedBank = SharedBankUse::NeedsIt;
};

constexpr u32 kSongTableFile = 14;           ///< Of directory 1: the Field program.
constexpr size_t kSongTableOffset = 255'196; ///< In the unpacked file.
constexpr size_t kFieldSongCount = 73;

constexpr s32 kSharedBankFile = 3;

// Banks and sequences take turns in their directory.
constexpr s32 songBankFile(s32 bank)
{
    return 2 * bank + 19;
}

constexpr s32 songSequenceFile(s32 song)
{
    return 2 * song + 20;
}

Result<std::vector<FieldSong>> readFieldSongTable(const DiscImage& disc, const DiscFileIndex& index,
                                                  DiscRelease tableRelease);

} // namespace corvath
