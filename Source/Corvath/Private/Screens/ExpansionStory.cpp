/*
 * Reads the story and the expansions of the Mods folder, and tries the playable ones on a worker
 * without holding up the game. The worker gets copies of all it needs, and its results come back
 * through one future, which is emptied when they are reported into the set. That future therefore
 * also tells whether a trial is still outstanding, and at most one is.
 */
#include "Screens/ExpansionStory.h"

#include "CorvathLog.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "expansions/ExpansionDocuments.h"
#include "expansions/JobDisc.h"
#include "menu/base/MenuServices.h"

namespace corvath {

namespace {

// An entry that is neither as exported nor has a problem must have content, which is read here
// without a test. The count logged is what the expansion adds to the default: 12 documents against
// 10 are logged as 2.
void logEntry(const Disc2ExpansionEntry& entry, const Disc2Expansion& defaultContent)
{
    const char* folder = entry.folder.folderName.c_str();
    if (entry.asExported)
        LogCorvath.log("Disc 2 in Mods/%s is as Export Disc 2 wrote it: it plays as the original until one of its "
                       "files is edited",
                       folder);
    else if (entry.problem)
        LogCorvath.warning("The Disc 2 expansion in Mods/%s cannot be played: %s", folder, entry.problem->c_str());
    else
        LogCorvath.log("Disc 2 expansion found: %s, in Mods/%s (%d documents)", entry.folder.name.c_str(), folder,
                       documentCount(*entry.content) - documentCount(defaultContent));
}

/// The copies a worker tries the expansions on, so that it shares nothing the game changes.
struct TrialWork {
    DiscImage disc;
    DiscFileIndex index;
    FieldFixes fixes;
    std::vector<std::pair<std::string, Disc2Expansion>> expansions;

    std::vector<FExpansionTrialResult> operator()() const
    {
        std::vector<FExpansionTrialResult> results;
        for (const auto& [name, expansion] : expansions)
            results.push_back({name, tryExpansion(expansion, disc, index, fixes)});
        return results;
    }
};

} // namespace

// `lookup_` is initialised from `set_`, so `set_` must stay declared before it.
FExpansionStory::FExpansionStory(Disc2ExpansionSet set) : set_(std::move(set)) {}

FExpansionStory::~FExpansionStory()
{
    // Only waits: the results of a trial that ends here are not reported.
    if (trials_.valid())
        trials_.wait();
}

Result<std::unique_ptr<FExpansionStory>> FExpansionStory::Read(const std::filesystem::path& storyFolder,
                                                               const std::filesystem::path& modsFolder)
{
    // A failure returns here, before the Mods folder is looked at.
    CORVATH_TRY(story, readStoryDocuments(storyFolder).withContext("the port's story cannot be read"));
    LogCorvath.log("Story documents read: %d", documentCount(story));
    const std::vector<ModFolder> folders = listDisc2Expansions(modsFolder);
    auto read = std::make_unique<FExpansionStory>(Disc2ExpansionSet(std::move(story), folders));
    for (const Disc2ExpansionEntry& entry : read->set_.entries())
        logEntry(entry, read->set_.defaultContent());
    return read;
}

void FExpansionStory::StartTrials(const DiscImage& disc, const DiscFileIndex& index, const FieldFixes& fixes)
{
    // A restart or a loaded state plays the same disc, whose trial has already said what it found.
    if (&disc == triedDisc_)
        return;
    // Must come before the new trial is submitted, which would overwrite the future and lose the
    // earlier results. It blocks until the worker is done.
    if (trials_.valid())
        Report();
    triedDisc_ = &disc;
    TrialWork work{snapshotForJob(disc), index, fixes, {}};
    for (const Disc2ExpansionEntry& entry : set_.entries()) {
        // An entry without content has nothing to try, though it still gets its row in the Mods
        // report.
        if (entry.content)
            work.expansions.emplace_back(entry.folder.folderName, *entry.content);
    }
    if (!work.expansions.empty())
        trials_ = pool_.submit(std::move(work));
}

void FExpansionStory::Poll()
{
    if (platform::isReady(trials_))
        Report();
}

void FExpansionStory::Report()
{
    // `get` blocks if the trial still runs and leaves the future invalid, so no result is reported
    // twice.
    ReportExpansionTrials(set_, trials_.get());
}

void FExpansionStory::FillModsReport(ModsReport& report) const
{
    // Replaces any rows already in the report rather than adding to them.
    report.entries.clear();
    for (const Disc2ExpansionEntry& entry : set_.entries())
        report.entries.push_back({entry.folder.folderName, entry.folder.name, entry.folder.author, entry.folder.version,
                                  static_cast<u8>(entry.content ? 1 : 0), static_cast<u8>(entry.asExported ? 1 : 0),
                                  static_cast<s32>(entry.notes.size())});
}

} // namespace corvath
