// A Disc 2 expansion: its map mods, battle events' texts and story documents, each under the name its sentences give
// it, and the lookups by which the field, the battle, the world map and the kernel find what changes their part.
// The system's own story documents are such a record too, the content every expansion begins from.
#pragma once

#include "mapmods/MapMod.h"
#include "mapmods/documents/BattleEventText.h"
#include "mapmods/documents/SubtitlesDocument.h"
#include "mapmods/documents/WayBackDocument.h"
#include "mapmods/documents/WorldMapDocument.h"

namespace corvath {

class DiscTextSource;
struct FieldFixes;

/// One map mod of an expansion, under the name its sentences give it.
struct MapModEntry {
    std::string name;
    MapMod mod;
    s64 setting = -1;          ///< The index of the fix switch it is added under; -1 for none.
    bool expandedDisc = false; ///< Takes effect only while the game plays the expansion.
};

/// The map mods that a map load found not to fit the disc's maps.
using MapModsNotOn = std::vector<const MapModEntry*>;

struct BattleTextEntry {
    std::string name;
    BattleEventText text;
    bool expandedDisc = false;
};

struct WorldMapEntry {
    std::string name;
    WorldMapDocument document;
    bool expandedDisc = false;
};

/// The battle events' texts that did not go on the disc's tables.
using BattleTextsNotOn = std::vector<const BattleTextEntry*>;

/// A value: a copy copies every document. It is filled once, while it is read, and only read afterwards.
struct Disc2Expansion {
    std::vector<MapModEntry> maps; ///< In the order read.
    std::vector<BattleTextEntry> battleTexts;
    std::vector<WorldMapEntry> worldMaps;
    std::optional<std::vector<WayBackRow>> wayBack;
    std::optional<std::vector<SubtitleRow>> subtitles;
    /// Documents passed over because they are exactly as Export Disc 2 wrote them.
    s32 uneditedExports = 0;

    /// Some map mod, battle event's text or world-map document belongs to the expanded second disc.
    bool changesAnything() const;

    /// None unless `wanted` and the expansion has subtitles.
    const SubtitleRow* subtitleAt(u16 story, bool wanted) const;
    s32 subtitleOrdinal(u16 story, u16 chapterStart) const;

    /// Merges every document of the era in order, the expanded disc's only with `include`; the first failure,
    /// behind its document's name, ends it, and the documents merged before it stay merged.
    Outcome mergeWorldMaps(u32 era, WorldMapScene& scene, bool include) const;
    bool isShipAway(u32 era, u16 story, bool include) const;

    /// With `include` clear, the expanded disc's entries are passed over.
    const MapModEntry* ownMapEntry(u32 map, bool include) const;
    const MapModEntry* wholeMapEntry(u32 map, bool include) const;

    /// Lays the patches of the map on the image and the table, in the order of `maps`; a patch that does not fit
    /// is appended to `notOn`, when given, and the others go on. The first error ends it, naming its entry.
    Outcome addPatches(u32 map, EventScriptImage& image, Bytes& messages, const FieldFixes& fixes, bool include,
                       DiscTextSource* source, const std::optional<Sha1Digest>& discDigest, MapModsNotOn* notOn) const;
};

/// Every fix switch at 1, as a map's changes are shared against the map the fixes make.
FieldFixes everyFieldFixOn();

/// The fix switch at the index that a map mod's setting names.
bool fixSwitch(const FieldFixes& fixes, s64 index);

} // namespace corvath
