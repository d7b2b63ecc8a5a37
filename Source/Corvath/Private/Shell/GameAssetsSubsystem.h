// Lays the player's Assets folder over the discs: their own copies of the game's files, music, font and messages.
#pragma once

#include "Rendering/TexturePacks/TexturePacks.h"
#include "Shell/ChangeEvent.h"
#include "Shell/ExportJobs.h"
#include "disc/identity/DiscRelease.h"
#include "menu/base/AssetExports.h"
#include "mods/AssetFolder.h"
#include "mods/DiscExport.h"
#include "sound/music/MusicReplacements.h"

namespace corvath {

class PlayerFolders;
class UGameDiscsSubsystem;
class UPlayerSettingsSubsystem;

/// Runs the exports that the Options' pages start, one at a time. The disc dump advances one bounded slice each
/// frame; the music, the text and font, Export Disc 2 and the shareable copy run on a worker, a step at a time.
class UGameAssetsSubsystem final : public AssetExports {
public:
    UGameAssetsSubsystem(const PlayerFolders& folders, UGameDiscsSubsystem& discs, UPlayerSettingsSubsystem& settings);

    /// Gives an asset folder to each disc that has none yet.
    void RefreshAssetFolders();

    /// Replacement pictures and captures, as the settings ask.
    FTexturePacks& TexturePacks() { return texturePacks_; }

    /// The last export started.
    ExportStatus status() const override;
    bool start(ExportKind kind) override;
    bool makeShareable(std::string_view folderName, bool replace) override;
    void cancel() override;
    /// Also while the step of a cancelled export has not come back; no export starts until then.
    bool busy() const { return jobs_.Busy(); }

    /// Once a frame: the running export's next step.
    void Tick();

private:
    /// False when a disc's folder could not be opened.
    bool InstallAssetFolders();
    Outcome InstallAssetFolder(DiscRelease release);
    bool BeginDiscDump();
    void StepDiscDump();
    void RefreshDumpProgress();
    void FailDumpStep(const std::string& sentence);
    void FinishExport(const char* text, const std::string& folder);
    void SetState(ExportState state);
    void ApplySettings();
    void LoadMusicReplacements();
    void LoadFontAndTextOverrides();
    void ConfigureTexturePacks();

    // Looked for anew at each use, since the player may make them while the game runs.
    std::string MusicFolder() const { return FindAssetsChild("music"); }
    std::string FontFolder() const { return FindAssetsChild("font"); }
    std::string TextFolder() const { return FindAssetsChild("text"); }
    std::string TexturesFolder() const { return FindAssetsChild("textures"); }
    std::string FindAssetsChild(std::string_view name) const;

    const PlayerFolders& folders_;
    UGameDiscsSubsystem& discs_;
    const UPlayerSettingsSubsystem& settings_;

    std::map<DiscRelease, std::shared_ptr<AssetFolder>> assetFolders_;
    bool externalAssetsSeen_ = false;
    // Read whenever external assets are switched on; null before that, and after a failure.
    std::shared_ptr<const MusicReplacementMap> musicReplacements_;
    std::shared_ptr<const FontOverride> font_;
    std::shared_ptr<const TextOverrides> textOverrides_;
    FTexturePacks texturePacks_;
    FChangeEvent::FHandle settingsBinding_;
    FExportJobs jobs_;
    /// The expansion whose shareable copy the last request asked for.
    std::filesystem::path shareableSource_;

    /// The disc dump's. The worker's jobs keep their own.
    ExportStatus status_;
    bool dumpStartedLast_ = false;
    /// One for each asset folder, in release order; the one at `dumpIndex_` is written next.
    std::vector<std::unique_ptr<DiscExport>> dumps_;
    size_t dumpIndex_ = 0;
};

} // namespace corvath
