// The table of movie subtitles that some patched executables carry: which file holds a movie's lines, and where and
// when each is shown.
#pragma once

#include "base/Types.h"

namespace corvath {

class KnownDigests;
struct ExeImage;

/// The word that the numbers of a patch's added files count from.
constexpr u32 kRecordBaseAddress = 0x80010A74;
constexpr u32 kMovieTableAddress = 0x80017208;

/// The code whose digest tells that an executable has the table.
constexpr u32 kMovieTableCodeAddress = 0x800107AC;
constexpr u32 kMovieTableCodeSize = 680;

/// One line, shown from `firstFrame` up to, not including, `endFrame`.
struct SubtitleSegment {
    u32 firstFrame = 0;
    u32 endFrame = 0;
    u32 x = 0;
    u32 y = 0;
    u32 width = 0;
    u32 height = 0;
    u32 pictureOffset = 0; ///< In the subtitle file.

    bool operator==(const SubtitleSegment&) const = default;
};

struct MovieSubtitleEntry {
    s32 movieNumber = 0;
    s64 fileNumber = 0; ///< An index into the disc's file records.
    std::vector<SubtitleSegment> segments;
};

/// A malformed table only gives fewer entries or segments.
std::vector<MovieSubtitleEntry> readMovieTable(const ExeImage& executable);

bool isKnownMovieTable(const ExeImage& executable, const KnownDigests& digests);

const MovieSubtitleEntry* findMovieSubtitleEntry(std::span<const MovieSubtitleEntry> entries, s32 movieNumber);

} // namespace corvath
