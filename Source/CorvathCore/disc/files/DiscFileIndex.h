// The game's own list of its files, kept inside the boot executable. Every loader names a file by a directory
// number and a file number, which counts from 1.
#pragma once

#include "base/Result.h"
#include "disc/files/DiscFileRecord.h"
#include "disc/overlays/MovieTable.h"

#include <array>

namespace corvath {

struct DiscImage;

constexpr u32 kFileRecordsAddress = 0x80010004;
constexpr u32 kFileRecordsSize = 32764;
constexpr u32 kFileRecordSize = 7;
constexpr u32 kEndOfRecordsSector = 0xFFFFFF;
constexpr u32 kDirectoryTableAddress = 0x80018004;
constexpr u32 kDirectoryCount = 61;

struct DiscFileName {
    u8 directory = 0;
    u32 file = 0;

    bool operator==(const DiscFileName&) const = default;
};

struct MovieExtent {
    u32 firstSector = 0;
    u32 sectorCount = 0;

    bool operator==(const MovieExtent&) const = default;
};

struct DiscFileIndex {
    std::vector<DiscFileRecord> records;

    /// 1 + the index of each directory's first record; 0 and 0xFFFF mean that it is empty.
    std::array<u16, kDirectoryCount> directoryStarts{};

    /// Only the known executables that carry subtitles have these.
    std::vector<MovieSubtitleEntry> movies;

    /// Only those of them that carry a translation's added records have this.
    std::optional<u32> recordBase;

    /// As in the game, a number past the end of its directory reaches into the records that follow.
    const DiscFileRecord* find(u32 directory, s32 file) const;

    /// The inverse of `find`.
    std::optional<DiscFileName> locate(size_t recordIndex) const;

    std::optional<MovieExtent> movieExtent(s32 movie) const;

    /// The field file that a translation has added.
    const DiscFileRecord* translationFieldRecord() const;
};

Result<DiscFileIndex> readDiscFileIndex(const ExeImage& executable, const KnownDigests& digests);

/// The index of the disc's boot executable.
Result<DiscFileIndex> loadDiscFileIndex(const DiscImage& disc);

struct SectorRange {
    u32 first = 0;
    u32 end = 0;

    bool operator==(const SectorRange&) const = default;
};

/// The sectors that the movies span. They are the first records of the index.
SectorRange movieSectorRange(std::span<const DiscFileRecord> records);

enum class FileLength { Exact, WholeSectors };

/// Finds and reads a game file, for loaders that have no words of their own for a missing one.
Result<Bytes> readDiscFileOrFail(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file,
                                 FileLength length = FileLength::WholeSectors);

} // namespace corvath
