// The discs in the games folder, held open for the whole run, and the images there that cannot be used.
#pragma once

#include "disc/identity/DiscFolderStamp.h"
#include "disc/identity/DiscScan.h"
#include "disc/identity/KnownDigestFiles.h"

namespace corvath {

class UGameDiscsSubsystem {
public:
    /// What one look through the games folder found.
    struct FFolderScan {
        /// Taken before anything there was read.
        std::optional<DiscFolderStamp> Stamp;
        LoadedDigests Digests;
        DiscScan Found;
    };
    /// Touches nothing but the files, so it may run on any thread.
    static FFolderScan ScanFolder(const std::string& gamesFolder, const std::string& contentFolder);

    /// The first look is `early` where it is given, made while the window was being made.
    UGameDiscsSubsystem(std::string gamesFolder, std::string contentFolder, std::optional<FFolderScan> early = {});

    /// Adds the releases that have appeared, and logs them with the first look's problems when there are any. The set
    /// only grows, so a pointer to a disc stays good.
    void Rescan();

    DiscSet& Discs() { return scan_.discs; }
    const DiscSet& Discs() const { return scan_.discs; }
    /// As the first look found them: a later one only adds discs.
    const std::vector<DiscReportLine>& Problems() const { return scan_.report; }
    const KnownDigests& Digests() const { return digests_.digests; }
    /// What ships beside the executable.
    const std::string& ContentFolder() const { return contentFolder_; }

private:
    void AddNewReleases();
    void LogCount() const;
    void LogProblems() const;
    std::vector<std::string> ProblemLines() const;

    std::string gamesFolder_;
    std::string contentFolder_;
    LoadedDigests digests_;
    DiscScan scan_;
    /// Taken before the last look.
    std::optional<DiscFolderStamp> stamp_;
};

} // namespace corvath
