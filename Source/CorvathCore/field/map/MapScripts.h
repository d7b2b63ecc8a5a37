// The scripts that a map is played with: the disc's own, with the fixes that the player has on.
#pragma once

#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"

namespace corvath {

struct FieldFixes;

inline constexpr std::string_view kUnreadableMap = "its scripts, sprite files or messages cannot be read";

/// What sentences about a map open with. The number's flag bits are left out.
std::string mapName(s32 map);

Result<EventScriptImage> applyMapMods(u32 map, const MapArchive& files, const FieldFixes& fixes);

} // namespace corvath
