// What every walk through the player's folders shares.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace corvath {

/// Whether the file name begins with a dot.
bool isHiddenEntry(const std::filesystem::path& path);

/// The folder's entries that are not hidden, in byte order; none when it cannot be listed.
std::vector<std::filesystem::path> listVisibleEntries(const std::filesystem::path& folder);

/// The folder `name` under `parent`, or else the first whose name differs only in letter case. When there is
/// neither, the exact path, which then is no folder.
std::filesystem::path findFolderIgnoringCase(const std::filesystem::path& parent, std::string_view name);

} // namespace corvath
