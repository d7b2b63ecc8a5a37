#include "disc/identity/DiscFolderStamp.h"

#include "disc/identity/DiscScan.h"
#include "disc/image/CueSheet.h"
#include "disc/image/ImageFile.h"

#include <algorithm>
#include <chrono>

namespace corvath {
namespace {

namespace fs = std::filesystem;

/// Coarser than any file system's clock that a games folder is likely to be on: FAT keeps two seconds.
constexpr auto kClockTick = std::chrono::seconds(2);

StampedFile stampFile(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::is_regular_file(status))
        return {path};
    const std::uintmax_t size = fs::file_size(path, error);
    const fs::file_time_type written = fs::last_write_time(path, error);
    if (error)
        return {path};
    return {path, u64(size), written};
}

} // namespace

std::optional<DiscFolderStamp> stampDiscFolder(const fs::path& folder, const std::vector<fs::path>& otherFiles)
{
    std::vector<fs::path> paths = listFilesBelow(folder);
    const size_t listed = paths.size();
    for (size_t i = 0; i < listed; ++i) {
        if (lowerExtension(paths[i]) != ".cue")
            continue;
        if (const auto tracks = readCueSheet(paths[i]); tracks.ok()) {
            for (const CueTrack& track : *tracks)
                paths.push_back(track.file);
        }
    }
    paths.insert(paths.end(), otherFiles.begin(), otherFiles.end());

    const fs::file_time_type settled = fs::file_time_type::clock::now() - kClockTick;
    DiscFolderStamp stamp;
    for (const fs::path& path : paths) {
        stamp.push_back(stampFile(path));
        if (stamp.back().size && stamp.back().written >= settled)
            return std::nullopt;
    }
    return stamp;
}

} // namespace corvath
