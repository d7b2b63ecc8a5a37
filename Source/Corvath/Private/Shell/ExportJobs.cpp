/*
 * Runs one export at a time as a chain of steps on a single worker. Each Begin method for a kind
 * of export refuses while busy, finds its disc and creates the export object, then hands Begin a
 * Job of callbacks. StepExportJob, called once a frame, submits a step or passes a finished one to
 * Collect, which updates the status and ends the export on the last step or a failure. The
 * callbacks point into export objects owned by the members, so those may be freed only while no
 * step is out.
 */
#include "Shell/ExportJobs.h"

#include "CorvathLog.h"
#include "Rendering/TexturePacks/TexturePaths.h"
#include "Rendering/TexturePacks/TexturePngFiles.h"
#include "Shell/TextureExport.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/identity/DiscSet.h"
#include "expansions/Disc2Export.h"
#include "expansions/ExpansionDocuments.h"
#include "expansions/ShareableCopy.h"
#include "exports/music/MusicExport.h"
#include "exports/text/TextExport.h"

namespace corvath {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExportFolder = "Disc 2 (export)";
/// Of the current song, in each step.
constexpr u32 kMusicFramesPerStep = 32'768;

// Resolves the links in the part of the path that exists and keeps the rest as written, so the
// folder need not have been made yet. When the lookup fails, the path comes back unchanged.
fs::path canonicalOf(const fs::path& path)
{
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path : canonical;
}

Outcome RefuseLink(const fs::path& path)
{
    std::error_code error;
    // symlink_status looks at the link itself, where status would follow it and report the target.
    // A folder that does not exist yet is no link and passes.
    if (fs::is_symlink(fs::symlink_status(path, error)))
        return failure("the folder ", path.string(), " is a symbolic link, and nothing is exported through one");
    return {};
}

/// Keeps a picture that is there; a failure names the file.
Outcome SaveFontPicture(const TextExport& job, const fs::path& fontFolder)
{
    const fs::path path = fontFolder / "original" / "font.png";
    const FontSheet& sheet = job.fontSheet();
    if (WriteTexturePng(path, WeaklyCanonicalPath(fontFolder), sheet.pixels, {sheet.width, sheet.height}, false))
        return {};
    LogCorvath.warning("Font sheet: cannot save %s", path.string().c_str());
    return failure("the font sheet cannot be saved as ", path.string());
}

/// The copy plays otherwise than the expansion where it leaves something out, and the player is told what.
Outcome LogLeftOut(const ShareableCopy& copy)
{
    for (const std::string& file : copy.leftOut())
        LogCorvath.warning("Make shareable: the copy leaves out %s", file.c_str());
    // Always a success: files left out are worth a warning but do not fail the export. The Outcome
    // is there because Job::finish asks for one.
    return {};
}

} // namespace

Result<fs::path> ResolveExportFolder(const fs::path& assetsFolder, const fs::path& folder)
{
    // Both paths are normalized as text, without looking at the disk, so a ".." inside them is
    // folded before they are compared. Assets/../Other becomes Other beside Assets, its relative
    // path starts with "..", and it is refused below.
    const fs::path assets = fs::path(assetsFolder).lexically_normal();
    const fs::path below = fs::path(folder).lexically_normal().lexically_relative(assets);
    // The relative path is empty when none can be formed, for example between an absolute and a
    // relative path.
    if (below.empty() || *below.begin() == "..")
        return failure("the folder ", folder.string(), " is not in the assets folder ", assets.string());
    // Checks every level from the assets folder down, since a link halfway would lead the export
    // elsewhere just as well as one at the end. For /p/Assets and /p/Assets/Music/original the
    // paths checked are /p/Assets, /p/Assets/Music and /p/Assets/Music/original.
    fs::path path = assets;
    CORVATH_CHECK(RefuseLink(path));
    for (const fs::path& name : below) {
        // The relative path is "." when the folder is the assets folder itself, as the disc dump
        // asks; that was checked before the loop.
        if (name == ".")
            continue;
        path /= name;
        CORVATH_CHECK(RefuseLink(path));
    }
    const fs::path above = assets.has_filename() ? assets.parent_path() : assets.parent_path().parent_path();
    return canonicalOf(above) / assets.filename() / below;
}

