// What a map mod does to a map: a whole map, or one made from a disc map, is built anew from the text; a patch, or
// a map laid over a disc map, is added to the map as it is, and only when all that it expects is there.
#pragma once

#include "base/Result.h"
#include "base/Sha1.h"
#include "text/tables/MessageTable.h"

namespace corvath {

class DiscTextSource;
class EventScriptImage;
class MessageTable;
struct MapMod;

/// A name that scripts may give a message, and the "msgN" it stands for.
using MessageLabels = std::vector<std::pair<std::string, std::string>>;

struct BuiltMap {
    Bytes scripts; ///< A script section.
    Bytes messages;
};

/// Appends an entry for each of the map mod's messages; false, and the gathering stops, when a message of the
/// disc's own cannot be had. `source` may be null.
Result<bool> gatherMapModMessages(const MapMod& mod, DiscTextSource* source, std::vector<MessageEntry>& entries);

/// The messages that are not given anew, in the text's order, as "msg" + first, "msg" + (first + 1) and so on.
MessageLabels messageLabelsOf(const MapMod& mod, s64 first);

bool hasAnewBeyondTable(std::span<const MessageReplacement> anew, const MessageTable& table);

/// Only a whole map, or a map made from a disc map.
Result<BuiltMap> buildMapScripts(const MapMod& mod, DiscTextSource* source);

/// Only a patch, or a map laid over a disc map. True when it went on; false, with image and table untouched, when
/// it does not fit the map. `discDigest` is the map's as the disc has it (`hashMapContent`).
Result<bool> addMapPatch(const MapMod& mod, EventScriptImage& image, Bytes& messages, DiscTextSource* source,
                         const std::optional<Sha1Digest>& discDigest);

/// Where a bytecode's entrance table ends: at the first script's code.
size_t entranceTableEnd(const EventScriptImage& image);

} // namespace corvath
