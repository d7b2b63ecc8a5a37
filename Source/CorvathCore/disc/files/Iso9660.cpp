/*
 * Indexes the disc's ISO 9660 tree and reads files from it by name or by entry. readIso9660Index
 * checks the volume descriptor and has walkTree list every file and directory in the disc's
 * isoFiles, which the name lookups then search. All file reads end in readRange, which applies
 * replacements and limits. Directory reads go straight to the sectors instead.
 */
#include "disc/files/Iso9660.h"

#include "base/Arithmetic.h"
#include "base/ByteReader.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr std::string_view kPrimaryDescriptorMark = "\1CD001";
constexpr size_t kRootRecordOffset = 156;

// The extent and the size are stored in both byte orders, with the little-endian half first, and
// these offsets point at that half.
constexpr size_t kRecordExtentOffset = 2;
constexpr size_t kRecordSizeOffset = 10;
constexpr size_t kRecordFlagsOffset = 25;
constexpr size_t kRecordNameLengthOffset = 32;
constexpr size_t kRecordNameOffset = 33;
constexpr u8 kDirectoryFlag = 0x02;

constexpr size_t kXaAttributesOffset = 4;
constexpr u16 kXaForm2 = 1 << 12;
constexpr u16 kXaInterleaved = 1 << 13;

constexpr size_t kMaxDirectories = 4096;

/// Of directories read and paths kept. A damaged tree could ask for gigabytes within the limit on directories.
constexpr u64 kMaxTreeBytes = 32 << 20;

u16 xaAttributesOf(ByteSpan record, size_t nameLength)
{
    // The name is padded to an even offset before the XA data. A name of 12 bytes ends at 45, so
    // the data starts at 46, the attributes at 50 and the "XA" mark at 52.
    ByteReader in(record, roundUp(kRecordNameOffset + nameLength, 2) + kXaAttributesOffset);
    const auto attributes = static_cast<u16>(in.readBigEndian(2));
    return asText(in.bytes(2)) == "XA" ? attributes : 0;
}

IsoFileEntry extentOf(ByteSpan record)
{
    return {.firstSector = loadAt<u32>(record, kRecordExtentOffset),
            .size = loadAt<u32>(record, kRecordSizeOffset),
            .isDirectory = (loadAt<u8>(record, kRecordFlagsOffset) & kDirectoryFlag) != 0};
}

/// None for a malformed record, and for the two that stand for the directory itself and its parent.
std::optional<IsoFileEntry> parseRecord(ByteSpan record, const std::string& folder)
{
    ByteReader in(record, kRecordNameLengthOffset);
    const std::string_view name = asText(in.bytes(in.read<u8>()));
    // Passing this check means that the record has at least 33 bytes, enough for the fixed fields
    // that extentOf loads. Following the entries for self and parent would send the walk in
    // circles.
    if (in.overran() || (name.size() == 1 && (name[0] == '\0' || name[0] == '\1')))
        return std::nullopt;
    IsoFileEntry entry = extentOf(record);
    entry.path = concat(folder, folder.empty() ? "" : "/", name.substr(0, name.find(';')));
    entry.xaAttributes = xaAttributesOf(record, name.size());
    return entry;
}

std::vector<ByteSpan> splitRecords(ByteSpan directory)
{
    std::vector<ByteSpan> records;
    size_t offset = 0;
    while (offset < directory.size() && spanHolds(directory, offset, directory[offset])) {
        const u8 length = directory[offset];
        if (length > 0)
            records.push_back(directory.subspan(offset, length));
        // Records do not cross sectors, so a zero length means that the rest of this one is
        // padding. From offset 2000 the next record is looked for at 2048. The + 1 makes a zero at
        // 2048 itself lead to 4096 instead of looping forever.
        offset = length > 0 ? offset + length : roundUp(offset + 1, kSectorDataSize);
    }
    return records;
}

