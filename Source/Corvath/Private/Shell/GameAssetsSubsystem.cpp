#include "Shell/GameAssetsSubsystem.h"

#include "CorvathLog.h"
#include "Platform/System/Folders.h"
#include "Shell/GameDiscsSubsystem.h"
#include "Shell/PlayerFolders.h"
#include "Shell/PlayerSettingsSubsystem.h"
#include "Shell/TextModFiles.h"
#include "disc/files/DiscFileIndex.h"

namespace corvath {

namespace {

const char* ExportName(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Textures: return "the texture export";
    case ExportKind::DiscAssets: return "the disc dump";
    case ExportKind::MusicWavs: return "the music export";
    case ExportKind::TextAndFont: return "the text export";
    case ExportKind::Disc2: return "the Disc 2 export";
    case ExportKind::ShareableCopy: return "the shareable copy";
    }
    return "an unknown export";
}

} // namespace

bool UGameAssetsSubsystem::start(ExportKind kind)
{
    if (kind == ExportKind::Disc2)
        return expansionJobs_.StartDisc2Export(discs_.Discs());
    LogCorvath.error("Disc assets: %s is not run yet", ExportName(kind));
    return false;
}

bool UGameAssetsSubsystem::makeShareable(std::string_view folderName, bool replace)
{
    bool exists = false;
    expansionJobs_.StartShareableCopy(discs_.Discs(), folderName, replace, exists);
    return exists;
}

UGameAssetsSubsystem::UGameAssetsSubsystem(const PlayerFolders& folders, UGameDiscsSubsystem& discs,
                                           UPlayerSettingsSubsystem& settings)
    : folders_(folders), discs_(discs), settings_(settings),
      settingsBinding_(settings.OnSettingsChanged.Add([this] { ApplySettings(); })),
      expansionJobs_(folders.ModsFolder(), platform::joinPath(discs.ContentFolder(), "Story"))
{
    RefreshAssetFolders();
}

void UGameAssetsSubsystem::RefreshAssetFolders()
{
    for (const DiscRelease release : discs_.Discs().releases()) {
        if (assetFolders_.contains(release))
            continue;
        if (const Outcome installed = InstallAssetFolder(release); installed.failed())
            LogCorvath.error("Disc assets: %s", installed.error().c_str());
    }
    ApplySettings();
}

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
    musicReplacements_ = listed.ok() ? *listed : nullptr;
    if (listed.ok())
        LogCorvath.log("Music replacements found: %d", int(musicReplacements_->size()));
    else
        LogCorvath.warning("Music replacements: %s", listed.error().c_str());
}

void UGameAssetsSubsystem::LoadFontAndTextOverrides()
{
    font_ = LoadFontSheet(FontFolder());
    textOverrides_ = LoadTextOverrides(TextFolder(), font_.get());
}

std::string UGameAssetsSubsystem::FindAssetsChild(std::string_view name) const
{
    return folders_.FindChildFolder(folders_.AssetsFolder(), name);
}

} // namespace corvath
