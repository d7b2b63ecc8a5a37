// Loading a field map with its map mods: which disc map's files are read for a map, and what its scripts and
// messages become, with a map of its own or a whole map first, then the fixes, then the patches.
#pragma once

#include "mapmods/Disc2Expansion.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct MapArchive;

/// What the field hands on about the map mods in force.
struct MapModContext {
    const Disc2Expansion* expansion = nullptr; ///< None plays no map mod.
    const FieldFixes* fixes = nullptr;
    bool include = false; ///< The game plays the expansion: its expanded disc's map mods count.
};

/// The disc map whose files the field reads for map N.
u32 discMapNumberFor(u32 map, const MapModContext& context);

/// The map's scripts with the mods laid on; `files` (the disc map's that `discMapNumberFor` names) may take new
/// messages and encounters. A map mod that does not fit is appended to `notOn`, and the map plays without it.
Result<EventScriptImage> applyMapMods(u32 map, MapArchive& files, const DiscImage& disc, const DiscFileIndex& index,
                                      const MapModContext& context, MapModsNotOn& notOn);

/// Puts the entry's map, built, in place of the disc map's scripts and messages.
Outcome buildModMap(const MapModEntry& entry, u32 discMap, MapArchive& files, DiscTextSource& source);

} // namespace corvath
