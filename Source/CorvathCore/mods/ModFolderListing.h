// Looking into the folders of mods, where whatever cannot be read is simply not there. Links are followed, hidden
// entries are left out, and lists are in byte order.
#pragma once

#include "base/Types.h"

#include <filesystem>
#include <map>
#include <optional>

namespace corvath {

bool isFolder(const std::filesystem::path& path);
bool isRegularFile(const std::filesystem::path& path);

std::vector<std::filesystem::path> listSubfolders(const std::filesystem::path& folder);
std::vector<std::filesystem::path> listRegularFiles(const std::filesystem::path& folder);

/// The files that are named by a number, such as "0038" or "38.bin".
std::map<s32, std::filesystem::path> listNumberedFiles(const std::filesystem::path& folder);

std::optional<Bytes> readIfReadable(const std::filesystem::path& path);

} // namespace corvath
