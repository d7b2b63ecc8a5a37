// Reads the known digests from their two files.
#pragma once

#include "disc/identity/KnownDigests.h"
#include "disc/identity/KnownGearSprites.h"

#include <filesystem>

namespace corvath {

struct LoadedDigests {
    KnownDigests digests;
    /// Read the same way from their own two files.
    KnownGearSprites gearSprites;

    /// For the log: each names the file, and the number of a malformed line.
    std::vector<std::string> problems;
};

/// The shipped file, then the games folder's over it. Either may be missing. Call it before each scan, so that a
/// line added while the game waits for a disc is picked up.
LoadedDigests loadKnownDigests(const std::filesystem::path& contentFolder, const std::filesystem::path& gamesFolder);

/// The files that it reads, whether they are there or not.
std::vector<std::filesystem::path> knownDigestPaths(const std::filesystem::path& contentFolder,
                                                    const std::filesystem::path& gamesFolder);

} // namespace corvath
