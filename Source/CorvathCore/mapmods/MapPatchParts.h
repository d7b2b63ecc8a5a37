// The steps of writing a whole map as a patch, each comparing one part of the whole map with the disc's map.
#pragma once

#include "base/Result.h"
#include "fieldscript/code/ScriptLabels.h"

namespace corvath {

class DiscTextSource;
class MessageTable;
struct MapMod;

/// A message as a patch compares it: two are the same when all four parts are.
struct TableMessage {
    Bytes bytes; ///< Up to and including the terminator.
    u8 windowWidth = 0;
    u8 windowLines = 0;
    bool noText = false;

    bool operator==(const TableMessage&) const = default;
};

TableMessage tableMessage(const MessageTable& table, s32 index);

/// How the whole map's messages are numbered and named in the patched map.
struct MessagePlan {
    std::vector<s32> numbers;
    std::vector<std::string> names; ///< Empty for a message that keeps a disc message's number.
    std::string text;

    /// How a whole map's instruction names its message in the patch.
    std::string nameOf(u16 message) const;
};

MessagePlan writeMessageLines(const MapMod& whole, const MessageTable& wholeTable, const MessageTable& discTable);

/// One map's side of a comparison: its image, its listing, and its messages.
struct MapSide {
    const EventScriptImage& image;
    const ScriptLabels& labels;
    const MessageTable& table;
};

/// Counted while the records look like entrances; 0 without the table.
size_t countEntrances(const MapSide& map);
/// None when the map has no entrance table.
Result<std::string> writeEntranceLines(const MapSide& whole, const MapSide& disc);
Result<std::string> writeUnsignedLine(const EventScriptImage& whole, const EventScriptImage& disc);

Result<std::string> writeCodeChanges(const MapSide& whole, const MapSide& disc, const MessagePlan& plan,
                                     const std::vector<bool>& changed);

/// The first difference in what the two maps play, as words for a sentence; none when they play alike.
std::optional<std::string> compareMapPlay(const MapSide& whole, const MapSide& patched, const MessagePlan& plan,
                                          const EventScriptImage& disc);

/// "@0x" and at least four upper-case hexadecimal digits.
std::string discOffsetWord(u32 offset);

} // namespace corvath
