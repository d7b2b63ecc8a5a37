// Where texture-pack files may be read and asset pictures written: inside the textures folder, and never through a
// link below it. Every reader and writer of asset pictures checks its paths here.
#pragma once

#include "base/Types.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace corvath {

/// Links and "." and ".." resolved as far as the path exists; empty when that fails.
std::filesystem::path WeaklyCanonicalPath(const std::filesystem::path& path);

/// Whether `path` lies in `folder` (or is it), with no symbolic link on the way down from `folder`. `folder` must be
/// canonical already. A path that does not exist yet, such as a file about to be written, may pass.
bool IsPathInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

/// Gives every entry below `folder` to `visit`, following no link below it. A missing folder holds nothing; a walk
/// that fails part of the way (a folder that changes meanwhile, one that cannot be read) gives one warning and false,
/// and the caller decides what to make of what it was given.
bool WalkTextureFolder(const std::filesystem::path& folder,
                       const std::function<void(const std::filesystem::directory_entry&)>& visit);

/// The files below `folder` whose extension is `extension` (any, when empty), ignoring letter case, outside its
/// direct subfolder `excluded` and outside hidden files and folders; sorted by path, ignoring ASCII letter case. Of
/// links to folders, only those directly in `folder` are entered. A folder that cannot be walked is left out.
std::vector<std::filesystem::path> FindTexturePackFiles(const std::filesystem::path& folder, std::string_view excluded,
                                                        std::string_view extension);

/// The whole file, or none after one warning: when it is reached through a link below `canonicalFolder`, or is
/// empty, larger than 128 MiB or unreadable.
std::optional<Bytes> ReadTexturePackFile(const std::filesystem::path& path,
                                         const std::filesystem::path& canonicalFolder);

/// Whether the file's extension is `extension` ("png"), ignoring letter case.
bool HasExtension(const std::filesystem::path& file, std::string_view extension);

} // namespace corvath
