// The Export page's "Export textures": every texture of the disc's assets as a PNG in a folder named by its asset,
// below the textures folder's "original", and index.tsv, which lists every use of a texture. One asset a step, on a
// worker. A file that is there is never written over, so a second export fills in what is missing; only index.tsv
// is written anew at the end of every whole run.
#pragma once

#include "Platform/System/TaskPool.h"
#include "base/Result.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "graphics/texture/TextureKey.h"

#include <filesystem>
#include <map>
#include <memory>

namespace corvath {

class AssetCatalogue;
struct AssetPicture;

class TextureExport {
public:
    ~TextureExport();

    /// True once the index is written.
    Result<bool> exportNext();

    u64 total() const;
    /// The entries handled.
    u64 done() const;

private:
    friend Result<std::unique_ptr<TextureExport>> CreateTextureExport(const DiscImage&, const DiscFileIndex&,
                                                                      const std::filesystem::path&);
    TextureExport(const DiscImage& disc, const DiscFileIndex& index, std::filesystem::path output);

    std::filesystem::path entryFolder(size_t entry) const;
    bool writeLoneTextures(const std::filesystem::path& folder, const std::vector<AssetPicture>& pictures);
    bool writeSheets(const std::filesystem::path& folder, const std::vector<AssetPicture>& pictures);
    bool writeSheet(const std::filesystem::path& base, const std::vector<const AssetPicture*>& group);
    bool shareEarlierTextures(size_t entry, size_t firstUse);
    bool writeIndex() const;

    DiscImage disc_;
    DiscFileIndex index_;
    std::unique_ptr<AssetCatalogue> catalogue_;
    std::filesystem::path output_;
    std::filesystem::path root_;
    /// The entry in whose folder each lone texture was written.
    std::map<TextureKey, u32> writtenKeys_;
    bool finished_ = false;
    /// For the lone textures of an entry, which are encoded in parallel.
    platform::TaskPool writers_;
};

/// Writes into `texturesFolder` / "original", which it makes.
Result<std::unique_ptr<TextureExport>> CreateTextureExport(const DiscImage& disc, const DiscFileIndex& index,
                                                           const std::filesystem::path& texturesFolder);

/// A texture that an earlier entry wrote, in a later entry's folder: a hard link where one can be made, else a
/// copy. False when the file is not there after all.
bool ShareTextureFile(const std::filesystem::path& from, const std::filesystem::path& to);

/// A lone texture's file: its key in 16 lower-case hex digits, and ".png".
std::string textureFileName(TextureKey key);

} // namespace corvath