std::string_view ExportName(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Textures: return "Textures";
    case ExportKind::DiscAssets: return "Disc assets";
    case ExportKind::MusicWavs: return "Music WAVs";
    case ExportKind::TextAndFont: return "Text and font";
    case ExportKind::Disc2: return "Disc 2";
    case ExportKind::ShareableCopy: return "Make shareable";
    }
    // Reached only by a value that matches no case. The switch has no default, so a compiler can
    // warn about a kind added without a name.
    return "Export";
}

FExportJobs::FExportJobs(fs::path modsFolder, fs::path storyFolder)
    : modsFolder_(std::move(modsFolder)), storyFolder_(std::move(storyFolder))
{
}

FExportJobs::~FExportJobs()
{
    // The step works on an export object owned by a member, so the members must not be destroyed
    // before it ends.
    if (running_.valid())
        running_.wait();
}

// Writes the index only on success. A missing disc ends as Unavailable without a log line, while a
// disc whose index cannot be loaded goes through Fail and is logged. Callers return false on null
// and leave the status as set here.
const DiscImage* FExportJobs::PrepareExportDisc(ExportKind kind, const DiscSet& discs, int discNumber,
                                                DiscFileIndex& index)
{
    status_.kind = kind;
    const DiscImage* disc = discs.findForDiscNumber(discNumber);
    if (!disc) {
        // Begin, which sets the counts otherwise, is not reached, so those of the previous export
        // are cleared here.
        status_.done = 0;
        status_.total = 0;
        Change(ExportState::Unavailable);
        return nullptr;
    }
    Result<DiscFileIndex> loaded = loadDiscFileIndex(*disc);
    if (loaded.failed()) {
        Fail(kind, loaded.error());
        return nullptr;
    }
    index = std::move(*loaded);
    return disc;
}

bool FExportJobs::BeginTextureExport(const DiscSet& discs, const fs::path& texturesFolder,
                                     const std::string& assetsFolder)
{
    // Busy rather than Running: after a cancel the old step may still be working on its export
    // object, and storing a new one would free it under the worker. The other Begin methods check
    // for the same reason.
    if (Busy())
        return false;
    DiscFileIndex index;
    const DiscImage* disc = PrepareExportDisc(ExportKind::Textures, discs, 1, index);
    if (!disc)
        return false;
    // The pictures go to "original", so a link there is refused with the others.
    const Result<fs::path> folder = ResolveExportFolder(assetsFolder, texturesFolder / "original");
    if (folder.failed()) {
        Fail(ExportKind::Textures, folder.error());
        return false;
    }
    // parent_path takes off the "original" that was added for the link check, so the export gets
    // the textures folder.
    Result<std::unique_ptr<TextureExport>> job = CreateTextureExport(*disc, index, folder->parent_path());
    if (job.failed()) {
        Fail(ExportKind::Textures, job.error());
        return false;
    }
    textures_ = std::move(*job);
    // The callbacks capture this plain pointer, which stays good until ResetExportJobs drops both
    // the callbacks and the object.
    TextureExport* running = textures_.get();
    Begin(ExportKind::Textures, {running->total(),
                                 [running] { return running->exportNext(); },
                                 [running] { return running->done(); },
                                 {},
                                 concat("Textures exported to ", assetsFolder)});
    LogCorvath.log("Exporting textures to %s", texturesFolder.string().c_str());
    return true;
}

bool FExportJobs::BeginMusicExport(const DiscSet& discs, const fs::path& musicFolder, const std::string& assetsFolder)
{
    if (Busy())
        return false;
    DiscFileIndex index;
    const DiscImage* disc = PrepareExportDisc(ExportKind::MusicWavs, discs, 1, index);
    if (!disc)
        return false;
    const Result<fs::path> folder = ResolveExportFolder(assetsFolder, musicFolder);
    // A refused folder is turned into a failed job, so one check below reports either failure, and
    // the folder is read only when it resolved.
    Result<std::unique_ptr<MusicExport>> job = folder.failed()
                                                   ? Result<std::unique_ptr<MusicExport>>(failure(folder.error()))
                                                   : startMusicExport(*disc, index, *folder);
    if (job.failed()) {
        Fail(ExportKind::MusicWavs, job.error());
        return false;
    }
    music_ = std::move(*job);
    MusicExport* running = music_.get();
    // Progress counts whole songs while a step covers a number of frames, so several steps can
    // pass before the count moves.
    Begin(ExportKind::MusicWavs, {static_cast<u64>(running->progress().songCount),
                                  [running] { return running->exportNext(kMusicFramesPerStep); },
                                  [running] { return static_cast<u64>(running->progress().songsDone); },
                                  {},
                                  concat("Music WAVs exported to ", assetsFolder)});
    LogCorvath.log("Exporting music WAVs to %s", assetsFolder.c_str());
    return true;
}

