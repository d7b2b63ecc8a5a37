// The games folder as the file system dates it: every file that a scan of it reads, with its size and the time it
// was written. A scan finds nothing new where the stamp taken before it matches the one taken before the last.
#pragma once

#include "base/Types.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace corvath {

struct StampedFile {
    std::filesystem::path path;
    /// None when there is no file there.
    std::optional<u64> size;
    std::filesystem::file_time_type written;

    bool operator==(const StampedFile&) const = default;
};

using DiscFolderStamp = std::vector<StampedFile>;

/// Every file below the folder that a scan looks at, the files that its sheets name, and `otherFiles`. None when a
/// file was written so lately that a change in the same tick of the file system's clock would leave its time as it
/// is: a folder being copied into is read again.
std::optional<DiscFolderStamp> stampDiscFolder(const std::filesystem::path& folder,
                                               const std::vector<std::filesystem::path>& otherFiles);

} // namespace corvath
