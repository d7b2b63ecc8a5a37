// The player's replacements for the game's messages, already encoded, by table key ("menu", "field/12") and number.
// They never change once they are built, and any thread may use them.
#pragma once

#include "text/WarningListener.h"
#include "text/codec/GlyphCode.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace corvath {

class GameTextCodec;

struct OverrideEntry {
    Bytes bytes;
    /// As its file has it.
    std::string text;
    /// "story/inn.txt line 12".
    std::string place;
};

struct TextOverrides {
    using Table = std::map<s32, OverrideEntry>;

    std::map<std::string, Table, std::less<>> tables;
    /// Those of the player's font sheet, to measure the texts with.
    GlyphWidthMap glyphWidths;
    WarningListener listener;

    // Null when there is none.
    const Table* findTable(std::string_view table) const;
    const std::string* findText(std::string_view table, s32 number) const;

    /// Ascending.
    std::vector<s32> listNumbers(std::string_view table) const;
    size_t count() const;

    /// Tells the listener, with the message's id and place in front. Each wording is given once.
    void warn(std::string_view table, s32 number, std::string_view sentence) const;

private:
    const OverrideEntry* findEntry(std::string_view table, s32 number) const;

    mutable std::mutex warningsLock_;
    mutable std::set<std::string> warningsSeen_;
};

struct OverrideFile {
    /// Relative to the text folder.
    std::string path;
    std::string contents;
};

/// A problem costs only its own message, and goes to the listener. Of a message given twice, the later counts.
std::shared_ptr<const TextOverrides> buildTextOverrides(std::span<const OverrideFile> files, const GameTextCodec& codec,
                                                        WarningListener listener, GlyphWidthMap glyphWidths = {});

} // namespace corvath