Result<std::vector<IsoFileEntry>> walkTree(const DiscImage& disc, const IsoFileEntry& root)
{
    const Failure tooDeep = failure("directory tree is too deep or cyclic");
    std::vector<IsoFileEntry> files;
    std::vector<IsoFileEntry> waiting{root};
    u64 treeBytes = 0;
    for (size_t count = 0; !waiting.empty(); ++count) {
        const IsoFileEntry directory = std::move(waiting.back());
        waiting.pop_back();
        // Sizes are added before the directory is read, so a huge claimed size fails without being
        // loaded. The count stops cycles, which would otherwise never empty the list.
        if (count == kMaxDirectories || (treeBytes += directory.size) > kMaxTreeBytes)
            return tooDeep;
        CORVATH_TRY(bytes, disc.readSectors(directory.firstSector, directory.size)
                               .withContext("cannot read directory " + directory.path));
        for (const ByteSpan record : splitRecords(bytes)) {
            std::optional<IsoFileEntry> entry = parseRecord(record, directory.path);
            if (!entry)
                continue;
            // Paths count as well because each level repeats its parent's path, and in a cycle
            // they keep growing.
            if ((treeBytes += entry->path.size()) > kMaxTreeBytes)
                return tooDeep;
            // This has to copy, as the entry itself is moved into the list of files just below.
            if (entry->isDirectory)
                waiting.push_back(*entry);
            files.push_back(std::move(*entry));
        }
    }
    return files;
}

/// Without a length, up to the end of the file or of its replacement.
Result<Bytes> readRange(const DiscImage& disc, const IsoFileEntry& entry, size_t offset, std::optional<size_t> wanted)
{
    // Form 2 and interleaved sectors do not carry plain runs of kSectorDataSize bytes, so the
    // offset arithmetic below would not hold for them.
    if (entry.isDirectory || (entry.xaAttributes & (kXaForm2 | kXaInterleaved)))
        return failure(entry.path, " is not a Form 1 data file");
    CORVATH_TRY(replacement, disc.modFileAtSector(entry.firstSector));
    // A replacement's bytes are padded to whole sectors, so its exact length sets the limit, which
    // may differ from the size on the disc.
    const size_t size = replacement ? replacement->exactLength : entry.size;
    const size_t length = wanted.value_or(size - offset);
    // The offset is tested first because size - offset wraps when it is larger. Written this way,
    // a huge length cannot overflow as offset + length could.
    if (offset > size || length > size - offset)
        return failure("range outside ", entry.path);
    if (replacement)
        return Bytes(replacement->bytes.begin() + offset, replacement->bytes.begin() + offset + length);

    // Offset 5000 lies in the file's third sector, 904 bytes in, so 904 extra bytes are read and
    // then cut off the front.
    const size_t lead = offset % kSectorDataSize;
    CORVATH_TRY(bytes, disc.readSectors(entry.firstSector + offset / kSectorDataSize, lead + length));
    bytes.erase(bytes.begin(), bytes.begin() + lead);
    return std::move(bytes);
}

} // namespace

Result<DiscImage> readIso9660Index(DiscImage disc)
{
    const Result<Bytes> descriptor = disc.sectorData(kVolumeDescriptorSector);
    if (descriptor.failed() || !asText(*descriptor).starts_with(kPrimaryDescriptorMark))
        return failure("no ISO 9660 primary volume descriptor");
    // The descriptor embeds a record for the root. Its path stays empty, so top-level names get no
    // leading separator.
    CORVATH_ASSIGN(disc.isoFiles, walkTree(disc, extentOf(ByteSpan(*descriptor).subspan(kRootRecordOffset))));
    return disc;
}

std::string normaliseIsoName(std::string_view name)
{
    std::string normal = toUpperAscii(name.substr(0, name.find(';')));
    // Separators are unified before the leading ones are dropped, so "\system.cnf;1" becomes
    // "SYSTEM.CNF".
    std::ranges::replace(normal, '\\', '/');
    return normal.erase(0, normal.find_first_not_of('/'));
}

const IsoFileEntry* findIsoFile(const DiscImage& disc, std::string_view name)
{
    const std::string wanted = normaliseIsoName(name);
    for (const IsoFileEntry& entry : disc.isoFiles) {
        // The first match in walk order wins. The pointer leads into disc.isoFiles and lasts only
        // as long as that list is left alone.
        if (normaliseIsoName(entry.path) == wanted)
            return &entry;
    }
    return nullptr;
}

Result<Bytes> readForm1File(const DiscImage& disc, const IsoFileEntry& entry, size_t offset, size_t length)
{
    return readRange(disc, entry, offset, length);
}

Result<Bytes> readIsoFile(const DiscImage& disc, const IsoFileEntry& entry)
{
    return readRange(disc, entry, 0, std::nullopt);
}

Result<Bytes> readDiscFileByName(const DiscImage& disc, std::string_view name)
{
    const IsoFileEntry* entry = findIsoFile(disc, name);
    if (!entry)
        return failure(name, " is not on the disc");
    return readIsoFile(disc, *entry);
}

} // namespace corvath
