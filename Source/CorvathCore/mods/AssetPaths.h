// Guards every path below an asset folder: it must stay where the folder was resolved, pass no symbolic link, and
// never replace a file that the player may have edited.
#pragma once

#include "base/Result.h"

#include <filesystem>

namespace corvath {

/// For reading, a folder that is gone or has moved only means that it holds nothing.
enum class PathCheck { Strict, Soft };

/// Whether `relative` may be used below `root`. Only a soft check answers false.
Result<bool> checkAssetPath(const std::filesystem::path& root, const std::filesystem::path& relative, PathCheck check);

/// The strict check, and then the folders above the path are made.
Outcome prepareAssetPath(const std::filesystem::path& root, const std::filesystem::path& relative);

/// Whether there is an entry of any kind. `what` names it in the failure.
Result<bool> assetExists(const std::filesystem::path& path, std::string_view what);

/// Writes under a temporary name and publishes; false when the name was taken. `whenUnwritable` is the sentence
/// for bytes that cannot be written.
Result<bool> publishAsset(const std::filesystem::path& root, const std::filesystem::path& relative, ByteSpan bytes,
                          std::string_view whenUnwritable);

} // namespace corvath
