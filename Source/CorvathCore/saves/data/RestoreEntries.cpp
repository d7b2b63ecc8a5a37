/*
 * Encodes the difference between two saves as patches and lays such patches back over a save. Both
 * directions stop at kSaveExtensionAt, so an entry cannot change the extension block or the
 * checksum. The writer hands back loose bytes and a count, which its caller must store; the reader
 * takes both from the save itself.
 */
#include "saves/data/RestoreEntries.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "saves/data/SaveLayout.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr size_t kEntryHead = 3;
constexpr size_t kLongestEntry = 255;
/// Differences with fewer equal bytes between them share one entry.
constexpr size_t kEqualBytesThatSplit = 3;

} // namespace

std::optional<Bytes> restoreEntriesBetween(const SaveData& exact, const SaveData& resumable, u8& count)
{
    const auto differs = [&](size_t index) { return exact.bytes[index] != resumable.bytes[index]; };
    ByteWriter entries;
    size_t entryCount = 0;
    for (size_t index = 0; index < kSaveExtensionAt; ++index) {
        if (!differs(index))
            continue;
        const size_t start = index;
        size_t end = start;
        // Differences at 10, 13 and 17 give two entries: 10 to 13, length 4, across two equal
        // bytes, and 17 after three. A second entry's head costs as much as three equal bytes.
        for (size_t next = start + 1; next < kSaveExtensionAt && next - start < kLongestEntry; ++next) {
            if (differs(next))
                end = next;
            else if (next - end >= kEqualBytesThatSplit)
                break;
        }
        entries.write<u16>(static_cast<u16>(start));
        entries.write<u8>(static_cast<u8>(end - start + 1));
        entries.bytes(std::span(exact.bytes).subspan(start, end - start + 1));
        ++entryCount;
        index = end;
    }
    if (entryCount > 255 || entries.size() > kRestoreEntriesEnd - kRestoreEntriesAt)
        return std::nullopt;
    count = static_cast<u8>(entryCount);
    return entries.take();
}

SaveData applyRestoreEntries(const SaveData& save)
{
    SaveData patched = save;
    ByteReader entries(std::span(save.bytes).first(kRestoreEntriesEnd), kRestoreEntriesAt);
    for (u32 entry = 0; entry < saveImageOf(save).extension.restoreCount; ++entry) {
        if (entries.position() + kEntryHead > kRestoreEntriesEnd)
            return save;
        const u16 offset = entries.read<u16>();
        const u8 length = entries.read<u8>();
        const ByteSpan bytes = entries.bytes(length);
        // Returning `save` also drops the entries already laid over the copy, so the patch is
        // whole or absent.
        if (offset + length > kSaveExtensionAt || entries.overran())
            return save;
        std::ranges::copy(bytes, patched.bytes.begin() + offset);
    }
    return patched;
}

} // namespace corvath
