/*
 * Reads and builds tables made of a four-byte header with the last index, a u16 offset per
 * message, two window bytes per message, and then the texts. Parsing yields a view into the
 * caller's bytes, which must outlive it. All building runs through `appendMessages`: a new table
 * is an empty one appended to, and a replacement unpacks the table, changes entries and builds it
 * again.
 */
#include "text/tables/MessageTable.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"

#include <algorithm>
#include <ranges>

namespace corvath {
namespace {

constexpr size_t kHeaderSize = 4;
constexpr size_t kOffsetSize = 2;
constexpr size_t kWindowSize = 2;
constexpr size_t kMaxMessages = 0xFFFF;
constexpr size_t kMaxOffset = 0xFFFF;
// The last index 0xFFFF plus one wraps to a count of 0.
constexpr u8 kEmptyTable[] = {0xFF, 0xFF, 0, 0};

// With 3 messages the windows start at 4 + 2 * 3 = 10, and the texts at 10 + 2 * 3 = 16.
constexpr size_t windowsOffset(size_t count)
{
    return kHeaderSize + kOffsetSize * count;
}

constexpr size_t textsOffset(size_t count)
{
    return windowsOffset(count) + kWindowSize * count;
}

/// Where the old and the new messages start once the entries are appended. Empty ones get the table's new size.
std::vector<size_t> offsetsAfterAppending(const MessageTable& old, std::span<const MessageEntry> entries)
{
    // Each new message puts four more bytes in front of the texts, which moves every old text back
    // by that much.
    const size_t shift = (kOffsetSize + kWindowSize) * entries.size();
    size_t next = old.data().size() + shift;
    size_t newSize = next;
    for (const MessageEntry& entry : entries)
        newSize += entry.text.size();

    std::vector<size_t> offsets;
    // An old message runs to the table's end, so its size is its distance from there. Two entries
    // added to 100 bytes make `next` 108, and a text at 40 has 60 bytes left: it moves to 108 - 60
    // = 48. Messages past the end go to the new end, or they might point into the texts added.
    for (s32 index = 0; index < old.count(); ++index)
        offsets.push_back(old.startsPastEnd(index) ? newSize : next - old.message(index).size());
    for (const MessageEntry& entry : entries) {
        // At `next`, an empty message would read as the text that follows it.
        offsets.push_back(entry.text.empty() ? newSize : next);
        next += entry.text.size();
    }
    return offsets;
}

} // namespace

Result<MessageTable> parseMessageTable(ByteSpan bytes)
{
    if (bytes.size() < kHeaderSize)
        return failure("a message table is too short");
    MessageTable table;
    // The cast does the wrapping: 0xFFFF + 1 is 65536, which becomes 0 in a u16.
    table.data_ = bytes;
    // An empty table has the last index 0xFFFF.
    table.count_ = static_cast<u16>(loadAt<u16>(bytes, 0) + 1);
    // Makes sure that every offset and window byte lies inside the table. Where the offsets lead
    // is not checked here; `startsPastEnd` covers that when a message is read.
    if (bytes.size() < textsOffset(table.count_))
        return failure("a message table's offsets run past it");
    return table;
}

size_t MessageTable::offsetOf(s32 index) const
{
    return loadAt<u16>(data_, kHeaderSize + kOffsetSize * index);
}

u8 MessageTable::windowByte(s32 index, size_t which) const
{
    return contains(index) ? loadAt<u8>(data_, windowsOffset(count_) + kWindowSize * index + which) : 0;
}

bool MessageTable::startsPastEnd(s32 index) const
{
    return contains(index) && offsetOf(index) >= data_.size();
}

ByteSpan MessageTable::message(s32 index) const
{
    return contains(index) && !startsPastEnd(index) ? data_.subspan(offsetOf(index)) : ByteSpan();
}

std::optional<MessageEntry> makeMessageEntry(std::string_view text)
{
    std::optional<Bytes> encoded = encodeGameText(text);
    if (!encoded)
        return std::nullopt;
    const TextSize size = measureGameText(*encoded);
    // The window is stored as two bytes, so a text wider or taller than 255 makes no entry.
    if (!std::in_range<u8>(size.width) || !std::in_range<u8>(size.lines))
        return std::nullopt;
    return MessageEntry{std::move(*encoded), static_cast<u8>(size.width), static_cast<u8>(size.lines)};
}

std::vector<MessageEntry> listMessageEntries(const MessageTable& table)
{
    std::vector<MessageEntry> entries;
    for (s32 index = 0; index < table.count(); ++index) {
        // `message` runs on to the table's end, so each text is cut to its own length and copied.
        // Texts that share bytes in the table become separate, and a rebuilt table can grow from
        // that alone.
        const ByteSpan text = cutGameText(table.message(index));
        entries.push_back({Bytes(text.begin(), text.end()), table.windowWidth(index), table.windowLines(index)});
    }
    return entries;
}

std::optional<u32> appendMessages(Bytes& table, std::span<const MessageEntry> entries)
{
    const Result<MessageTable> old = parseMessageTable(table);
    if (old.failed())
        return std::nullopt;
    const u32 oldCount = old->count();
    if (entries.empty())
        return oldCount;
    const std::vector<size_t> offsets = offsetsAfterAppending(*old, entries);
    // At most 0xFFFF messages, as one more would need the last index 0xFFFF, which means an empty
    // table. The offsets are never empty here, which `max` requires, because the case of no
    // entries has returned already.
    if (offsets.size() > kMaxMessages || std::ranges::max(offsets) > kMaxOffset)
        return std::nullopt;

    ByteWriter out;
    out.write<u16>(offsets.size() - 1);
    out.padTo(kHeaderSize);
    for (const size_t offset : offsets)
        out.write<u16>(offset);
    // Old windows precede new ones, and old texts new ones, in the same order as the offsets;
    // otherwise a message would get another's window or text.
    out.bytes(old->data().subspan(windowsOffset(oldCount), kWindowSize * oldCount));
    for (const MessageEntry& entry : entries) {
        out.write<u8>(entry.windowWidth);
        out.write<u8>(entry.windowLines);
    }
    out.bytes(old->data().subspan(textsOffset(oldCount)));
    for (const MessageEntry& entry : entries)
        out.bytes(entry.text);
    // Assigned last, because `old` still looks into these bytes. It also means that a failure
    // leaves the table as it was.
    table = out.take();
    return oldCount;
}

std::optional<Bytes> buildMessageTable(std::span<const MessageEntry> entries)
{
    Bytes table(std::begin(kEmptyTable), std::end(kEmptyTable));
    if (!appendMessages(table, entries))
        return std::nullopt;
    return table;
}

std::optional<Bytes> replaceMessages(ByteSpan table, std::span<const MessageReplacement> replacements)
{
    const Result<MessageTable> old = parseMessageTable(table);
    if (old.failed())
        return std::nullopt;
    std::vector<MessageEntry> entries = listMessageEntries(*old);
    // Runs backwards, so when an index is given twice the first replacement is written last and
    // wins. One index outside the table fails the whole call.
    for (auto last = replacements.rbegin(); last != replacements.rend(); ++last) {
        if (!old->contains(last->index))
            return std::nullopt;
        entries[last->index] = last->entry;
    }
    return buildMessageTable(entries);
}

} // namespace corvath
