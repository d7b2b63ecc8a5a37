/*
 * Overlays a patch's records on sectors as they are read. Opening checks the header, finds where
 * the records end and starts a background pass that notes, for each sector touched, the file
 * position of its first record. A sector read waits for that index, finds its entry by binary
 * search and replays records from there until one starts beyond the buffer. Both passes walk the
 * file with the same reader, and the search and the early stop hold only because the index pass
 * refuses records that are out of order.
 */
#include "disc/overlays/MoviePatch.h"

#include "base/ByteReader.h"
#include "disc/files/Iso9660.h"
#include "disc/image/FileSource.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr size_t kHeaderSize = 60;
// The magic with its encoding byte takes 6 bytes and the description 50, so the flags begin at
// byte 56.
constexpr size_t kImageTypeOffset = 56;
constexpr size_t kBlockCheckOffset = 57;
constexpr size_t kUndoOffset = 58;
constexpr size_t kValidationBlockSize = 1024;
constexpr size_t kValidationOffsetInSector = 32;
// Eight bytes of offset and one of length.
constexpr size_t kRecordHeadSize = 9;

constexpr std::string_view kDizBegin = "@BEGIN_FILE_ID.DIZ";
constexpr std::string_view kDizEnd = "@END_FILE_ID.DIZ";

// The index pass walks the whole file, while a sector needs only a few records, hence the two
// sizes. Either must hold the largest record, 9 + 2 * 255 = 519 bytes, or reading it would fail.
constexpr size_t kIndexWindow = 1 << 20;
constexpr size_t kSectorWindow = 16 << 10;

/// Past the last sector that can be numbered.
constexpr u64 kImageLimit = (u64{1} << 32) * kRawSectorSize;

// The offset counts bytes of the raw image, not of the patch file.
struct Record {
    u64 offset = 0;
    ByteSpan data; ///< Valid until the next record is read.
};

/// Reads the records in turn through a read-ahead window.
class RecordReader {
public:
    RecordReader(const ByteSource& file, const MoviePatch::Layout& layout, u64 position, size_t windowSize)
        : file_(file), layout_(layout), windowSize_(windowSize), position_(position), windowStart_(position)
    {
    }

    u64 position() const { return position_; }
    bool atEnd() const { return position_ >= layout_.dataEnd; }

    /// None when the record is cut short or cannot be read.
    std::optional<Record> next()
    {
        // The first peek only learns the length; the second takes the whole record from the same
        // position and may refill the window, so the head's values are copied out before it. Undo
        // data is as long as the data: a length of 10 spans 29 bytes with it and 19 without.
        ByteReader head(peek(kRecordHeadSize));
        const u64 offset = head.read<u64>();
        const size_t length = head.read<u8>();
        const ByteSpan whole = peek(kRecordHeadSize + length * (layout_.hasUndo ? 2 : 1));
        if (head.overran() || whole.empty())
            return std::nullopt;
        // Moves only after a whole record was found, past the undo data too, which is never
        // returned.
        position_ += whole.size();
        return Record{offset, whole.subspan(kRecordHeadSize, length)};
    }

private:
    ByteSpan peek(size_t length)
    {
        // A refill starts at the current position and stops at the end of the records, so that a
        // trailing text block is never taken for one. A failed read empties the window, and the
        // caller then sees a record cut short.
        if (!spanHolds(window_, position_ - windowStart_, length)) {
            windowStart_ = position_;
            window_.resize(std::min<u64>(windowSize_, layout_.dataEnd - position_));
            if (!file_.readAt(position_, window_))
                window_.clear();
        }
        return ByteReader(window_, position_ - windowStart_).bytes(length);
    }

    // Not owned: the file must outlive the reader. The index pass ensures this by holding its
    // shared pointer by value.
    const ByteSource& file_;
    MoviePatch::Layout layout_;
    size_t windowSize_;
    u64 position_;
    u64 windowStart_;
    Bytes window_;
};

Result<std::vector<MoviePatch::IndexEntry>> buildIndex(std::shared_ptr<const ByteSource> file,
                                                       MoviePatch::Layout layout, std::filesystem::path path)
{
    std::vector<MoviePatch::IndexEntry> index;
    RecordReader records(*file, layout, layout.dataStart, kIndexWindow);
    u64 previousEnd = 0;
    while (!records.atEnd()) {
        const u64 position = records.position();
        const std::optional<Record> record = records.next();
        if (!record)
            return failure("a PPF patch cut short: ", path);
        // A record may start exactly where the last one ended, but may not overlap it.
        if (record->offset < previousEnd)
            return failure("a PPF patch's records are out of order: ", path);
        // Subtracting from the limit avoids the overflow that adding to a huge offset would cause.
        // The limit also makes the sector fit 32 bits below.
        if (record->offset > kImageLimit - record->data.size())
            return failure("a PPF patch's record lies outside any disc: ", path);
        // An empty record changes nothing, so it must not put its sector in the index.
        if (record->data.empty())
            continue;
        previousEnd = record->offset + record->data.size();
        // A record can cross sectors: 10 bytes at offset 4700 touch sectors 1 and 2, since sector
        // 2 starts at 4704, and both get this record's position. A sector already listed keeps its
        // earlier record.
        for (u64 sector = record->offset / kRawSectorSize; sector * kRawSectorSize < previousEnd; ++sector) {
            if (index.empty() || index.back().sector < sector)
                index.push_back({static_cast<u32>(sector), position});
        }
    }
    return index;
}

