// The texture packs of one running game: which replacement pictures the textures folder holds, the pictures decoded
// so far, and the textures captured into it. The GPU side looks textures up here every frame; a lookup never waits
// for the disk, and answers "pending" until a later frame collects the decoded picture.
//
// Everything but the load and capture tasks runs on the game thread.
#pragma once

#include "Platform/System/TaskPool.h"
#include "Rendering/TexturePacks/TexturePackIndex.h"
#include "Rendering/TexturePacks/TexturePictureCache.h"

#include <future>
#include <unordered_set>

namespace corvath {

struct RgbaImage;

/// The settings that the packs follow.
struct FTexturePackSettings {
    std::filesystem::path TexturesFolder;
    bool bReplacementsOn = false;
    bool bCaptureOn = false;
    /// Which upload categories pictures in the other emulator's layout may replace.
    u8 CategoryMask = 255;
};

class FTexturePacks {
public:
    /// The largest picture, in pixels, that a lookup decodes.
    static constexpr u64 kPixelBudget = 0x4000000;
    /// Captures written at once; the rest wait for room.
    static constexpr size_t kCaptureWritesAtOnce = 8;
    /// Exports and captures lie in it; the packs never read it.
    static constexpr std::string_view kOriginalFolder = "original";

    FTexturePacks();
    /// Waits for every load and capture.
    ~FTexturePacks();

    /// Reads the folder afresh, unless nothing changed. Waits for the loads and captures of the previous settings
    /// first. The folder is listed in the background: until a later frame's `CollectTexturePackLoads` takes the
    /// list in, which raises the generation, every texture keeps the game's own texels.
    void Configure(const FTexturePackSettings& settings);
    /// Waits until the folder is listed, and takes the list in.
    void WaitForTexturePackIndex();

    /// `drawnWidth` x `drawnHeight` is the texture's size as the game draws it.
    FTexturePackLookup FindTexturePackPicture(TextureKey key, u32 drawnWidth, u32 drawnHeight, u64 pixelBudget);

    /// For a texture that the packs of keys have nothing for: a picture composed from the pack pictures over its
    /// uploads.
    FTexturePackLookup FindBeetlePackPicture(const Vram& vram, const TextureRef& texture, TextureKey key,
                                             u64 pixelBudget);
    /// The regions of a texture page that pack pictures replace.
    void AppendReplacedRegions(const Vram& vram, const TextureRef& texture, std::vector<TextureRef>& regions) const
    {
        index_.BeetlePack.AppendReplacedRegions(vram, texture, regions);
    }
    bool HasBeetlePictures() const { return !index_.BeetlePack.Empty(); }

    /// Takes in the loads that are done, and the folder's list once it is made, without waiting; gives the number of
    /// loads still running.
    int CollectTexturePackLoads();
    /// Negative `seconds` waits for all. True when none is left.
    bool WaitForTexturePackLoads(double seconds);

    bool HasRoomForTextureCapture();
    /// Writes the texture into the captured folder the first time its key is seen.
    void CaptureTexture(TextureKey key, const RgbaImage& image);
    void WaitForTextureCaptureWrites();
    bool IsCaptured(TextureKey key) const { return capturedKeys_.contains(key); }

    bool ReplacementsOn() const { return settings_.bReplacementsOn; }
    bool CaptureOn() const { return settings_.bCaptureOn; }
    /// Raised by every change of the settings, and by every load started.
    u64 PackGeneration() const { return packGeneration_; }
    u64 PackLoadsStarted() const { return packLoadsStarted_; }

    const FTexturePackIndex& Index() const { return index_; }

private:
    struct FInFlightLoad {
        std::future<FTexturePackLoadResult> Result;
        std::vector<TextureKey> Keys;
        s32 SheetIndex = -1;
    };

    void StartTexturePackLoad(TextureKey key, s32 sheetIndex, FTexturePackLoadJob job);
    void TakeListedIndex();
    void TakeLoadResult(FInFlightLoad& load);
    void RefreshCapturedKeys();
    std::filesystem::path CapturedPath(TextureKey key) const;

    FTexturePackSettings settings_;
    std::filesystem::path canonicalFolder_;
    bool configured_ = false;
    u64 packGeneration_ = 0;
    u64 packLoadsStarted_ = 0;

    FTexturePackIndex index_;
    /// The folder as it is being listed; not valid once taken in, or while replacements are off.
    std::future<FTexturePackIndex> listedIndex_;
    FTexturePictureCache cache_;
    std::vector<FInFlightLoad> inFlightLoads_;
    std::vector<std::future<bool>> captureWrites_;
    std::unordered_set<TextureKey> capturedKeys_;
    bool toldOfLinkedFolder_ = false;

    // Last, so that they finish their tasks while everything above still lives.
    platform::TaskPool loads_;
    platform::TaskPool captures_{1};
    /// A folder of many files takes a while to list, and must hold up neither the window nor a load.
    platform::TaskPool listings_{1};
};

} // namespace corvath
