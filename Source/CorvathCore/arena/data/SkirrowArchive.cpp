/*
 * Takes the message table and the gear table out of the unpacked arena archive. The word at byte 0
 * counts the entries, the word at 4 is where the messages start, and the word at 8 is both their
 * end and the gear table's start. The gear rows are copied out and need the archive no longer,
 * while the message table is a view, so SkirrowMessages carries the bytes along with it. Parsing
 * accepts a row without hit points; checkSkirrowFighter is the separate test for that.
 */
#include "arena/data/SkirrowArchive.h"

#include "base/ByteReader.h"

#include <cstring>

namespace corvath {

namespace {

// The count and two offsets of four bytes each, so the reads at 0, 4 and 8 stay inside.
constexpr size_t kArchiveLeast = 12;
constexpr size_t kGearTableBytes = kSkirrowGearCount * kSkirrowGearRowBytes;
/// The bytes 25 and 26 of a row are not kept.
constexpr size_t kFirstGap = 25;
constexpr size_t kAfterGap = 27;

bool holdsTwoEntries(ByteSpan archive)
{
    return archive.size() >= kArchiveLeast && loadAt<u32>(archive, 0) >= 2;
}

} // namespace

Result<SkirrowGearTable> parseSkirrowGearTable(ByteSpan archive)
{
    if (!holdsTwoEntries(archive))
        return failure("Skirrow's archive has no gear table");
    const u32 offset = loadAt<u32>(archive, 8);
    if (!spanHolds(archive, offset, kGearTableBytes))
        return failure("Skirrow's gear table runs past its archive");
    SkirrowGearTable table{};
    for (size_t g = 0; g < table.size(); ++g) {
        const u8* row = archive.data() + offset + kSkirrowGearRowBytes * g;
        auto* kept = reinterpret_cast<u8*>(&table[g]);
        // Bytes 0 to 24 keep their places and bytes 27 to 31 move down to 25 to 29, so guardLimit,
        // at 29 in the kept row, comes from byte 31.
        std::memcpy(kept, row, kFirstGap);
        std::memcpy(kept + kFirstGap, row + kAfterGap, kSkirrowGearRowBytes - kAfterGap);
    }
    return table;
}

Result<SkirrowGearTable> readSkirrowGearTable(const DiscImage& disc, const DiscFileIndex& index)
{
    CORVATH_TRY(archive, readSkirrowFile(disc, index, kSkirrowDirectory, kSkirrowArchiveFile));
    return parseSkirrowGearTable(archive);
}

Outcome checkSkirrowFighter(const SkirrowGearTable& table, s32 gear)
{
    if (gear < 0 || gear >= kSkirrowGearCount)
        return failure("the arena has no gear ", gear);
    return checkSkirrowFighter(table[static_cast<size_t>(gear)], gear);
}

Outcome checkSkirrowFighter(const SkirrowGearTableEntry& entry, s32 gear)
{
    if (entry.hitPoints == 0)
        return failure("Skirrow's gear table gives gear ", gear, " no hit points, by which a bout divides");
    return {};
}

SkirrowMessages::SkirrowMessages(SkirrowMessages&& other) noexcept
{
    *this = std::move(other);
}

/// The view points into the bytes, which a move of a vector keeps where they are.
SkirrowMessages& SkirrowMessages::operator=(SkirrowMessages&& other) noexcept
{
    archive = std::move(other.archive);
    overridden = std::move(other.overridden);
    overrides = std::move(other.overrides);
    table = other.table;
    // The bytes have left `other`, so its view is emptied instead of still pointing into them.
    other.table = {};
    return *this;
}

Result<SkirrowMessages> readSkirrowMessages(const DiscImage& disc, const DiscFileIndex& index)
{
    SkirrowMessages messages;
    CORVATH_ASSIGN(messages.archive, readSkirrowFile(disc, index, kSkirrowDirectory, kSkirrowArchiveFile));
    const ByteSpan archive = messages.archive;
    if (!holdsTwoEntries(archive))
        return failure("Skirrow's archive has no message table");
    const u32 start = loadAt<u32>(archive, 4);
    const u32 end = loadAt<u32>(archive, 8);
    // With end < start refused, the unsigned subtraction below cannot wrap.
    if (end < start || start > archive.size() || end > archive.size())
        return failure("Skirrow's message table runs past its archive");
    const ByteSpan bytes = archive.subspan(start, end - start);
    CORVATH_ASSIGN(messages.table, parseMessageTable(bytes));
    if (auto applied = overrideMessageTable(disc, kSkirrowMessagesKey, bytes, OverrideMode::Fixed)) {
        messages.overridden = std::move(applied->bytes);
        messages.overrides = std::move(applied->overridden);
        // The replaced messages lie in other bytes, so the table is parsed again over those.
        // Without an override the first parse stands.
        CORVATH_ASSIGN(messages.table, parseMessageTable(messages.overridden));
    }
    return messages;
}

} // namespace corvath
