// The GPU tables through which the passes find, for any texel of any texture page and palette, whether a replacement
// picture covers it and where that picture lies in an atlas. They are rebuilt only where the list of replacements
// changed.
#pragma once

#include "Platform/Gpu/Texture.h"
#include "Rendering/TexturePacks/TexturePicture.h"
#include "graphics/texture/TextureRef.h"

#include <array>
#include <map>
#include <memory>
#include <unordered_map>

namespace corvath {

/// One texture use that a picture replaces.
struct FTextureReplacement {
    TextureRef Texture;
    FTexturePicturePtr Picture;
    /// The palette colours that the picture was found for; null for direct colour.
    SharedPalette Palette;

    /// The same picture and palette objects, not equal contents.
    friend bool operator==(const FTextureReplacement&, const FTextureReplacement&) = default;
};

class FTextureReplacementTables {
public:
    static constexpr int kBlockSize = 64;
    static constexpr int kAtlasBlocksAcross = 128;
    static constexpr int kFirstAtlasRows = 8;
    static constexpr int kLargestAtlasRows = 256;
    static constexpr int kMapsAcross = 16;
    static constexpr int kTablesAcross = 1024;
    static constexpr int kPaletteWidth = 256;

    /// `maxTextureSize` is the GPU's longest side, which no table outgrows.
    explicit FTextureReplacementTables(int maxTextureSize);

    void Update(std::span<const FTextureReplacement> replacements);

    // For the passes.
    const platform::Texture& Views() const { return *views_; }
    const platform::Texture& RegionMaps() const { return *maps_; }
    const platform::Texture& Regions() const { return *regions_; }
    const platform::Texture& Palettes() const { return *palettes_; }
    const platform::Texture& Atlas() const { return *atlas_; }
    u32 ReplacementMask() const { return mask_; }
    u32 ReplacementCount() const { return count_; }

    int AtlasRows() const { return atlasRows_; }
    size_t LiveViews() const { return viewIndices_.size(); }
    size_t LiveMaps() const { return regionMaps_.size(); }

private:
    using Uint4 = std::array<u32, 4>;

    struct FPlacement {
        FTexturePicturePtr Picture;
        int FirstBlock = 0;
        int BlockCount = 0;
        s64 LastUse = 0;
    };
    struct FBlockRun {
        int First = 0;
        int Count = 0;
    };
    struct FRegionMap {
        int Index = 0;
        std::vector<int> Views;
        std::vector<u16> Values;
    };

    const FPlacement* PlaceInAtlas(const FTexturePicturePtr& picture);
    bool TakeFreeBlocks(int count, int& first);
    void FreeAtlasRange(int first, int count);
    bool GrowAtlas();
    /// The view's index, and whether its table entries changed; none when no more views fit.
    std::optional<std::pair<int, bool>> PlaceView(const FTextureReplacement& replacement, const FPlacement& placement);
    bool BuildRegionMap(TextureFlags flags, const std::vector<int>& views, const std::vector<int>& changed);
    void RebuildViewHash();

    void UploadPicture(const FPlacement& placement);
    void UploadMap(const FRegionMap& map);
    void MakeAtlas(int rows);
    void MakeMaps(int rows);

    const int maxTextureSize_;
    s64 updates_ = 0;

    std::unordered_map<const FTexturePicture*, FPlacement> placements_;
    std::vector<FBlockRun> freeBlocks_;
    int atlasRows_ = 0;
    bool warnedOfAtlas_ = false;

    std::map<FTextureReplacement, int, bool (*)(const FTextureReplacement&, const FTextureReplacement&)> viewIndices_;
    std::vector<int> freeViews_;
    std::vector<s64> viewLastUse_;
    std::vector<Uint4> regionWords_;
    std::vector<u16> paletteRows_;

    std::unordered_map<TextureFlags, FRegionMap> regionMaps_;
    std::vector<int> freeMaps_;
    int mapsMade_ = 0;
    int mapRows_ = 0;

    std::unique_ptr<platform::Texture> views_;
    std::unique_ptr<platform::Texture> maps_;
    std::unique_ptr<platform::Texture> regions_;
    std::unique_ptr<platform::Texture> palettes_;
    std::unique_ptr<platform::Texture> atlas_;
    u32 mask_ = 0;
    u32 count_ = 0;
};

} // namespace corvath
