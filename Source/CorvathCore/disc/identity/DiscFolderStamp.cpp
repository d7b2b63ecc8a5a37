/*
 * Records the identity, size and times of every file that a disc folder's contents depend on, so
 * that a later stamp can be compared with it. Files listed below the folder come first, then the
 * tracks that its cue sheets name, then the caller's own. No stamp is given while any of them was
 * touched too recently.
 */
#include "disc/identity/DiscFolderStamp.h"

#include "disc/identity/DiscScan.h"
#include "disc/image/CueSheet.h"
#include "disc/image/ImageFile.h"

#include <sys/stat.h>

namespace corvath {
namespace {

namespace fs = std::filesystem;

/// Coarser than any file system's clock that a games folder is likely to be on: FAT keeps two seconds.
constexpr auto kClockTick = std::chrono::seconds(2);

s64 sinceEpoch(const timespec& time)
{
    return s64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

/// Follows a link, as the scan does.
StampedFile stampFile(const fs::path& path)
{
    struct stat about {};
    // A missing file or one that is not regular keeps just its path, so its absence is part of the
    // stamp.
    if (::stat(path.c_str(), &about) != 0 || !S_ISREG(about.st_mode))
        return {path};
    return {path,
            u64(about.st_size),
            u64(about.st_dev),
            u64(about.st_ino),
            sinceEpoch(about.st_mtim),
            sinceEpoch(about.st_ctim)};
}

} // namespace

std::optional<DiscFolderStamp> stampDiscFolder(const fs::path& folder, const std::vector<fs::path>& otherFiles,
                                               std::chrono::system_clock::time_point now)
{
    std::vector<fs::path> paths = listFilesBelow(folder);
    const size_t listed = paths.size();
    // Tracks may lie outside the folder. The loop goes by index up to the old size because
    // push_back can move the elements, and the added tracks are not searched for sheets.
    for (size_t i = 0; i < listed; ++i) {
        if (lowerExtension(paths[i]) != ".cue")
            continue;
        if (const auto tracks = readCueSheet(paths[i]); tracks.ok()) {
            for (const CueTrack& track : *tracks)
                paths.push_back(track.file);
        }
    }
    paths.insert(paths.end(), otherFiles.begin(), otherFiles.end());

    const s64 settled =
        std::chrono::duration_cast<std::chrono::nanoseconds>((now - kClockTick).time_since_epoch()).count();
    DiscFolderStamp stamp;
    for (const fs::path& path : paths) {
        const StampedFile& file = stamp.emplace_back(stampFile(path));
        // A second write within the same clock tick would leave the times unchanged, so a file
        // this fresh cannot be told from its next version. Times in the future are refused as
        // well.
        if (file.size && (file.written >= settled || file.changed >= settled))
            return std::nullopt;
    }
    return stamp;
}

} // namespace corvath
