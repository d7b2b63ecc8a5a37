// One message table as the text export gathers it and the dump writes it: its messages copied out of the disc's
// bytes, with the id under which the text overrides address them.
#pragma once

#include "base/Result.h"

namespace corvath {

struct TextCategoryMessage {
    /// Up to and including the terminator.
    Bytes bytes;
    s32 windowWidth = 0;
    s32 windowLines = 0;
};

class MessageTable;

struct TextCategory {
    TextCategory() = default;
    /// Copies every message of the table.
    TextCategory(std::string key, std::string title, const MessageTable& table, bool isFieldMap);

    /// The overrides' table key, such as "field/12"; the prefix of every message id.
    std::string key;
    /// What the table holds, in English; may be empty.
    std::string title;
    std::vector<TextCategoryMessage> messages;
    /// The number of the first message in its ids: 0, or 1 for the chapters.
    s32 firstNumber = 0;
    /// The field maps' ids carry their windows' sizes.
    bool isFieldMap = false;
};

/// Parses the table and appends it; a table that does not parse fails with the key and the parser's sentence.
Outcome addTextCategory(std::vector<TextCategory>& categories, std::string key, std::string title, ByteSpan table,
                        bool isFieldMap = false);

} // namespace corvath
