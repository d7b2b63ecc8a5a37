// What the textures folder holds: replacement pictures named by their texture's key, and sheets of many pictures
// with a description of where each one lies. Only paths are kept; the pictures are decoded by load jobs, which run
// on any thread.
#pragma once

#include "Rendering/TexturePacks/BeetleTexturePacks.h"
#include "Rendering/TexturePacks/TexturePicture.h"
#include "graphics/texture/PngSheet.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <unordered_map>

namespace corvath {

/// Never changed once read, so that the index and the loads of it may share it.
struct FTextureSheet {
    std::filesystem::path PngPath;
    SheetDescription Description;
};

using FTexturePackLoadJob = std::function<FTexturePackLoadResult()>;

/// A picture may be this many times its texture's drawn size, in each direction.
inline constexpr int kLargestPictureScale = 16;

struct FSheetPlace {
    s32 Sheet = 0;
    s32 Picture = 0;
};

class FTexturePackIndex {
public:
    /// Reads the names of the pack files below `folder`, leaving out its folder `excluded`.
    void Load(const std::filesystem::path& folder, const std::filesystem::path& canonicalFolder,
              std::string_view excluded);
    void Reset();

    /// None when the key is in the pack neither alone nor on a sheet.
    std::optional<FTexturePackLoadJob> MakeLoader(TextureKey key, u32 drawnWidth, u32 drawnHeight,
                                                  u64 pixelBudget) const;

    bool Holds(TextureKey key) const { return Pictures.contains(key) || SheetPictures.contains(key); }
    /// -1 for a key that is not on a sheet.
    s32 SheetOf(TextureKey key) const;

    std::filesystem::path CanonicalFolder;
    std::unordered_map<TextureKey, std::filesystem::path> Pictures;
    std::vector<std::shared_ptr<const FTextureSheet>> Sheets;
    std::unordered_map<TextureKey, FSheetPlace> SheetPictures;
    FBeetleTexturePack BeetlePack;

private:
    int AddPictures(const std::vector<std::filesystem::path>& files);
    int AddSheets(const std::vector<std::filesystem::path>& files);
};

/// The bodies of the load jobs.
FTexturePackLoadResult LoadReplacementPicture(const std::filesystem::path& path,
                                              const std::filesystem::path& canonicalFolder, TextureKey key,
                                              u32 drawnWidth, u32 drawnHeight, u64 pixelBudget);
FTexturePackLoadResult LoadSheetPicture(const FTextureSheet& sheet, const std::filesystem::path& canonicalFolder,
                                        TextureKey key, u32 drawnWidth, u32 drawnHeight, u64 pixelBudget);

} // namespace corvath