bool FExportJobs::BeginTextExport(const DiscSet& discs, const fs::path& textFolder, const fs::path& fontFolder,
                                  const std::string& assetsFolder)
{
    if (Busy())
        return false;
    DiscFileIndex index;
    const DiscImage* disc = PrepareExportDisc(ExportKind::TextAndFont, discs, 1, index);
    if (!disc)
        return false;
    const Result<fs::path> text = ResolveExportFolder(assetsFolder, textFolder);
    const Result<fs::path> font = ResolveExportFolder(assetsFolder, fontFolder);
    // Both folders must resolve before anything starts; if both fail, the text folder's failure is
    // the one reported.
    Result<std::unique_ptr<TextExport>> job = text.failed() ? Result<std::unique_ptr<TextExport>>(failure(text.error()))
                                              : font.failed()
                                                  ? Result<std::unique_ptr<TextExport>>(failure(font.error()))
                                                  : startTextExport(*disc, index, *text, *font);
    if (job.failed()) {
        Fail(ExportKind::TextAndFont, job.error());
        return false;
    }
    text_ = std::move(*job);
    TextExport* running = text_.get();
    // The font folder is captured by value because the finish callback runs in a later frame, when
    // the local result is gone. It saves the picture once the last step has succeeded.
    Begin(ExportKind::TextAndFont, {running->stepCount(), [running] { return running->exportNext(); },
                                    [running] { return static_cast<u64>(running->progress()); },
                                    [running, fontFolder = *font] { return SaveFontPicture(*running, fontFolder); },
                                    concat("Text and font exported to ", assetsFolder)});
    LogCorvath.log("Exporting text to %s", textFolder.string().c_str());
    return true;
}

bool FExportJobs::BeginDisc2Export(const DiscSet& discs)
{
    if (Busy())
        return false;
    DiscFileIndex index;
    const DiscImage* disc = PrepareExportDisc(ExportKind::Disc2, discs, 2, index);
    if (!disc)
        return false;
    // A Mods folder that is a link is resolved here, not refused: this path does not go through
    // ResolveExportFolder.
    const fs::path folder = canonicalOf(modsFolder_) / kExportFolder;
    Result<std::unique_ptr<Disc2Export>> job = startDisc2Export(*disc, index, folder);
    if (job.failed()) {
        Fail(ExportKind::Disc2, job.error());
        return false;
    }
    disc2_ = std::move(*job);
    Disc2Export* running = disc2_.get();
    Begin(ExportKind::Disc2, {static_cast<u64>(running->total()),
                              [running] { return exportDisc2(*running); },
                              [running] { return static_cast<u64>(running->done()); },
                              {},
                              concat("Disc 2 exported to ", folder.string())});
    LogCorvath.log("Exporting Disc 2 to %s", folder.string().c_str());
    return true;
}

fs::path FExportJobs::ExpansionFolder(std::string_view folderName) const
{
    return canonicalOf(modsFolder_) / std::string(folderName);
}

bool FExportJobs::ShareableCopyExists(const fs::path& expansion)
{
    std::error_code error;
    // A link whose target is gone counts as present too, because the link itself is looked at.
    return fs::exists(fs::symlink_status(shareableName(expansion), error));
}

