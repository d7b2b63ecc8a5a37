// Lays the content mods over the discs.
#pragma once

#include "base/Result.h"

namespace corvath {

class DiscSet;
struct ContentMods;
struct ModSettings;

/// Makes the mod files and the movie patch of every disc that plays afresh; call it after each scan and each change
/// of the settings. With both mods on, only the translation applies. At a failure the discs before keep their new
/// overlays and the later ones have none.
Outcome assembleDiscSet(DiscSet& discs, ContentMods& mods, const ModSettings& settings);

} // namespace corvath
