// The games folder as the file system dates it: every file that a scan of it reads, with its size, which file it is
// and when it changed. A scan finds nothing new where the stamp taken before it matches the one taken before the last.
#pragma once

#include "base/Types.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

namespace corvath {

struct StampedFile {
    std::filesystem::path path;
    /// None when there is no file there.
    std::optional<u64> size;
    /// Another file moved into its place is another file, whatever its size and times.
    u64 device = 0;
    u64 inode = 0;
    /// Nanoseconds since 1970. A copy may set the time it was written back to its original's, but the time anything
    /// about it last changed (its bytes, its times, its permissions) is the clock's.
    s64 written = 0;
    s64 changed = 0;

    bool operator==(const StampedFile&) const = default;
};

using DiscFolderStamp = std::vector<StampedFile>;

/// Every file below the folder that a scan looks at, the files that its sheets name, and `otherFiles`. None when a
/// file changed so lately, as of `now`, that a change in the same tick of the file system's clock would leave its
/// times as they are: a folder being copied into is read again.
std::optional<DiscFolderStamp>
stampDiscFolder(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& otherFiles,
                std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

} // namespace corvath
