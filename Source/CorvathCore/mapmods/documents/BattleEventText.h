// A battle event's text: a document that changes the messages of one battle event's table, by beginning the disc's
// messages at a later page, telling a text before them or giving them anew; or the whole table, written for one
// disc table by its digest. The battle's scripts name messages by their index, so a text never adds or removes any.
#pragma once

#include "base/Result.h"
#include "base/Sha1.h"
#include "text/tables/MessageTable.h"

namespace corvath {

struct MessageBeginning {
    u32 message = 0;
    u32 page = 1; ///< Counted from 1.
    /// Game text told before the disc's pages, with its terminator; empty when the line has no "after".
    Bytes told;
};

struct AnewMessage {
    u32 message = 0;
    Bytes text; ///< Game text with its terminator.
    u8 width = 0;
    u8 lines = 0;
};

struct BattleEventText {
    s32 event = 0; ///< 0 to 255
    std::vector<MessageBeginning> beginnings;
    std::vector<AnewMessage> anewMessages;
    bool whole = false;
    std::optional<Sha1Digest> disc;          ///< The disc table it was written for, as `hashMessageTable` gives it.
    std::vector<MessageEntry> wholeMessages; ///< Message k at index k.
};

/// The document's bytes as UTF-8, a byte-order mark already dropped.
Result<BattleEventText> parseBattleEventText(std::string_view text);

/// A text of changes laid on the table; `ownDigest` is the disc's own table's, before any text changed it. None
/// when the text does not go on.
std::optional<Bytes> applyBattleEventText(const BattleEventText& text, ByteSpan table,
                                          const std::optional<Sha1Digest>& ownDigest);

/// The whole table's messages as a table of their own, when the text is whole and written for this table.
std::optional<Bytes> applyWholeBattleEventText(const BattleEventText& text, ByteSpan table);

/// The text of changes that does to the table what the whole text does; empty when it changes nothing.
Result<std::string> shareBattleEventText(const BattleEventText& text, ByteSpan table);

} // namespace corvath
