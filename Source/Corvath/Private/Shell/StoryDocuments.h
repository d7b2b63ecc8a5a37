// The example scenes the game ships: a whole Disc 2 expansion in the content folder's "Examples", which the Mods
// page copies into the Mods folder as "Disc 2 examples", to be played and edited from the next start.
#pragma once

#include "menu/base/MenuServices.h"

#include <filesystem>
#include <vector>

namespace corvath {

std::filesystem::path ExamplesFolder(const std::filesystem::path& contentFolder);

/// Whether the examples are there to copy: they hold a "mod.txt".
bool HasExampleScenes(const std::filesystem::path& examplesFolder);

/// Copies beside the old copy first and swaps it in only when every file was copied, so a failure leaves the old
/// copy as it was. Without `replace` an old copy is left alone.
ExampleCopy CopyExampleScenes(const std::filesystem::path& examplesFolder, const std::filesystem::path& modsFolder,
                              bool replace);

/// Appends, relative to `root`, the files below `root` / `relative`: a folder's files before its subfolders, each
/// in name order. Hidden entries and links are passed over.
void ListFilesRecursively(const std::filesystem::path& root, const std::filesystem::path& relative,
                          std::vector<std::filesystem::path>& list);

} // namespace corvath