/// The end of the records: the start of the FILE_ID.DIZ block, when the file ends in one. None when it is malformed.
std::optional<u64> findDataEnd(const ByteSource& file, u64 dataStart)
{
    std::array<u8, kDizEnd.size() + sizeof(u16)> tail;
    // Cannot wrap, as the caller has already read everything before the records.
    const u64 available = file.size() - dataStart;
    if (available < tail.size() || !file.readAt(file.size() - tail.size(), tail) || !asText(tail).starts_with(kDizEnd))
        return file.size();

    std::array<u8, kDizBegin.size()> head;
    // The length of the text stands after the end marker: 100 bytes of text make a block of 18 +
    // 100 + 18 = 136. An end marker without a begin marker at that distance is an error, not the
    // end of the records.
    const u64 blockSize = head.size() + loadAt<u16>(tail, kDizEnd.size()) + tail.size();
    if (blockSize > available || !file.readAt(file.size() - blockSize, head) || asText(head) != kDizBegin)
        return std::nullopt;
    return file.size() - blockSize;
}

} // namespace

MoviePatch::MoviePatch(std::shared_ptr<const ByteSource> file, Layout layout, Bytes validationBlock,
                       SectorIndex sectorIndex)
    : file_(std::move(file)), layout_(layout), validationBlock_(std::move(validationBlock)),
      sectorIndex_(std::move(sectorIndex))
{
}

Outcome MoviePatch::checkRecords() const
{
    CORVATH_CHECK(sectorIndex_.get());
    return {};
}

bool MoviePatch::readSector(u32 sector, std::span<u8> buffer) const
{
    // Blocks until the background pass is done. If that pass failed, no sector can be read through
    // the patch.
    const auto& index = sectorIndex_.get();
    if (index.failed())
        return false;
    const auto entry = std::ranges::lower_bound(*index, sector, {}, &IndexEntry::sector);
    // An unlisted sector is not patched: the buffer stays as it is, and that is a success.
    if (entry == index->end() || entry->sector != sector)
        return true;

    const u64 start = u64{sector} * kRawSectorSize;
    const u64 end = start + buffer.size();
    for (RecordReader records(*file_, layout_, entry->position, kSectorWindow); !records.atEnd();) {
        const std::optional<Record> record = records.next();
        if (!record)
            return false;
        if (record->data.empty())
            continue;
        // Records are in order, so nothing after this one can reach the buffer.
        if (record->offset >= end)
            break;
        const u64 from = std::max(record->offset, start);
        const u64 to = std::min(record->offset + record->data.size(), end);
        // The first record may begin in the sector before: for sector 1, at 2352, a record of 100
        // bytes at 2300 gives its bytes from 52 on, 48 of them, to the buffer's front.
        if (from < to)
            std::ranges::copy(record->data.subspan(from - record->offset, to - from), &buffer[from - start]);
    }
    return true;
}

bool MoviePatch::matchesImage(const DiscImage& disc) const
{
    // A patch without a block makes no claim about its disc and so matches any.
    if (validationBlock_.empty())
        return true;
    const Result<Bytes> sector = disc.readRawSector(kVolumeDescriptorSector);
    return disc.hasRawSectors() && sector.ok() &&
           std::ranges::equal(ByteSpan(*sector).subspan(kValidationOffsetInSector, kValidationBlockSize),
                              validationBlock_);
}

Result<std::shared_ptr<const MoviePatch>> openMoviePatch(const std::filesystem::path& path)
{
    // The index is built through a file of its own, so that it never holds up a read.
    const auto opened = openFileSource(path);
    const auto forIndex = openFileSource(path);
    if (opened.failed() || forIndex.failed())
        return failure("cannot open a movie patch: ", path);
    const ByteSource& file = **opened;

    std::array<u8, kHeaderSize> header;
    if (!file.readAt(0, header) || !asText(header).starts_with(kPpfMagic))
        return failure("not a PPF 3.0 patch: ", path);
    if (header[kImageTypeOffset] != 0)
        return failure("a PPF patch of another kind of image than a plain one: ", path);
    // Without the block the read below asks for nothing and the records start at byte 60, with it
    // at 1084.
    Bytes validationBlock(header[kBlockCheckOffset] ? kValidationBlockSize : 0);
    if (!file.readAt(kHeaderSize, validationBlock))
        return failure("a PPF patch cut short: ", path);

    const u64 dataStart = kHeaderSize + validationBlock.size();
    const std::optional<u64> dataEnd = findDataEnd(file, dataStart);
    if (!dataEnd)
        return failure("a PPF patch's FILE_ID.DIZ is malformed: ", path);

    const MoviePatch::Layout layout{dataStart, *dataEnd, header[kUndoOffset] != 0};
    // The task gets its own copies of the layout and path. A future from std::async waits in its
    // last holder's destructor, so dropping a patch early blocks until indexing ends.
    return std::make_shared<const MoviePatch>(*opened, layout, std::move(validationBlock),
                                              std::async(std::launch::async, buildIndex, *forIndex, layout, path));
}

} // namespace corvath
