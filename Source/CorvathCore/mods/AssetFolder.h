// One release's folder inside the player's Assets folder. The disc's files are exported into it, and while
// `assets.external` is on, an edited copy there is read in place of the disc's file. Game thread only.
#pragma once

#include "disc/image/DiscImage.h"
#include "disc/overlays/ExternalAssets.h"
#include "mods/AssetManifest.h"
#include "sound/music/MusicReplacements.h"

#include <map>

namespace corvath {

class AssetFolder final : public ExternalAssets {
public:
    AssetFolder(std::filesystem::path root, DiscImage disc, AssetManifest manifest);

    const std::filesystem::path& root() const { return root_; }

    /// Without overlays, for exports.
    const DiscImage& disc() const { return disc_; }
    const std::vector<AssetRecord>& records() const { return manifest_.records; }
    const std::string& manifestText() const { return manifest_.text; }

    /// Off when opened. A change forgets the movies opened so far, so that a replaced one is picked up.
    void setExternal(bool on);
    void setMusicReplacements(std::shared_ptr<const MusicReplacementMap> music) { music_ = std::move(music); }
    void setTextOverrides(std::shared_ptr<const TextOverrides> overrides) { textOverrides_ = std::move(overrides); }
    void setFontOverride(std::shared_ptr<const FontOverride> font) { fontOverride_ = std::move(font); }

    Result<std::optional<Bytes>> readFile(const DiscFileRecord& record) const override;
    Result<bool> readMovieReplacement(u32 sector, std::span<u8> buffer) override;
    Result<std::optional<Bytes>> readMusicReplacement(u64 songKey) const override;
    std::shared_ptr<const TextOverrides> textOverrides() const override;
    std::shared_ptr<const FontOverride> fontOverride() const override;

    /// How every export writes. False when the name is taken; what is there is left as it is.
    static Result<bool> writeFile(const std::filesystem::path& root, const std::filesystem::path& relative,
                                  ByteSpan bytes);

private:
    /// Null when the folder has no file for the record. `what` names it in a failure.
    Result<std::shared_ptr<const ByteSource>> openCopy(const AssetRecord& record, std::string_view what) const;
    Result<const ByteSource*> movieSource(const AssetRecord& movie);

    std::filesystem::path root_;
    DiscImage disc_;
    AssetManifest manifest_;
    std::map<u32, AssetRecord> movies_;
    bool external_ = false;
    std::shared_ptr<const MusicReplacementMap> music_;
    std::shared_ptr<const TextOverrides> textOverrides_;
    std::shared_ptr<const FontOverride> fontOverride_;

    /// By first sector. Null for a movie that was looked for and has no replacement.
    std::map<u32, std::shared_ptr<const ByteSource>> movieSources_;
};

/// Writes nothing. A folder whose manifest describes another disc layout is refused.
Result<std::shared_ptr<AssetFolder>> openAssetFolder(const std::filesystem::path& assetsFolder,
                                                     std::string_view sourceName, const DiscImage& disc,
                                                     const DiscFileIndex& index);

} // namespace corvath
