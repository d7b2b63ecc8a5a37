// Lays the player's Assets folder over the discs: their own copies of the game's files, music, font and messages.
#pragma once

#include "Rendering/TexturePacks/TexturePacks.h"
#include "Shell/ChangeEvent.h"
#include "Shell/ExpansionJobs.h"
#include "disc/identity/DiscRelease.h"
#include "menu/base/AssetExports.h"
#include "mods/AssetFolder.h"
#include "sound/music/MusicReplacements.h"

namespace corvath {

class PlayerFolders;
class UGameDiscsSubsystem;
class UPlayerSettingsSubsystem;

/// The exports that the Options' pages start. Export Disc 2 and the shareable copy run; the others are refused, and
/// the log says so.
class UGameAssetsSubsystem final : public AssetExports {
public:
    UGameAssetsSubsystem(const PlayerFolders& folders, UGameDiscsSubsystem& discs, UPlayerSettingsSubsystem& settings);

    /// Gives an asset folder to each disc that has none yet.
    void RefreshAssetFolders();

    /// Replacement pictures and captures, as the settings ask.
    FTexturePacks& TexturePacks() { return texturePacks_; }

    ExportStatus status() const override { return expansionJobs_.Status(); }
    bool start(ExportKind kind) override;
    bool makeShareable(std::string_view folderName, bool replace) override;
    void cancel() override { expansionJobs_.Cancel(); }

    /// Once a frame: the running export's next step.
    void Tick() { expansionJobs_.Tick(); }

private:
    Outcome InstallAssetFolder(DiscRelease release);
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
    FExpansionJobs expansionJobs_;
};

} // namespace corvath
