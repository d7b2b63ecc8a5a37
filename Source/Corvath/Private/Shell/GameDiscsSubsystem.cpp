#include "Shell/GameDiscsSubsystem.h"

#include "CorvathLog.h"

namespace corvath {

namespace {

std::optional<DiscFolderStamp> StampFolder(const std::string& gamesFolder, const std::string& contentFolder)
{
    return stampDiscFolder(gamesFolder, knownDigestPaths(contentFolder, gamesFolder));
}

} // namespace

UGameDiscsSubsystem::FFolderScan UGameDiscsSubsystem::ScanFolder(const std::string& gamesFolder,
                                                                 const std::string& contentFolder)
{
    FFolderScan scan{StampFolder(gamesFolder, contentFolder), loadKnownDigests(contentFolder, gamesFolder), {}};
    scan.Found = scanDiscFolder(gamesFolder, scan.Digests.digests, scan.Digests.gearSprites);
    return scan;
}

UGameDiscsSubsystem::UGameDiscsSubsystem(std::string gamesFolder, std::string contentFolder,
                                         std::optional<FFolderScan> early)
    : gamesFolder_(std::move(gamesFolder)), contentFolder_(std::move(contentFolder))
{
    FFolderScan first = early ? *std::move(early) : ScanFolder(gamesFolder_, contentFolder_);
    stamp_ = std::move(first.Stamp);
    digests_ = std::move(first.Digests);
    scan_ = std::move(first.Found);
    LogCount();
    LogProblems();
}

void UGameDiscsSubsystem::Rescan()
{
    const size_t earlierCount = Discs().releases().size();
    AddNewReleases();
    if (Discs().releases().size() == earlierCount)
        return;
    LogCount();
    LogProblems();
}

void UGameDiscsSubsystem::AddNewReleases()
{
    // The game asks again for each disc that it may want, and a scan reads and digests each disc's program: where
    // nothing that the last scan read has changed, it would add nothing.
    if (const std::optional<DiscFolderStamp> stamp = StampFolder(gamesFolder_, contentFolder_);
        stamp && stamp == stamp_)
        return;
    FFolderScan later = ScanFolder(gamesFolder_, contentFolder_);
    stamp_ = std::move(later.Stamp);
    // The discs already here stay open and in use; what the first look said of the folder is what the player is told.
    Discs().addMissingReleases(std::move(later.Found.discs));
}

void UGameDiscsSubsystem::LogCount() const
{
    LogCorvath.log("Found %d of the game's discs in %s", int(Discs().releases().size()), gamesFolder_.c_str());
}

void UGameDiscsSubsystem::LogProblems() const
{
    for (const std::string& line : ProblemLines())
        LogCorvath.warning("%s", line.c_str());
}

std::vector<std::string> UGameDiscsSubsystem::ProblemLines() const
{
    std::vector<std::string> lines = digests_.problems;
    for (const DiscReportLine& problem : Problems()) {
        lines.push_back(concat(problem.path, ": ", problem.message));
        if (!problem.detail.empty())
            lines.push_back(concat(problem.path, ": ", problem.detail));
    }
    return lines;
}

} // namespace corvath
