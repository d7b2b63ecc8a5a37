// Keeps a copy of one of the core's `Vram`s on the GPU, for the passes to sample.
#pragma once

#include "Platform/Gpu/Texture.h"
#include "Rendering/DecodedTexels.h"
#include "Rendering/TextureReplacement/TextureReplacementState.h"
#include "graphics/vram/ChangedCells.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace platform {
class Gpu;
}

namespace corvath {

class FTexturePacks;
class Vram;
struct FFieldStaticScene;
struct FScreenDrawListData;
struct ScreenQuad;

/// The textures that a frame's picture draws, for texture replacement to look up.
struct FTextureUses {
    const FFieldStaticScene* Scenery = nullptr;
    std::span<const FScreenDrawListData* const> DrawLists;
    std::span<const std::vector<ScreenQuad>* const> Quads;
    std::span<const RegionTextureRef> ModelUses;
    std::span<const TextureRef> Extra;
};

/// The console's rows of VRAM read as 4-bit and as 8-bit texels, each texel enlarged four times across and down.
struct FUpscaledTexels {
    const platform::Texture* FourBit = nullptr;
    const platform::Texture* EightBit = nullptr;
};

/// Its producer shares it with every picture that samples it.
class FVramMirror {
public:
    FVramMirror();

    /// Uploads the whole of `vram`, unless it is as it was the last time. True when it did, which also undoes what
    /// was drawn into `GpuDrawnAreas`.
    bool FollowVram(const Vram& vram);

    /// While on, the edge bytes are uploaded too, which upscaling needs.
    void SetKeepChanges(bool on);

    /// The raw 16-bit words of all 1024 rows.
    platform::Texture& VramTexture() { return vramTexture_; }
    const platform::Texture& VramTexture() const { return vramTexture_; }

    /// Null unless it holds the edge bytes of what `VramTexture` holds.
    const platform::Texture* EdgesTexture() const { return edgesReady_ ? &edgesTexture_ : nullptr; }

    /// The cells that have changed since the last call.
    ChangedCells TakeChangedCells() { return std::exchange(changedCells_, {}); }

    /// When the packs replace or capture textures: looks up those that `uses` draw, and then follows `vram` as
    /// `FollowVram` does. `maxTextureSize` bounds the tables. Otherwise it only drops the replacements that were
    /// found while they were on; the producers follow the VRAM after each core frame anyway.
    bool FollowVramWithReplacements(FTexturePacks& packs, int maxTextureSize, const Vram& vram,
                                    const FTextureUses& uses);
    void FollowReplacements(FTexturePacks& packs, int maxTextureSize, const Vram& vram,
                            std::span<const TextureRef> uses, std::span<const RegionTextureRef> modelUses);
    /// Whether the texture reads what passes draw into VRAM; a screen use's palette counts too.
    bool TouchesGpuDrawnArea(const TextureRef& use, bool modelUse) const;

    /// Null until replacement has been on.
    const FTextureReplacementTables* ReplacementTables() const { return replacementTables_.get(); }

    /// Enlarges the texels of what changed since the last call. Both null until the edges are kept. The pictures call
    /// it as they draw, through their shared, unchanging mirror, so what it keeps is its own.
    FUpscaledTexels AddUpscalePasses(platform::Gpu& gpu) const;

    /// The tiles of decoded texels that `uses` read, brought up to date with `VramTexture`; none when they need more
    /// tiles than there are. The pictures call it as they draw, as they do `AddUpscalePasses`.
    std::optional<FDecodedTexelTiles> DecodeTexels(platform::Gpu& gpu, std::span<const FTexelUse> uses) const;

    /// Where passes draw into `VramTexture`, so that the core's pixels are not what is shown.
    std::vector<VramRect> GpuDrawnAreas;

    /// A draw into `VramTexture` that waits for the next picture that samples it. Draws run in the order given.
    void EnqueueDraw(std::function<void(platform::Gpu& gpu, platform::Texture& vram)> draw);
    /// Every picture that samples the mirror runs them first.
    void RunEnqueuedDraws(platform::Gpu& gpu) const;
    /// Forgets the draws that no picture has run yet, for a set that takes their place.
    void DropEnqueuedDraws() { enqueuedDraws_.clear(); }

private:
    void NoteChangedCells(const Vram& vram, bool everything);
    /// What an upload changes in `VramTexture`, for the decoded texels.
    void NoteTexelChanges(const Vram& vram, bool everything) const;
    void NoteGpuDrawnAreas() const;

    platform::Texture vramTexture_;
    platform::Texture edgesTexture_;

    // Of the last upload.
    bool hasUploaded_ = false;
    u32 vramSerial_ = 0;
    u32 generation_ = 0;

    bool keepChanges_ = false;
    bool forceFull_ = false;
    bool edgesReady_ = false;
    mutable ChangedCells changedCells_{};

    FTextureReplacementState replacements_;
    std::unique_ptr<FTextureReplacementTables> replacementTables_;
    bool replacementsActive_ = false;
    // Kept between frames, to spare the frames allocations.
    std::vector<TextureRef> frameUses_;
    std::vector<u32> useFlags_;
    std::vector<u32> pageFlags_;

    // Kept between frames while the changes are kept; index 0 for 4-bit texels, 1 for 8-bit texels.
    mutable std::array<std::unique_ptr<platform::Texture>, 2> doubledTexels_;
    mutable std::array<std::unique_ptr<platform::Texture>, 2> upscaledTexels_;

    mutable std::vector<std::function<void(platform::Gpu&)>> enqueuedDraws_;

    // Made by the first picture that decodes texels. The changes are those that it has not seen yet; the extra rows
    // are kept as last uploaded, as VRAM notes no changes in them.
    mutable std::unique_ptr<FDecodedTexels> decodedTexels_;
    mutable FVramChanges texelChanges_{};
    mutable std::vector<u16> uploadedExtraRows_;
};

} // namespace corvath
