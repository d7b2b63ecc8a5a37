/*
 * Runs one export at a time as a chain of short steps on a pool. A Start method checks what the
 * job needs, creates it and calls Begin, which submits the first step. Tick has to be called again
 * and again: it takes up each finished step, updates the status and submits the next one, so two
 * steps do not overlap. Whoever shows the status can tell from its revision that something
 * changed.
 */
#include "Shell/ExpansionJobs.h"

#include "CorvathLog.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/identity/DiscSet.h"
#include "mods/expansions/Disc2Export.h"
#include "mods/expansions/ExpansionDocuments.h"
#include "mods/expansions/ShareableCopy.h"

namespace corvath {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExportFolder = "Disc 2 (export)";

fs::path canonicalOf(const fs::path& path)
{
    // The weak form also accepts a path whose last parts do not exist yet. On an error the path is
    // used as it was given.
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path : canonical;
}

} // namespace

FExpansionJobs::FExpansionJobs(fs::path modsFolder, fs::path storyFolder)
    : modsFolder_(std::move(modsFolder)), storyFolder_(std::move(storyFolder))
{
}

FExpansionJobs::~FExpansionJobs()
{
    // A step still at work uses the job that this object owns, so it has to end first.
    if (running_.valid())
        running_.wait();
}

bool FExpansionJobs::StartDisc2Export(const DiscSet& discs)
{
    if (Running())
        return false;
    const DiscImage* disc = discs.findForDiscNumber(2);
    if (!disc) {
        status_.kind = ExportKind::Disc2;
        Change(ExportState::Unavailable);
        return false;
    }
    const Result<DiscFileIndex> index = loadDiscFileIndex(*disc);
    const fs::path folder = canonicalOf(modsFolder_) / kExportFolder;
    // An index that could not be read becomes a failed job, so the one check below handles both
    // errors.
    Result<std::unique_ptr<Disc2Export>> job = index.ok()
                                                   ? startDisc2Export(*disc, *index, folder)
                                                   : Result<std::unique_ptr<Disc2Export>>(failure(index.error()));
    if (job.failed()) {
        Fail(ExportKind::Disc2, job.error());
        return false;
    }
    disc2_ = std::move(*job);
    // The callbacks hold this bare pointer, so disc2_ must keep the job until its last step has
    // ended.
    Disc2Export* running = disc2_.get();
    Begin(
        ExportKind::Disc2, static_cast<u64>(running->total()), [running] { return exportDisc2(*running); },
        [running] { return static_cast<u64>(running->done()); }, concat("Disc 2 exported to ", folder.string()));
    return true;
}

bool FExpansionJobs::StartShareableCopy(const DiscSet& discs, std::string_view folderName, bool replace, bool& exists)
{
    // Tells the caller why the answer is false: only a copy that is already there, with `replace`
    // not set, makes this true.
    exists = false;
    if (Running())
        return false;
    const fs::path folder = canonicalOf(modsFolder_) / std::string(folderName);
    if (!replace && fs::exists(shareableName(folder))) {
        exists = true;
        return false;
    }
    const DiscImage* disc = discs.findForDiscNumber(1) ? discs.findForDiscNumber(1) : discs.findForDiscNumber(2);
    if (!disc) {
        status_.kind = ExportKind::ShareableCopy;
        Change(ExportState::Unavailable);
        return false;
    }
    const Result<DiscFileIndex> index = loadDiscFileIndex(*disc);
    const Result<Disc2Expansion> story = readStoryDocuments(storyFolder_);
    // The index and the story are dereferenced only when both were read; if both failed, the
    // index's error is the one reported.
    Result<std::unique_ptr<ShareableCopy>> job =
        index.failed()   ? Result<std::unique_ptr<ShareableCopy>>(failure(index.error()))
        : story.failed() ? Result<std::unique_ptr<ShareableCopy>>(failure(story.error()))
                         : ShareableCopy::create(*disc, *index, *story, folder);
    if (job.failed()) {
        Fail(ExportKind::ShareableCopy, job.error());
        return false;
    }
    shareable_ = std::move(*job);
    ShareableCopy* running = shareable_.get();
    Begin(
        ExportKind::ShareableCopy, static_cast<u64>(running->steps()), [running] { return running->copyNext(); },
        [running] { return static_cast<u64>(running->progress()); },
        concat("Made shareable: ", shareableName(folder).string()));
    return true;
}

void FExpansionJobs::Begin(ExportKind kind, u64 total, Step step, std::function<u64()> done, std::string doneSentence)
{
    step_ = std::move(step);
    done_ = std::move(done);
    doneSentence_ = std::move(doneSentence);
    cancelAsked_ = false;
    status_.kind = kind;
    status_.total = total;
    status_.done = 0;
    Change(ExportState::Working);
    // Submitted last, when the status and the callbacks already belong to this job.
    running_ = pool_.submit(step_);
}

void FExpansionJobs::Tick()
{
    if (!platform::isReady(running_))
        return;
    const Result<bool> stepped = running_.get();
    status_.done = done_();
    // Raised after every step, so progress shows although the state remains Working.
    ++status_.revision;
    if (stepped.failed())
        return Fail(status_.kind, stepped.error());
    // True means that the job is finished, false that more steps follow. This is tested before the
    // cancel, so a job whose last step has ended counts as done even if a cancel was asked for
    // meanwhile.
    if (*stepped) {
        LogCorvath.log("%s", doneSentence_.c_str());
        return Change(ExportState::Done);
    }
    // A cancel takes effect here, between two steps; the step at work is not interrupted.
    if (cancelAsked_)
        return Change(ExportState::Cancelled);
    running_ = pool_.submit(step_);
}

void FExpansionJobs::Fail(ExportKind kind, const std::string& sentence)
{
    const char* what = kind == ExportKind::Disc2 ? "Export Disc 2" : "Make shareable";
    LogCorvath.error("%s: %s", what, sentence.c_str());
    // A job can fail before Begin, when the status still names the kind of the job before.
    status_.kind = kind;
    Change(ExportState::Failed);
}

void FExpansionJobs::Change(ExportState state)
{
    status_.state = state;
    // Raised even when the state stays the same, so a second failure in a row is noticed too.
    ++status_.revision;
}

} // namespace corvath
