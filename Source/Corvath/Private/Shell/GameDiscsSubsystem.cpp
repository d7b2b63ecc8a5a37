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
    Take(early ? *std::move(early) : ScanFolder(gamesFolder_, contentFolder_));
    LogCount();
    LogProblems();
}

void UGameDiscsSubsystem::Rescan()
{
    const size_t earlierCount = Discs().releases().size();
    const std::vector<std::string> earlierProblems = ProblemLines();
    Scan();

    // The search repeats every few seconds, so only news is logged.
    const bool foundMore = Discs().releases().size() != earlierCount;
    if (foundMore)
        LogCount();
    if (foundMore || ProblemLines() != earlierProblems)
        LogProblems();
}

void UGameDiscsSubsystem::Scan()
{
    // The game asks again for each disc that it may want, and a scan reads and digests each disc's program: where
    // nothing that the last scan read has changed, its findings stand.
    if (const std::optional<DiscFolderStamp> stamp = StampFolder(gamesFolder_, contentFolder_);
        stamp && stamp == stamp_)
        return;
    Take(ScanFolder(gamesFolder_, contentFolder_));
}

void UGameDiscsSubsystem::Take(FFolderScan scan)
{
    stamp_ = std::move(scan.Stamp);
    digests_ = std::move(scan.Digests);
    scan_.merge(std::move(scan.Found));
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
