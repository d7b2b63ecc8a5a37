// Which of a frame's textures the packs replace. Each texture use is remembered with the digest and key of its
// texels, so that a use costs a lookup and two checks of VRAM's cell generations unless its texels, its palette or
// the packs changed. Captures of textures seen for the first time ride on the same gathering.
#pragma once

#include "Rendering/TextureReplacement/TextureReplacementTables.h"
#include "graphics/texture/TextureKey.h"

#include <functional>

namespace corvath {

class FTexturePacks;
class Vram;
struct RgbaImage;

class FTextureReplacementState {
public:
    /// Said of a use whose texels the GPU draws itself: those are never replaced.
    using FTouchTest = std::function<bool(const TextureRef&, bool modelUse)>;

    /// Every pick of this many frames leaves out the uses not seen for a while.
    static constexpr size_t kLargestCache = 16384;
    static constexpr s64 kUnusedFrames = 600;
    /// Lets pictures whose loads start in a frame appear in it.
    static constexpr double kLoadWait = 0.008;

    /// True when the list of replacements changed.
    /// `modelUses` draw with palettes of their own.
    bool Gather(FTexturePacks& packs, const Vram& vram, std::span<const TextureRef> uses,
                std::span<const RegionTextureRef> modelUses, const FTouchTest& touches);
    void Clear();

    const std::vector<FTextureReplacement>& Replacements() const { return replacements_; }

private:
    struct FEntry {
        TexelDigest Digest;
        TextureKey Key = 0;
        TextureKey LookupKey = 0;
        u32 TexelGeneration = 0;
        u32 ClutGeneration = 0;
        s64 LastUsedFrame = 0;
        s64 Generation = 0;
        bool bValid = false;
        bool bCaptureWanted = false;
        bool bPending = false;
        FTexturePicturePtr Picture;
        SharedPalette Palette;
    };
    using FUseKey = std::pair<u32, TextureRef>;

    void TrackScreenUse(FTexturePacks& packs, const Vram& vram, const TextureRef& use, FEntry& entry);
    void ResolveScreenUse(FTexturePacks& packs, FEntry& entry, const Vram& vram, const TextureRef& use, bool keep);
    void GatherModelUses(FTexturePacks& packs, const Vram& vram, std::span<const RegionTextureRef> modelUses,
                         const FTouchTest& touches);
    void TrackModelUse(FTexturePacks& packs, const Vram& vram, const RegionTextureRef& use, const FTouchTest& touches);
    void ResolveModelUse(FTexturePacks& packs, FEntry& entry, const TextureRef& use);
    void ResolvePendingModelUses(FTexturePacks& packs);
    void Capture(FTexturePacks& packs, FEntry& entry, const std::function<RgbaImage()>& decode);
    void RememberPaletteVariant(const FEntry& entry);
    void EvictUnused();

    std::map<FUseKey, FEntry> screenUses_;
    std::vector<std::pair<const TextureRef*, FEntry*>> usedThisFrame_;
    std::map<FUseKey, FEntry> modelUses_;
    std::vector<RegionTextureRef> regionUses_;
    std::optional<std::pair<u32, u32>> regionUsesOf_; ///< The `Vram`'s serial and generation.
    std::unordered_map<u64, std::pair<FTexturePicturePtr, SharedPalette>> paletteVariants_;
    s64 generation_ = 0;
    std::vector<FTextureReplacement> replacements_;
    std::vector<FTextureReplacement> newReplacements_;
    s64 frame_ = 0;
    std::optional<u64> seenPackGeneration_;
};

} // namespace corvath
