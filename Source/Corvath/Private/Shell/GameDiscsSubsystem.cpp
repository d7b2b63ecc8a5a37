#include "Shell/GameDiscsSubsystem.h"

#include "CorvathLog.h"

namespace corvath {

UGameDiscsSubsystem::UGameDiscsSubsystem(std::string gamesFolder, std::string contentFolder)
    : gamesFolder_(std::move(gamesFolder)), contentFolder_(std::move(contentFolder))
{
    Scan();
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
    std::optional<DiscFolderStamp> stamp =
        stampDiscFolder(gamesFolder_, knownDigestPaths(contentFolder_, gamesFolder_));
    if (stamp && stamp == stamp_)
        return;
    stamp_ = std::move(stamp);
    digests_ = loadKnownDigests(contentFolder_, gamesFolder_);
    scan_.merge(scanDiscFolder(gamesFolder_, digests_.digests, digests_.gearSprites));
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
