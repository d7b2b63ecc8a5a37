/*
 * Starts the exports asked for, and keeps an asset folder for each disc release in step with the
 * player's settings. The disc asset dump runs here, a slice in each Tick, while the other exports
 * go to the worker jobs. Each side has its own status record, and status() shows the one started
 * last. ApplySettings passes the replacements and the external switch to every installed folder,
 * so it has to run after folders are added as well as when settings change.
 */
#include "Shell/GameAssetsSubsystem.h"

#include "CorvathLog.h"
#include "Platform/System/Folders.h"
#include "Shell/GameDiscsSubsystem.h"
#include "Shell/PlayerFolders.h"
#include "Shell/PlayerSettingsSubsystem.h"
#include "Shell/TextModFiles.h"
#include "disc/files/DiscFileIndex.h"

namespace corvath {

bool UGameAssetsSubsystem::start(ExportKind kind)
{
    // The first half covers a dump, the second a worker export, including a cancelled one whose
    // step has not come back.
    if (status_.state == ExportState::Working || jobs_.Busy())
        return false;
    // Every export looks for discs added since the last, and none starts while a disc's folder cannot be opened.
    discs_.Rescan();
    status_.kind = kind;
    const bool installed = InstallAssetFolders();
    // Applied even when a folder failed to install, so those that did install get the settings.
    ApplySettings();
    if (!installed)
        return false;
    dumps_.clear();
    dumpIndex_ = 0;

    // Chooses the record status() shows: this subsystem's own for a dump, that of the jobs for the
    // rest.
    dumpStartedLast_ = kind == ExportKind::DiscAssets;
    switch (kind) {
    case ExportKind::Textures:
        return jobs_.BeginTextureExport(discs_.Discs(), TexturesFolder(), folders_.AssetsFolder());
    case ExportKind::DiscAssets: return BeginDiscDump();
    case ExportKind::MusicWavs: return jobs_.BeginMusicExport(discs_.Discs(), MusicFolder(), folders_.AssetsFolder());
    case ExportKind::TextAndFont:
        return jobs_.BeginTextExport(discs_.Discs(), TextFolder(), FontFolder(), folders_.AssetsFolder());
    case ExportKind::Disc2: return jobs_.BeginDisc2Export(discs_.Discs());
    case ExportKind::ShareableCopy: return jobs_.BeginShareableCopy(discs_.Discs(), shareableSource_);
    default: return false;
    }
}

// The revision is the sum of both records' revisions, neither of which goes down. With 4 and 7 the
// sum is 11, and a change in either makes it 12.
ExportStatus UGameAssetsSubsystem::status() const
{
    const ExportStatus expansion = jobs_.Status();
    ExportStatus last = dumpStartedLast_ ? status_ : expansion;
    // Either record's change is a change of the whole.
    last.revision = status_.revision + expansion.revision;
    return last;
}

void UGameAssetsSubsystem::cancel()
{
    // Does nothing when no worker export is running, so both sides can be asked without knowing
    // which is active.
    jobs_.Cancel();
    if (status_.state != ExportState::Working)
        return;
    for (const auto& dump : dumps_)
        dump->cancel();
    SetState(ExportState::Cancelled);
}

void UGameAssetsSubsystem::Tick()
{
    // Called even when nothing is working, because the step of a cancelled export still has to be
    // collected before another can start.
    jobs_.StepExportJob();
    if (status_.state == ExportState::Working && dumpIndex_ < dumps_.size())
        StepDiscDump();
}

bool UGameAssetsSubsystem::BeginDiscDump()
{
    status_.done = 0;
    status_.total = 0;
    SetState(ExportState::Working);
    const std::filesystem::path assets = folders_.AssetsFolder();
    // Passing the assets folder twice checks that folder itself for a link; the resolved path is
    // not used.
    if (const Result<std::filesystem::path> resolved = ResolveExportFolder(assets, assets); resolved.failed()) {
        FailDumpStep(resolved.error());
        return false;
    }
    for (const auto& [release, folder] : assetFolders_) {
        Result<std::unique_ptr<DiscExport>> dump = startDiscExport(*folder);
        if (!dump.ok()) {
            // Also cancels the dumps already created for earlier releases in this loop.
            FailDumpStep(dump.error());
            return false;
        }
        dumps_.push_back(std::move(*dump));
    }
    if (dumps_.empty()) {
        SetState(ExportState::Unavailable);
        return false;
    }
    // Sets the total before the first step, so the status does not show zero until then.
    RefreshDumpProgress();
    LogCorvath.log("Dumping disc assets to %s", folders_.AssetsFolder().c_str());
    return true;
}

void UGameAssetsSubsystem::StepDiscDump()
{
    const Result<bool> finished = dumps_[dumpIndex_]->exportNext(DiscExport::kTickBudget);
    if (!finished.ok())
        return FailDumpStep(finished.error());
    RefreshDumpProgress();
    // The index moves only when the current dump is finished. With two dumps, the first takes it
    // from 0 to 1 and the next Tick goes on with the second; that one takes it to 2, the size, and
    // the export is done.
    if (*finished && ++dumpIndex_ == dumps_.size())
        FinishExport("Disc assets dumped to", folders_.AssetsFolder());
}

void UGameAssetsSubsystem::RefreshDumpProgress()
{
    // In bytes: a dump is mostly a few large files.
    u64 done = 0;
    u64 total = 0;
    // Finished dumps stay in the sum, so progress runs on across discs: 100 of 100 and 20 of 300
    // show as 120 of 400.
    for (const auto& dump : dumps_) {
        done += dump->progress().bytesDone;
        total += dump->progress().bytesTotal;
    }
    if (done == status_.done && total == status_.total)
        return;
    status_.done = done;
    status_.total = total;
    ++status_.revision;
}

void UGameAssetsSubsystem::FailDumpStep(const std::string& sentence)
{
    for (const auto& dump : dumps_)
        dump->cancel();
    SetState(ExportState::Failed);
    LogCorvath.error("Disc assets: %s", sentence.c_str());
}

void UGameAssetsSubsystem::FinishExport(const char* text, const std::string& folder)
{
    SetState(ExportState::Done);
    LogCorvath.log("%s %s", text, folder.c_str());
}

void UGameAssetsSubsystem::SetState(ExportState state)
{
    status_.state = state;
    ++status_.revision;
}

// True only when a copy is there and may not be replaced. False does not promise that the export
// started; the status tells that.
bool UGameAssetsSubsystem::makeShareable(std::string_view folderName, bool replace)
{
    // Asked before anything else, so that the page can ask whether to replace it; the status stays the last
    // export's.
    const std::filesystem::path folder = jobs_.ExpansionFolder(folderName);
    if (!replace && FExportJobs::ShareableCopyExists(folder))
        return true;
    // Set before start(), which takes no folder and reads it from here.
    shareableSource_ = folder;
    start(ExportKind::ShareableCopy);
    return false;
}

UGameAssetsSubsystem::UGameAssetsSubsystem(const PlayerFolders& folders, UGameDiscsSubsystem& discs,
                                           UPlayerSettingsSubsystem& settings)
    : folders_(folders), discs_(discs), settings_(settings),
      settingsBinding_(settings.OnSettingsChanged.Add([this] { ApplySettings(); })),
      jobs_(folders.ModsFolder(), platform::joinPath(discs.ContentFolder(), "Story"))
{
    RefreshAssetFolders();
}

void UGameAssetsSubsystem::RefreshAssetFolders()
{
    // The result can be ignored, since a failure is already in the status and the log.
    InstallAssetFolders();
    ApplySettings();
}

bool UGameAssetsSubsystem::InstallAssetFolders()
{
    bool installedAll = true;
    for (const DiscRelease release : discs_.Discs().releases()) {
        // Releases already installed are skipped, so a later call tries only new ones and those
        // that failed before.
        if (assetFolders_.contains(release))
            continue;
        if (const Outcome installed = InstallAssetFolder(release); installed.failed()) {
            // The status is this subsystem's until the next export starts, so that the page shows the failure.
            dumpStartedLast_ = true;
            FailDumpStep(installed.error());
            // The loop goes on, so one release that fails does not keep the others from being
            // installed.
            installedAll = false;
        }
    }
    return installedAll;
}

// The release must come from the disc set, because the disc found is used without a check. The map
// entry is written last, so a failure on the way leaves the release out and it is tried again.
Outcome UGameAssetsSubsystem::InstallAssetFolder(DiscRelease release)
{
    DiscImage& disc = *discs_.Discs().find(release);
    CORVATH_TRY(index, loadDiscFileIndex(disc));
    CORVATH_TRY(folder, openAssetFolder(folders_.AssetsFolder(), releaseName(release), disc, index));
    disc.externalAssets = folder;
    assetFolders_[release] = folder;
    return {};
}

void UGameAssetsSubsystem::ApplySettings()
{
    const bool external = settings_.Settings().assets.external;
    // Files are read only when the setting goes from off to on. Other changes reuse what was
    // loaded, and switching it off and on again reads the files anew.
    if (external && !externalAssetsSeen_) {
        LoadMusicReplacements();
        LoadFontAndTextOverrides();
    }
    externalAssetsSeen_ = external;
    ConfigureTexturePacks();

    for (const auto& [release, folder] : assetFolders_) {
        folder->setMusicReplacements(musicReplacements_);
        folder->setTextOverrides(textOverrides_);
        folder->setFontOverride(font_);
        folder->setExternal(external);
    }
}

void UGameAssetsSubsystem::ConfigureTexturePacks()
{
    const AssetSettings& assets = settings_.Settings().assets;
    texturePacks_.Configure(
        {TexturesFolder(), assets.external, assets.captureTextures, assetPackKindMask(assets.packs)});
}

void UGameAssetsSubsystem::LoadMusicReplacements()
{
    const auto listed = listMusicReplacements(MusicFolder());
    // A failed listing drops the earlier replacements rather than keeping them.
    musicReplacements_ = listed.ok() ? *listed : nullptr;
    if (listed.ok())
        LogCorvath.log("Music replacements found: %d", int(musicReplacements_->size()));
    else
        LogCorvath.warning("Music replacements: %s", listed.error().c_str());
}

void UGameAssetsSubsystem::LoadFontAndTextOverrides()
{
    // The font comes first because the text overrides are loaded with its sheet.
    font_ = LoadFontSheet(FontFolder());
    textOverrides_ = LoadTextOverrides(TextFolder(), font_.get());
}

std::string UGameAssetsSubsystem::FindAssetsChild(std::string_view name) const
{
    return folders_.FindChildFolder(folders_.AssetsFolder(), name);
}

} // namespace corvath
