// Texture packs in the layout of another emulator, whose pictures each replace one upload into VRAM as seen through
// one palette, named by the upload's hash and the palette's. A texture drawn over such uploads gets one composed
// picture: its own texels enlarged, with each matching pack picture drawn over the part that its upload covers.
#pragma once

#include "Rendering/TexturePacks/TexturePicture.h"
#include "graphics/texture/TextureSources.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace corvath {

class Vram;

/// The decoded pack files, shared by every compose task of one reading of the folder. The first task that needs a
/// file decodes it while the others wait for it.
class FBeetlePictureFileCache {
public:
    static constexpr s64 kByteLimit = 192 << 20;
    /// The largest pack file decoded, told from its header: as large as any replacement may be.
    static constexpr size_t kLargestFilePixels = 0x4000000;

    explicit FBeetlePictureFileCache(std::filesystem::path canonicalFolder)
        : canonicalFolder_(std::move(canonicalFolder))
    {
    }

    /// Null after one warning. A file is decoded once.
    FTexturePicturePtr Load(const std::filesystem::path& path);

private:
    struct FEntry {
        std::mutex Lock;
        FTexturePicturePtr Picture;
        bool bLoaded = false;
        s64 Bytes = 0;
        u64 LastUse = 0;
    };

    FTexturePicturePtr Decode(const std::filesystem::path& path) const;
    /// Drops the least recently used files, but not `kept`, until the cache is within its limit.
    void Trim(const std::string& kept);

    const std::filesystem::path canonicalFolder_;
    std::mutex lock_;
    /// By path in lower case.
    std::unordered_map<std::string, std::shared_ptr<FEntry>> entries_;
    s64 totalBytes_ = 0;
    u64 useCount_ = 0;
};

/// One pack picture over one piece of a texture.
struct FBeetleMatch {
    std::filesystem::path Path;
    TextureSourcePiece Piece;
};

struct FBeetleMatches {
    TextureKey CompositeKey = 0;
    std::vector<FBeetleMatch> Matches;
};

class FBeetleTexturePack {
public:
    /// Reads the pack pictures' names among the files below `folder` that the pack listing gives.
    void Scan(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& files);
    void Reset(const std::filesystem::path& canonicalFolder);

    /// Of pictures with one name, the one in the shallowest folder wins, and then the first by path.
    bool Add(u64 key, std::filesystem::path path, s32 depth);

    /// None when no picture of the pack lies over the texture's uploads.
    std::optional<FBeetleMatches> Match(const Vram& vram, const TextureRef& texture, TextureKey key);
    /// One rectangle of the texture's page for each piece that a picture replaces.
    void AppendReplacedRegions(const Vram& vram, const TextureRef& texture, std::vector<TextureRef>& regions) const;

    bool Empty() const { return pictures_.empty(); }
    size_t Size() const { return pictures_.size(); }
    const std::shared_ptr<FBeetlePictureFileCache>& FileCache() const { return fileCache_; }

    /// Which upload categories the pictures may replace: bit c for source kind c.
    u8 CategoryMask = 255;

private:
    struct FPicture {
        std::filesystem::path Path;
        s32 Depth = 0;
    };

    /// `usedPair` receives the upload key and the palette hash that found the picture.
    const FPicture* Find(const TextureSourcePiece& piece, std::pair<u32, u32>& usedPair) const;

    std::unordered_map<u64, FPicture> pictures_;
    std::shared_ptr<FBeetlePictureFileCache> fileCache_;
    std::unordered_set<u64> loggedKeys_;
};

/// What a compose task takes with it.
struct FBeetleComposeJob {
    std::shared_ptr<FBeetlePictureFileCache> FileCache;
    /// The texture's own texels, at its size.
    FTexturePicture Base;
    std::vector<FBeetleMatch> Matches;
    s32 TexelsPerUnit = 1;
    u64 PixelBudget = 0;
};

FBeetleComposeJob MakeBeetleLoader(const FBeetleTexturePack& pack, const Vram& vram, const TextureRef& texture,
                                   std::vector<FBeetleMatch> matches, u64 pixelBudget);

/// Null when no match could be used.
FTexturePicturePtr ComposeBeetlePicture(const FBeetleComposeJob& job);

} // namespace corvath