bool FExportJobs::BeginShareableCopy(const DiscSet& discs, const fs::path& folder)
{
    if (Busy())
        return false;
    DiscFileIndex index;
    // Disc 1 is preferred and disc 2 is taken in its absence. With neither, the search for disc 2
    // fails too and the status becomes Unavailable.
    const DiscImage* disc =
        PrepareExportDisc(ExportKind::ShareableCopy, discs, discs.findForDiscNumber(1) ? 1 : 2, index);
    if (!disc)
        return false;
    const Result<Disc2Expansion> story = readStoryDocuments(storyFolder_);
    Result<std::unique_ptr<ShareableCopy>> job = story.failed()
                                                     ? Result<std::unique_ptr<ShareableCopy>>(failure(story.error()))
                                                     : ShareableCopy::create(*disc, index, *story, folder);
    if (job.failed()) {
        Fail(ExportKind::ShareableCopy, job.error());
        return false;
    }
    shareable_ = std::move(*job);
    ShareableCopy* running = shareable_.get();
    Begin(ExportKind::ShareableCopy,
          {static_cast<u64>(running->steps()), [running] { return running->copyNext(); },
           [running] { return static_cast<u64>(running->progress()); }, [running] { return LogLeftOut(*running); },
           concat("The Disc 2 expansion's shareable copy written to ", shareableName(folder).string())});
    LogCorvath.log("Making the Disc 2 expansion in %s shareable", folder.string().c_str());
    return true;
}

// Submits nothing: the first step goes to the worker at the next StepExportJob. The job is moved
// in whole, so no callback of an earlier export survives.
void FExportJobs::Begin(ExportKind kind, Job job)
{
    job_ = std::move(job);
    status_.kind = kind;
    status_.total = job_.total;
    status_.done = 0;
    Change(ExportState::Working);
}

// The state changes at once, but the export object is freed here only when no step is out.
// Otherwise Running is false and Busy stays true until StepExportJob collects the step and cleans
// up.
void FExportJobs::Cancel()
{
    if (!Running())
        return;
    Change(ExportState::Cancelled);
    if (!running_.valid())
        ResetExportJobs();
}

// Collecting and submitting fall in different calls, so an export moves on by at most one step in
// two frames. Between them no step is running, which lets the progress and finish callbacks read
// the export object without a lock.
void FExportJobs::StepExportJob()
{
    if (running_.valid()) {
        if (platform::isReady(running_))
            Collect();
        return;
    }
    if (!Running())
        return ResetExportJobs();
    if (job_.step)
        running_ = pool_.submit(job_.step);
}

// A step's result has three meanings: a failure ends the export, false asks for another step, and
// true says that was the last one.
void FExportJobs::Collect()
{
    // get() also leaves the future invalid, so Busy no longer counts this step and the export
    // object may be freed below.
    const Result<bool> stepped = running_.get();
    // Cancelled while the step ran: its result is dropped, even a failure, and the state stays
    // Cancelled.
    if (!Running())
        return ResetExportJobs();
    if (stepped.failed())
        return Fail(status_.kind, stepped.error());
    // The revision moves only when the count did, so steps without visible progress do not look
    // like a change.
    if (const u64 done = job_.done(); done != status_.done) {
        status_.done = done;
        ++status_.revision;
    }
    if (!*stepped)
        return;
    // Must come before the reset, since the finish callbacks read the export object and the
    // sentence logged after them lives in the job.
    if (job_.finish)
        if (const Outcome finished = job_.finish(); finished.failed())
            return Fail(status_.kind, finished.error());
    LogCorvath.log("%s", job_.doneSentence.c_str());
    ResetExportJobs();
    Change(ExportState::Done);
}

// Call it only while no step is out, because a submitted step still uses the object freed here.
// Callers make sure by checking the future, by having just collected it, or by having passed the
// Busy check.
void FExportJobs::ResetExportJobs()
{
    job_ = {};
    textures_.reset();
    music_.reset();
    text_.reset();
    disc2_.reset();
    shareable_.reset();
}

void FExportJobs::Fail(ExportKind kind, const std::string& sentence)
{
    // The name is copied into a string because %s needs a terminating zero, which a string_view
    // does not promise.
    LogCorvath.error("%s: %s", std::string(ExportName(kind)).c_str(), sentence.c_str());
    status_.kind = kind;
    ResetExportJobs();
    Change(ExportState::Failed);
}

void FExportJobs::Change(ExportState state)
{
    status_.state = state;
    ++status_.revision;
}

} // namespace corvath
