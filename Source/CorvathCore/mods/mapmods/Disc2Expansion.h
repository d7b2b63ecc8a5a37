// A Disc 2 expansion's map mods, and the lookups by which a map load finds those that change a map.
#pragma once

#include "mods/mapmods/MapMod.h"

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

struct Disc2Expansion {
    std::vector<MapModEntry> maps; ///< In the order read.

    /// With `include` clear, the expanded disc's entries are passed over.
    const MapModEntry* ownMapEntry(u32 map, bool include) const;
    const MapModEntry* wholeMapEntry(u32 map, bool include) const;

    /// Lays the patches of the map on the image and the table, in the order of `maps`; a patch that does not fit
    /// is appended to `notOn`, when given, and the others go on. The first error ends it, naming its entry.
    Outcome addPatches(u32 map, EventScriptImage& image, Bytes& messages, const FieldFixes& fixes, bool include,
                       DiscTextSource* source, const std::optional<Sha1Digest>& discDigest, MapModsNotOn* notOn) const;
};

/// The fix switch at the index that a map mod's setting names.
bool fixSwitch(const FieldFixes& fixes, s64 index);

} // namespace corvath
