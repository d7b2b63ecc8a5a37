// The sample's Disc 2 expansion, as a player writes one for the second disc: the meadow's first line, the bandit's
// last one and the valley's last words told anew, a chapter subtitle where the second disc begins, a way back to the
// disc's own story (for a cleared game, home to the square), and a place marked known on the minimap. Its documents
// change only the expansion's own games.
#pragma once

#include "Formats/OpenedDisc.h"

#include <filesystem>

namespace sample {

inline constexpr std::string_view kLamplightFolder = "Lamplight";
inline constexpr std::string_view kLamplightMeadowLine = "The lamp's light reaches\nall the way out here.";
inline constexpr std::string_view kLamplightBanditLine = "He ran off, afraid of\nthe lamp's light.";
inline constexpr std::string_view kLamplightClosingLine =
    "The lamp goes out at last,\nand morning comes over the\nvalley. Thanks for playing.";
inline constexpr std::string_view kLamplightSubtitle = "The Lamp Goes Out";

/// Each document of the expansion's disc2 folder, by its file's name.
std::vector<std::pair<std::string, std::string>> lamplightDocuments(const DiscImage& disc, const DiscFileIndex& index);

/// The expansion's folder, with its mod.txt and its disc2 folder, inside `modsFolder`.
void writeLamplightExpansion(const std::filesystem::path& modsFolder, const DiscImage& disc,
                             const DiscFileIndex& index);

} // namespace sample
