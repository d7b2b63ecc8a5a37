// The block in which the game keeps messages: the index of the last one (u16), two unused bytes, a u16 offset for
// each message, the width and lines (a byte each) of each message's window, and the texts.
#pragma once

#include "base/Result.h"

namespace corvath {

/// A view of a table's bytes, which it does not own. An index out of range has no text and a window of 0 x 0.
class MessageTable {
public:
    MessageTable() = default;

    ByteSpan data() const { return data_; }
    s32 count() const { return count_; }
    bool contains(s32 index) const { return index >= 0 && index < count_; }

    /// Such a message is empty.
    bool startsPastEnd(s32 index) const;

    /// From the message's first byte to the end of the table; `cutGameText` gives the message alone.
    ByteSpan message(s32 index) const;

    /// In text units.
    u8 windowWidth(s32 index) const { return windowByte(index, 0); }
    u8 windowLines(s32 index) const { return windowByte(index, 1); }

private:
    friend Result<MessageTable> parseMessageTable(ByteSpan bytes);

    size_t offsetOf(s32 index) const;
    u8 windowByte(s32 index, size_t which) const;

    ByteSpan data_;
    s32 count_ = 0;
};

Result<MessageTable> parseMessageTable(ByteSpan bytes);

/// One message to put into a table.
struct MessageEntry {
    /// With its terminator; no bytes at all make a message that starts past the end.
    Bytes text;
    u8 windowWidth = 0;
    u8 windowLines = 0;
};

struct MessageReplacement {
    s32 index = 0;
    MessageEntry entry;
};

/// A UTF-8 text with marks, in a window that just holds it; none when it does not encode or no window does.
std::optional<MessageEntry> makeMessageEntry(std::string_view text);

/// Copies of all the table's messages.
std::vector<MessageEntry> listMessageEntries(const MessageTable& table);

// The builders give none when a table does not parse or outgrows its 16-bit offsets.

/// Gives the index of the first new message. The old messages keep their bytes; a failure changes nothing.
std::optional<u32> appendMessages(Bytes& table, std::span<const MessageEntry> entries);

std::optional<Bytes> buildMessageTable(std::span<const MessageEntry> entries);

/// Of two replacements of one message the first counts. An index that the table lacks is a failure.
std::optional<Bytes> replaceMessages(ByteSpan table, std::span<const MessageReplacement> replacements);

} // namespace corvath
