// A map mod: a text that changes one field map's scripts, messages, entrances and unsigned variables, read into
// the parts that building and patching a map take. Docs/Modding.md describes the text.
#pragma once

#include "base/Result.h"
#include "base/Sha1.h"
#include "mapmods/documents/DocumentLines.h"

namespace corvath {

class EventScriptImage;

/// Maps 730 to 1023 are a mod's own, played on a disc map's files.
inline constexpr u32 kFirstOwnMap = 730;
inline constexpr u32 kLastOwnMap = 1023;

/// An "expect" line, or a "detour" line when it has a label.
struct MapPatch {
    u32 line = 0;
    u16 offset = 0;
    std::string instruction; ///< The line's words behind the offset (and the label), joined by single spaces.
    std::string label;
};

/// An entrance given anew.
struct MapEntrance {
    u32 line = 0;
    u32 entrance = 0;
    Bytes bytes; ///< The seven bytes of an entrance record.
};

/// A message taken from the disc's own tables.
struct DiscMessageRef {
    u32 line = 0;
    bool fromMap = false; ///< Else from a battle event.
    u32 source = 0;
    u32 message = 0;
    u32 page = 0; ///< 0 for the whole message.
};

struct MapModMessage {
    std::string name;
    Bytes text;         ///< With its terminator; empty for a message of the disc's own.
    u16 windowSize = 0; ///< The width in the low byte, the lines in the high one.
    std::optional<DiscMessageRef> disc;
    u32 anewNumber = 0;
    bool anew = false;

    u8 windowWidth() const { return static_cast<u8>(windowSize); }
    u8 windowLines() const { return static_cast<u8>(windowSize >> 8); }
};

struct MapMod {
    u32 number = 0;
    std::string option; ///< The setting a patch is added under, as written; empty for none.
    u32 baseMap = 0;
    bool hasBase = false; ///< "from M" or "over M".
    bool over = false;
    bool whole = false;
    std::optional<Sha1Digest> disc; ///< The disc map it was written for, as `hashMapContent` gives it.
    std::optional<u32> encounters;
    std::vector<MapPatch> patches;
    std::vector<MapEntrance> entrances;
    std::vector<MapModMessage> messages;
    /// The script lines for the assembler, at their own line numbers: every line this reader took is empty.
    std::string scriptText;

    bool isOwnMap() const { return hasBase; }
    bool isMadeFrom() const { return hasBase && !over; }
    /// A patch, or a map of its own laid over a disc map: both are added to a map rather than built.
    bool isAdded() const { return !whole && !isMadeFrom(); }

    /// Writes each entrance given anew into the image's entrance table; false, with the image as it was, when one
    /// lies past it.
    bool applyEntrances(EventScriptImage& image) const;
};

/// The first fault is the error. Scripts are not checked here: the assembler does that when the map is built.
Result<MapMod> readMapMod(std::string_view text);

} // namespace corvath
