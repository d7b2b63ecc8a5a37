// A mod of the sample game's own, as a player writes one: the square exported whole and edited. The child on the
// square tells of a pebble she dropped into the well, and the ground shakes when it lands.
#pragma once

#include "Formats/OpenedDisc.h"

#include <filesystem>

namespace sample {

inline constexpr std::string_view kPebbleModFolder = "Pebble";
inline constexpr std::string_view kPebbleMapFile = "map-001.txt";
inline constexpr std::string_view kPebbleLine = "I dropped a pebble in the well.\nListen...";
inline constexpr std::string_view kPebbleLanding = "Plop! It has a bottom after all!";

/// The whole square with the child's line and her talk changed.
std::string pebbleMapText(const DiscImage& disc, const DiscFileIndex& index);

/// The mod's folder, with its mod.txt and its disc2 folder, inside `modsFolder`.
void writePebbleMod(const std::filesystem::path& modsFolder, const DiscImage& disc, const DiscFileIndex& index);

} // namespace sample
