/*
 * Answers reads of disc files with a mod's bytes. Entries arrive by record number, and
 * makeModFiles turns each into the sector where the record starts, so that lookups by record and
 * by sector meet in one map. A found entry's bytes are copied from memory or read from its file on
 * each call, receive their scripts if the mod has a file for them, and are then padded to whole
 * sectors.
 */
#include "disc/overlays/ModFiles.h"

#include "base/Arithmetic.h"
#include "base/ByteReader.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/CdSector.h"
#include "disc/image/FileSource.h"

#include <algorithm>

namespace corvath {

namespace {

/// Where a map's header gives the start and the end of its scripts.
constexpr size_t kMapScriptsPlaceOffset = 324;

// The two header words are offsets from the map's start. The scripts are brought to exactly the
// length between them, so that later sections stay where they are: start 4096 and end 6144 leave
// 2048 bytes.
Outcome placeScripts(Bytes& map, const ModEntry& entry)
{
    CORVATH_TRY(scripts, readModFile(entry.scriptsFile));
    ByteReader header(map, kMapScriptsPlaceOffset);
    const u32 start = header.read<u32>();
    const u32 end = header.read<u32>();
    if (header.overran())
        return failure("a mod's map is too short for its sections: ", entry.file);
    // Checked before the subtraction below, which would wrap if the end came first.
    if (end < start || end > map.size())
        return failure("a mod's map has no place for its scripts: ", entry.file);
    scripts.resize(end - start);
    std::ranges::copy(scripts, map.begin() + start);
    return {};
}

} // namespace

Result<std::optional<FileReplacement>> ModFiles::readFile(const DiscFileRecord& record) const
{
    if (!record.holdsFile())
        return std::nullopt;
    return readFileAtSector(record.firstSector);
}

Result<std::optional<FileReplacement>> ModFiles::readFileAtSector(u32 sector) const
{
    const auto found = entries.find(sector);
    if (found == entries.end())
        return std::nullopt;
    const ModEntry& entry = found->second;
    // Bytes held in memory are copied because the steps below change them, and the entry must
    // serve later reads.
    CORVATH_TRY(bytes, entry.bytes ? Result<Bytes>(*entry.bytes) : readModFile(entry.file, entry.offset, entry.length));
    if (!entry.scriptsFile.empty())
        CORVATH_CHECK(placeScripts(bytes, entry));

    const size_t exactLength = bytes.size();
    // The exact length is kept because padding hides it: 5000 bytes become 6144, three sectors of
    // 2048.
    bytes.resize(roundUp(exactLength, kSectorDataSize));
    return FileReplacement{std::move(bytes), exactLength};
}

std::shared_ptr<const ModFiles> makeModFiles(const DiscFileIndex& index, int discNumber, std::vector<ModEntry> entries,
                                             ModOptions options)
{
    auto files = std::make_shared<ModFiles>();
    files->options = options;
    for (ModEntry& entry : entries) {
        // On disc 2, record 22 means index record 17, and record 3 gives -2, which the range check
        // leaves out.
        const s64 at = s64{entry.recordNumber} - (discNumber == 2 ? kDisc2RecordShift : 0);
        if (at >= 0 && at < std::ssize(index.records) && index.records[at].holdsFile())
            files->entries[index.records[at].firstSector] = std::move(entry);
    }
    return files;
}

Result<Bytes> readModFile(const std::filesystem::path& path, u64 offset, u64 length)
{
    CORVATH_TRY(file, openFileSource(path));
    if (length == 0)
        length = file->size() - std::min(offset, file->size());
    // A length still 0 here means an empty file or an offset at or past its end. The limit is
    // tested before the buffer is allocated.
    if (length == 0 || length > kMaxReplacementSize || !file->holds(offset, length))
        return failure("a mod's file has an invalid size: ", path);
    Bytes bytes(length);
    if (!file->readAt(offset, bytes))
        return failure("cannot read a mod's file: ", path);
    return bytes;
}

} // namespace corvath
