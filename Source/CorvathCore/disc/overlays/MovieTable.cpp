/*
 * Follows addresses inside an executable to collect movie subtitles. Each table entry leads to a
 * descriptor, the descriptor to a run of segment records, and each record becomes a rectangle in
 * pixels with a range of frames. A bad segment costs only itself and a bad descriptor only its
 * entry. Reading does not check that the executable has the table at all; isKnownMovieTable
 * answers that separately.
 */
#include "disc/overlays/MovieTable.h"

#include "base/ByteReader.h"
#include "disc/files/ExeImage.h"
#include "disc/identity/KnownDigests.h"

#include <algorithm>

namespace corvath {

namespace {

// Compared with an entry's start: in steps of 8 from the table's address, the last one that can be
// read starts at 0x80017FF8.
constexpr u32 kMovieTableEnd = 0x80017FF9;
constexpr u32 kStripWidth = 16;
constexpr u32 kStripRowBytes = 8;
constexpr u32 kLineScale = 48;
constexpr u32 kScreenColumns = 20;
constexpr u32 kScreenLines = 224;

struct TableEntry {
    u32 descriptorAddress;
    u32 movieNumberPlusOne;
};

struct Descriptor {
    u32 fileOffset;
    u32 segmentsStart;
    u32 segmentsEnd;
    u32 unused;
};

// Copied straight from the executable's bytes, so the order and widths of the fields are the
// format, the unused ones included.
struct SegmentRecord {
    u32 pictureOffset;
    u16 stripBytes;
    u16 scaledTopLine;
    u16 unused1;
    u16 firstColumn;
    u16 endColumn;
    u16 unused2;
    u16 firstFrame;
    u16 endFrame;
    u32 unused3;
};
static_assert(sizeof(SegmentRecord) == 24);

template <typename T>
std::optional<T> recordAt(const ExeImage& executable, u32 address)
{
    const ByteSpan bytes = executable.bytesAt(address, sizeof(T));
    return bytes.empty() ? std::nullopt : std::optional(loadAt<T>(bytes, 0));
}

std::optional<SubtitleSegment> segmentOf(const SegmentRecord& record)
{
    const u32 height = record.stripBytes / kStripRowBytes;
    const u32 top = record.scaledTopLine / kLineScale;
    if (record.stripBytes % kStripRowBytes != 0 || record.scaledTopLine % kLineScale != 0 || height == 0 ||
        record.firstColumn >= record.endColumn || record.endColumn > kScreenColumns || top + height > kScreenLines)
        return std::nullopt;
    return SubtitleSegment{.firstFrame = record.firstFrame,
                           .endFrame = record.endFrame,
                           .x = record.firstColumn * kStripWidth,
                           .y = top,
                           .width = (record.endColumn - record.firstColumn) * kStripWidth,
                           .height = height,
                           .pictureOffset = record.pictureOffset};
}

std::optional<MovieSubtitleEntry> readEntry(const ExeImage& executable, const TableEntry& listed, u32 base)
{
    const auto descriptor = recordAt<Descriptor>(executable, listed.descriptorAddress);
    // An empty or reversed range is refused before its length is computed, which would otherwise
    // wrap.
    if (!descriptor || descriptor->segmentsEnd <= descriptor->segmentsStart)
        return std::nullopt;
    ByteReader records(
        executable.bytesAt(descriptor->segmentsStart, descriptor->segmentsEnd - descriptor->segmentsStart));
    // A length that is no multiple of 24 drops the entry, so the loop below never meets part of a
    // record.
    if (records.atEnd() || records.size() % sizeof(SegmentRecord) != 0)
        return std::nullopt;

    // The movie number is stored one too high. The file number is signed and 64 bits wide: base
    // 3000 with offset 2 gives 3001, and base 0 with offset 0 gives -1 without wrapping.
    MovieSubtitleEntry entry{.movieNumber = static_cast<s32>(listed.movieNumberPlusOne - 1),
                             .fileNumber = s64{base} - 1 + descriptor->fileOffset};
    while (!records.atEnd()) {
        if (const auto segment = segmentOf(records.read<SegmentRecord>()))
            entry.segments.push_back(*segment);
    }
    return entry;
}

} // namespace

std::vector<MovieSubtitleEntry> readMovieTable(const ExeImage& executable)
{
    std::vector<MovieSubtitleEntry> entries;
    const auto base = recordAt<u32>(executable, kRecordBaseAddress);
    for (u32 address = kMovieTableAddress; base && address < kMovieTableEnd; address += sizeof(TableEntry)) {
        const auto listed = recordAt<TableEntry>(executable, address);
        // A zero address ends the table, whereas an entry that cannot be read is passed over and
        // the walk goes on.
        if (!listed || listed->descriptorAddress == 0)
            break;
        if (auto entry = readEntry(executable, *listed, *base))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

bool isKnownMovieTable(const ExeImage& executable, const KnownDigests& digests)
{
    const ByteSpan code = executable.bytesAt(kMovieTableCodeAddress, kMovieTableCodeSize);
    return !code.empty() && digests.recognises("quillmark.movie_table", code);
}

const MovieSubtitleEntry* findMovieSubtitleEntry(std::span<const MovieSubtitleEntry> entries, s32 movieNumber)
{
    const auto found = std::ranges::find(entries, movieNumber, &MovieSubtitleEntry::movieNumber);
    // Points into the caller's entries, so it lasts only as long as they do. The first of
    // duplicates wins.
    return found == entries.end() ? nullptr : &*found;
}

} // namespace corvath
