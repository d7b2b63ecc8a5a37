// The sound effects that field movies fire at given frames. Their lists lie in the Field program.
#pragma once

#include "base/Result.h"
#include "disc/identity/DiscRelease.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;

struct MovieCue {
    s16 frame = 0;
    u8 effect = 0; ///< In the set's effect file.
    s32 slot = 0;  ///< 0, 2, ... 14.

    bool operator==(const MovieCue&) const = default;
};

struct MovieCueSets {
    /// Empty for a set that does not exist.
    std::span<const MovieCue> cueSet(s32 number) const;

    std::vector<std::vector<MovieCue>> sets;
};

/// Where a release keeps its cues.
struct MovieCueTable {
    s32 file;
    size_t offset; ///< In the unpacked file.
    size_t setCount;
};

inline constexpr MovieCueTable kUsaMovieCueTable{14, 255'344, 10};
/// As a frame number, it closes a set. One stands before the first set too.
inline constexpr u16 kEndOfCueSet = 0xFFFF;

Result<MovieCueSets> parseMovieCues(ByteSpan program, const MovieCueTable& table);
Result<MovieCueSets> readFieldMovieCues(const DiscImage& disc, const DiscFileIndex& index, DiscRelease release);

} // namespace corvath
