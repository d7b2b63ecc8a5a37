/*
 * Lays the file records of a disc into an executable's memory image, then the table that says at
 * which record each directory starts. The movies and the executable have fixed places. The other
 * directories follow in order of their number, with equally long runs of spare records between
 * them.
 */
#include "Formats/FileIndexWriter.h"

#include "base/ByteWriter.h"
#include "disc/files/GameDirectories.h"
#include "disc/overlays/ModFiles.h"

namespace sample {

namespace {

constexpr size_t recordAt(u32 address)
{
    return (address - kFileRecordsAddress) / kFileRecordSize;
}

// The last whole record before the movie table. The end mark can land here, so the directories may
// use only the records before it.
constexpr size_t kEndOfFreeRecords = recordAt(kMovieTableAddress) - 1;

void placeRecords(MemoryImage& text, size_t first, std::span<const DiscFileRecord> records)
{
    ByteWriter out;
    for (const DiscFileRecord& record : records) {
        // A record takes seven bytes, three of them for the sector: 0x12345 is stored as 0x2345
        // and then 0x01.
        out.write<u16>(record.firstSector);
        out.write<u8>(record.firstSector >> 16);
        out.write<s32>(record.size);
    }
    text.place("the file index", kFileRecordsAddress + first * kFileRecordSize, out.data());
}

size_t spareRecordsPerDirectory(const DirectoryRecords& directories)
{
    size_t end = kFirstFreeRecord;
    for (const auto& [directory, records] : directories)
        end += records.size();
    if (end > kEndOfFreeRecords)
        refuse("the file numbers need ", end, " records, and the index has room for ", kEndOfFreeRecords);
    // With 100 records left and 7 directories, each gets 14 spare ones, and the last 2 stay unused
    // behind the end mark.
    return directories.empty() ? 0 : (kEndOfFreeRecords - end) / directories.size();
}

} // namespace

void placeFileIndex(MemoryImage& text, DirectoryRecords directories, DiscFileRecord executable, int discNumber)
{
    std::array<u16, kDirectoryCount> starts{};
    const size_t executableRecord = kExecutableRecord - (discNumber == 2 ? kDisc2RecordShift : 0);
    placeRecords(text, executableRecord, {&executable, 1});

    if (const auto movies = directories.extract(kMovieDirectory)) {
        if (movies.mapped().size() > executableRecord)
            refuse("the movies of disc ", discNumber, " are numbered below ", executableRecord - 1);
        starts[kMovieDirectory] = 1;
        placeRecords(text, 0, movies.mapped());
    }

    const size_t spare = spareRecordsPerDirectory(directories);
    size_t next = kFirstFreeRecord;
    for (const auto& [directory, records] : directories) {
        // Starts count records from 1, so 0 is left for a directory that the map does not have.
        starts[directory] = next + 1;
        placeRecords(text, next, records);
        next += records.size() + spare;
    }
    const DiscFileRecord endMark{kEndOfRecordsSector, 0};
    placeRecords(text, next, {&endMark, 1});
    text.place("the directory table", kDirectoryTableAddress, starts);
}

} // namespace sample
