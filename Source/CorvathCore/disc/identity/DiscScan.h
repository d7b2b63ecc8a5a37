// Looks through the games folder: which discs the game can use, and what the player should know about the rest.
#pragma once

#include "disc/identity/DiscSet.h"
#include "disc/identity/KnownGearSprites.h"

namespace corvath {

struct DiscReportLine {
    std::filesystem::path path;

    /// For the player, so it has a capital and a full stop.
    std::string message;

    /// Whether it is a note on a disc that plays.
    bool plays = false;

    /// For the log: the core's own sentence, when the message does not carry it. For a disc of the game that is not
    /// recognised, it holds the digest.
    std::string detail;
};

struct DiscScan {
    DiscSet discs;
    std::vector<DiscReportLine> report;

    /// Brings a later scan in. Discs that are here already stay open and in use; the report is the later one's.
    void merge(DiscScan later);
};

/// The files below the folder that a scan looks at: all but those in hidden folders and the hidden ones, in byte order.
std::vector<std::filesystem::path> listFilesBelow(const std::filesystem::path& folder);

/// Never fails as a whole: every problem is a line of the report. Each disc keeps a copy of the digests and of the
/// gear sprites.
DiscScan scanDiscFolder(const std::filesystem::path& folder, const KnownDigests& digests,
                        const KnownGearSprites& gearSprites = {});

} // namespace corvath
