/*
 * Reads the table of files out of the boot executable and answers questions about it.
 * readDiscFileIndex copies the records and the directory starts, and for executables recognised by
 * the digest of their text it also blanks the entries that are not records and loads the subtitle
 * data. Lookups then turn a directory and file number into a position in the one flat record list,
 * and the movie functions build on the same records. Positions carry meaning throughout, so a
 * record may be blanked but never removed.
 */
#include "disc/files/DiscFileIndex.h"

#include "base/ByteReader.h"
#include "disc/files/ExeImage.h"
#include "disc/files/GameDirectories.h"
#include "disc/identity/KnownDigests.h"
#include "disc/image/DiscImage.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr int kKnownTexts = 6;
constexpr int kFirstTextWithRecordBase = 3;

// The executables with subtitles keep code and the record base where these records would be.
constexpr size_t kFirstBorrowedRecord = 280;
// Records 280 to 376.
constexpr size_t kBorrowedRecords = 97;
constexpr size_t kRecordBaseRecord = 381;

constexpr u32 kTranslationFieldDistance = 1599;

std::optional<size_t> firstRecordOf(u16 directoryStart)
{
    // A start of 1 means record 0, which leaves 0 free to mean an empty directory.
    return directoryStart == 0 || directoryStart == 0xFFFF ? std::nullopt : std::optional<size_t>(directoryStart - 1);
}

std::vector<DiscFileRecord> readRecords(ByteReader in)
{
    std::vector<DiscFileRecord> records;
    while (in.remaining() >= kFileRecordSize) {
        // A record is seven bytes: a 24-bit sector, low part first, and a signed size. The low
        // part is read in its own statement because the operands of | have no fixed order of
        // evaluation.
        const u32 low = in.read<u16>();
        const u32 sector = low | u32{in.read<u8>()} << 16;
        if (sector == kEndOfRecordsSector)
            break;
        records.push_back({sector, in.read<s32>()});
    }
    return records;
}

/// Counted from 1.
std::optional<int> knownTextNumber(const ExeImage& executable, const KnownDigests& digests)
{
    const Sha1Digest digest = sha1(executable.bytesAt(executable.textAddress, executable.textSize));
    // The number is the suffix of the digest's name, and readDiscFileIndex relies on it to tell
    // which texts hold a record base.
    for (int number = 1; number <= kKnownTexts; ++number) {
        if (digests.matches(concat("subtitled_text.", number), digest))
            return number;
    }
    return std::nullopt;
}

} // namespace

Result<DiscFileIndex> readDiscFileIndex(const ExeImage& executable, const KnownDigests& digests)
{
    DiscFileIndex index;
    const ByteSpan records = executable.bytesAt(kFileRecordsAddress, kFileRecordsSize);
    const ByteSpan directories = executable.bytesAt(kDirectoryTableAddress, sizeof(index.directoryStarts));
    if (records.empty() || directories.empty())
        return failure("the executable holds no file index");
    index.records = readRecords(ByteReader(records));
    index.directoryStarts = loadAt<decltype(index.directoryStarts)>(directories, 0);

    const std::optional<int> known = knownTextNumber(executable, digests);
    // The size check covers both the filled range and the single record after it, since 381 is the
    // highest index touched.
    if (known && index.records.size() > kRecordBaseRecord) {
        std::fill_n(index.records.begin() + kFirstBorrowedRecord, kBorrowedRecords, DiscFileRecord{});
        index.records[kRecordBaseRecord] = {};
        index.movies = readMovieTable(executable);
        if (*known >= kFirstTextWithRecordBase)
            index.recordBase = loadAt<u32>(executable.bytesAt(kRecordBaseAddress, sizeof(u32)), 0);
    }
    return index;
}

Result<DiscFileIndex> loadDiscFileIndex(const DiscImage& disc)
{
    CORVATH_TRY(executable, loadBootExecutable(disc));
    return readDiscFileIndex(executable, disc.knownDigests());
}

const DiscFileRecord* DiscFileIndex::find(u32 directory, s32 file) const
{
    if (directory >= kDirectoryCount || file < 1)
        return nullptr;
    const std::optional<size_t> first = firstRecordOf(directoryStarts[directory]);
    if (!first)
        return nullptr;
    // With a directory start of 50, file 3 is record 49 + 2 = 51.
    const size_t at = *first + (file - 1);
    return at < records.size() ? &records[at] : nullptr;
}

std::optional<DiscFileName> DiscFileIndex::locate(size_t recordIndex) const
{
    std::optional<DiscFileName> nearest;
    for (u8 directory = 0; directory < kDirectoryCount; ++directory) {
        const std::optional<size_t> first = firstRecordOf(directoryStarts[directory]);
        if (!first || *first > recordIndex)
            continue;
        const auto file = static_cast<u32>(recordIndex - *first + 1);
        // The directory that starts closest before the record gives the smallest file number. If
        // directories start at records 0 and 49, record 51 is file 52 of the one and file 3 of the
        // other, and the latter wins. On a tie the lower directory number stays.
        if (!nearest || file < nearest->file)
            nearest = DiscFileName{directory, file};
    }
    return nearest;
}

std::optional<MovieExtent> DiscFileIndex::movieExtent(s32 movie) const
{
    const DiscFileRecord* count = find(kMovieDirectory, 1);
    // A count record of size -19 allows movies 0 to 18, and movie 18 is file 20. A positive size
    // makes the limit negative and so rejects every movie. The widening to s64 keeps the negation
    // from overflowing.
    if (!count || movie < 0 || movie >= -s64{count->size})
        return std::nullopt;
    const DiscFileRecord* record = find(kMovieDirectory, movie + 2);
    if (!record || !record->holdsFile())
        return std::nullopt;
    return MovieExtent{record->firstSector, record->size / kMode2SectorSize};
}

const DiscFileRecord* DiscFileIndex::translationFieldRecord() const
{
    // The subtraction below is unsigned and would wrap for a smaller base. A base of 2000 leads to
    // record 401.
    if (!recordBase || *recordBase < kTranslationFieldDistance)
        return nullptr;
    const size_t at = *recordBase - kTranslationFieldDistance;
    return at < records.size() ? &records[at] : nullptr;
}

SectorRange movieSectorRange(std::span<const DiscFileRecord> records)
{
    if (records.empty() || records.front().size >= 0)
        return {};
    // Clipped to the records that follow the count, so that subspan stays within the list.
    const size_t count = std::min<size_t>(-s64{records.front().size}, records.size() - 1);
    std::optional<SectorRange> range;
    for (const DiscFileRecord& movie : records.subspan(1, count)) {
        if (!movie.holdsFile())
            continue;
        const SectorRange own{movie.firstSector, movie.firstSector + movie.size / kMode2SectorSize};
        // Gaps between movies are included: 100 to 110 and 150 to 170 give 100 to 170, with the
        // end exclusive. The range starts out unset because a default of 0 would win every
        // comparison for the first sector.
        range = range ? SectorRange{std::min(range->first, own.first), std::max(range->end, own.end)} : own;
    }
    return range.value_or(SectorRange{});
}

Result<Bytes> readDiscFileOrFail(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file,
                                 FileLength length)
{
    const DiscFileRecord* record = index.find(directory, file);
    // Blanked records and those that hold a count are found by the index but have no file to read.
    if (!record || !record->holdsFile())
        return failure("the disc lacks file ", file, " of directory ", directory);
    return length == FileLength::Exact ? disc.readFileExact(*record) : disc.readFile(*record);
}

} // namespace corvath
