/*
 * Finds, frame by frame, the replacement pictures for the textures that the screen and the models
 * use. `Gather` tracks each use in one of two maps that last between frames; a use is hashed again
 * only when the memory under it was written, and its key then goes to the packs. Model uses run
 * first, then screen uses, then a short wait for loads just started and another lookup. Only
 * screen uses enter the list that is compared with the previous one. `paletteVariants_` shares
 * pictures between palettes.
 */
#include "Rendering/TextureReplacement/TextureReplacementState.h"

#include "Rendering/TexturePacks/TexturePacks.h"
#include "graphics/texture/TextureDecoding.h"
#include "graphics/vram/Vram.h"

namespace corvath {
namespace {

/// The drawn size: the whole picture's when the rectangle is part of one.
std::pair<u32, u32> DrawnSize(const TextureRef& use)
{
    if (use.wholeWidth != 0)
        return {u16(use.wholeWidth), u16(use.wholeHeight)};
    return {use.width, use.height};
}

u32 ClutGeneration(const Vram& vram, TextureFlags flags)
{
    const TexturePage page = decodeTextureFlagsPage(flags);
    // Direct colour has no palette, and the constant 0 never reads as a palette change.
    if (page.depth == TexelDepth::Bits15)
        return 0;
    const ClutPosition clut = decodeTextureFlagsClut(flags);
    return vram.lastWriteIn(VramRect::of(clut.x, clut.y, paletteSize(page.depth), 1));
}

SharedPalette CopyClut(const Vram& vram, TextureFlags flags)
{
    // The colours are copied because video memory may change while the picture still needs the
    // palette it was found with. Null means no palette, which `ResolveScreenUse` uses as a test.
    ClutColours room;
    const std::span<const Colour15> colours = vram.readClut(flags, room);
    return colours.empty() ? nullptr : std::make_shared<const std::vector<Colour15>>(colours.begin(), colours.end());
}

u64 DigestPrefix(const TexelDigest& digest)
{
    // Taken from the texels alone, without the palette, so that recoloured uses of one texture
    // meet under one variant.
    return readBigEndianU64(digest.texels);
}

} // namespace

bool FTextureReplacementState::Gather(FTexturePacks& packs, const Vram& vram, std::span<const TextureRef> uses,
                                      std::span<const RegionTextureRef> modelUses, const FTouchTest& touches)
{
    // A raise that happens later in this call, such as by a load it starts, is noticed by the next
    // call, which then begins with empty maps.
    if (seenPackGeneration_ != packs.PackGeneration()) {
        seenPackGeneration_ = packs.PackGeneration();
        screenUses_.clear();
        modelUses_.clear();
        paletteVariants_.clear();
        ++generation_;
    }
    ++frame_;
    newReplacements_.clear();
    packs.CollectTexturePackLoads();
    const u64 loadsBefore = packs.PackLoadsStarted();

    // Comes before the screen uses, so that palette variants remembered here can serve them in the
    // same frame.
    GatherModelUses(packs, vram, modelUses, touches);

    usedThisFrame_.clear();
    for (const TextureRef& use : uses) {
        if (use.width == 0 || use.height == 0 || touches(use, false))
            continue;
        FEntry& entry = screenUses_[{vram.serial(), use}];
        // The entry's address is kept while later uses add entries, so the map must not move its
        // elements, and nothing may be evicted before the list below is filled.
        usedThisFrame_.emplace_back(&use, &entry);
        TrackScreenUse(packs, vram, use, entry);
        entry.LastUsedFrame = frame_;
    }

    // Loads left over from earlier frames cause no wait; their entries stay pending and are asked
    // for again while tracking.
    if (packs.PackLoadsStarted() != loadsBefore) {
        packs.WaitForTexturePackLoads(kLoadWait);
        ResolvePendingModelUses(packs);
        for (auto [use, entry] : usedThisFrame_) {
            if (entry->bPending)
                ResolveScreenUse(packs, *entry, vram, *use, true);
        }
        for (auto [use, entry] : usedThisFrame_) {
            if (!entry->Picture && entry->Generation != generation_)
                ResolveScreenUse(packs, *entry, vram, *use, true);
        }
    }

    for (auto [use, entry] : usedThisFrame_) {
        if (entry->Picture)
            newReplacements_.push_back({*use, entry->Picture, entry->Palette});
    }
    if (screenUses_.size() + modelUses_.size() > kLargestCache)
        EvictUnused();
    if (newReplacements_ == replacements_)
        return false;
    std::swap(newReplacements_, replacements_);
    return true;
}

void FTextureReplacementState::TrackScreenUse(FTexturePacks& packs, const Vram& vram, const TextureRef& use,
                                              FEntry& entry)
{
    const u32 texelGeneration = vram.lastWriteIn(use.vramRect());
    const u32 clutGeneration = ClutGeneration(vram, use.flags);
    if (!entry.bValid || texelGeneration != entry.TexelGeneration) {
        entry.Digest = hashTexels(vram, use);
        entry.Key = vram.textureKeyWithDigest(use, entry.Digest);
        entry.TexelGeneration = texelGeneration;
        entry.ClutGeneration = clutGeneration;
        entry.bValid = true;
        // Captured from the next frame on, once the texture has been seen to stay.
        entry.bCaptureWanted = packs.CaptureOn();
        // The old picture belonged to other texels, so it is not kept when the lookup finds none.
        ResolveScreenUse(packs, entry, vram, use, false);
        return;
    }
    // The texels are unchanged, so their digest is reused and only the key is made anew. The old
    // picture stays, with its old palette, unless the lookup finds another.
    if (clutGeneration != entry.ClutGeneration) {
        entry.ClutGeneration = clutGeneration;
        const TextureKey key = vram.textureKeyWithDigest(use, entry.Digest);
        if (key != entry.Key) {
            entry.Key = key;
            ResolveScreenUse(packs, entry, vram, use, true);
        }
    } else if (entry.bPending || (!entry.Picture && entry.Generation != generation_)) {
        ResolveScreenUse(packs, entry, vram, use, true);
    }
    Capture(packs, entry, [&] { return decodeTexture(vram, use); });
}

void FTextureReplacementState::ResolveScreenUse(FTexturePacks& packs, FEntry& entry, const Vram& vram,
                                                const TextureRef& use, bool keep)
{
    entry.Generation = generation_;
    const bool wholePage = use == makePageTextureRef(use.flags);
    const auto [width, height] = DrawnSize(use);
    FTexturePackLookup lookup = packs.FindTexturePackPicture(entry.Key, width, height, FTexturePacks::kPixelBudget);
    // A composed picture comes second, and is not sought while a load for the key is still
    // running.
    if (!lookup.Picture && !lookup.bPending && !wholePage)
        lookup = packs.FindBeetlePackPicture(vram, use, entry.Key, FTexturePacks::kPixelBudget);
    entry.bPending = lookup.bPending;
    if (lookup.Picture) {
        entry.Picture = std::move(lookup.Picture);
        entry.Palette = CopyClut(vram, use.flags);
        if (!wholePage && entry.Palette)
            RememberPaletteVariant(entry);
        return;
    }
    // The same texels under another palette take the picture, and the palette it was found with.
    if (!wholePage && CopyClut(vram, use.flags)) {
        // Example: a texture fades through four palettes, and the pack has a picture for the
        // first. The other three keys find nothing, but the digest is the same, so each takes the
        // first one's picture and palette. `bPending` stays as the lookup left it, so a running
        // load is still asked for later.
        if (const auto variant = paletteVariants_.find(DigestPrefix(entry.Digest)); variant != paletteVariants_.end()) {
            std::tie(entry.Picture, entry.Palette) = variant->second;
            return;
        }
    }
    if (!keep) {
        entry.Picture.reset();
        entry.Palette.reset();
    }
}

void FTextureReplacementState::GatherModelUses(FTexturePacks& packs, const Vram& vram,
                                               std::span<const RegionTextureRef> modelUses, const FTouchTest& touches)
{
    const std::pair made{vram.serial(), vram.generation()};
    // The regions are listed again only when the memory's serial or generation differs. An empty
    // `regionUsesOf_` equals no pair, which forces the first listing.
    if (regionUsesOf_ != made) {
        regionUses_.clear();
        regionTextureRefs(vram.regions(), regionUses_);
        regionUsesOf_ = made;
    }
    for (const RegionTextureRef& use : regionUses_)
        TrackModelUse(packs, vram, use, touches);
    for (const RegionTextureRef& use : modelUses)
        TrackModelUse(packs, vram, use, touches);
}

void FTextureReplacementState::TrackModelUse(FTexturePacks& packs, const Vram& vram, const RegionTextureRef& use,
                                             const FTouchTest& touches)
{
    const bool paletted = decodeTextureFlagsPage(use.texture.flags).depth != TexelDepth::Bits15;
    // Without its colours a paletted texture can be neither keyed nor decoded here.
    if ((paletted && !use.colours) || touches(use.texture, true))
        return;
    FEntry& entry = modelUses_[{vram.serial(), use.texture}];
    const u32 texelGeneration = vram.lastWriteIn(use.texture.vramRect());
    const std::span<const Colour15> colours =
        use.colours ? std::span<const Colour15>(*use.colours) : std::span<const Colour15>();
    if (!entry.bValid || texelGeneration != entry.TexelGeneration) {
        entry.Digest = hashTexels(vram, use.texture);
        entry.Key = textureKeyFromDigest(entry.Digest, colours);
        // A key that comes with the use wins for lookups, while captures go by the key computed
        // from texels and colours.
        entry.LookupKey = use.key != 0 ? use.key : entry.Key;
        entry.TexelGeneration = texelGeneration;
        entry.bValid = true;
        entry.bCaptureWanted = packs.CaptureOn();
        entry.Palette = paletted ? use.colours : nullptr;
        entry.Picture.reset();
        ResolveModelUse(packs, entry, use.texture);
    } else {
        if (use.key != 0 && use.key != entry.LookupKey) {
            entry.LookupKey = use.key;
            entry.Picture.reset();
            ResolveModelUse(packs, entry, use.texture);
        } else if (entry.bPending) {
            ResolveModelUse(packs, entry, use.texture);
        }
        Capture(packs, entry, [&] { return decodeTextureWithPalette(vram, use.texture, colours); });
    }
    entry.LastUsedFrame = frame_;
}

void FTextureReplacementState::ResolveModelUse(FTexturePacks& packs, FEntry& entry, const TextureRef& use)
{
    const auto [width, height] = DrawnSize(use);
    FTexturePackLookup lookup =
        packs.FindTexturePackPicture(entry.LookupKey, width, height, FTexturePacks::kPixelBudget);
    entry.bPending = lookup.bPending;
    // A miss leaves the entry as it is, so `TrackModelUse` clears the picture first when the
    // texels or the lookup key changed.
    if (!lookup.Picture)
        return;
    entry.Picture = std::move(lookup.Picture);
    if (entry.Palette)
        RememberPaletteVariant(entry);
}

void FTextureReplacementState::ResolvePendingModelUses(FTexturePacks& packs)
{
    for (auto& [key, entry] : modelUses_) {
        if (entry.bPending && entry.LastUsedFrame == frame_)
            ResolveModelUse(packs, entry, key.second);
    }
}

// Takes the decoding as a function, so that it costs nothing when the key is captured already or
// there is no room. The wish stays set only for lack of room.
void FTextureReplacementState::Capture(FTexturePacks& packs, FEntry& entry, const std::function<RgbaImage()>& decode)
{
    if (!entry.bCaptureWanted)
        return;
    if (packs.CaptureOn() && !packs.IsCaptured(entry.Key)) {
        // With no room the texture waits for a later frame.
        if (!packs.HasRoomForTextureCapture())
            return;
        packs.CaptureTexture(entry.Key, decode());
    }
    entry.bCaptureWanted = false;
}

void FTextureReplacementState::RememberPaletteVariant(const FEntry& entry)
{
    auto& variant = paletteVariants_[DigestPrefix(entry.Digest)];
    if (variant.first != entry.Picture || variant.second != entry.Palette)
        variant = {entry.Picture, entry.Palette};
}

void FTextureReplacementState::EvictUnused()
{
    // An entry last used in frame 100 goes from frame 101 + `kUnusedFrames` on. Palette variants
    // are not aged here.
    const auto unused = [&](const auto& item) { return item.second.LastUsedFrame + kUnusedFrames < frame_; };
    std::erase_if(screenUses_, unused);
    std::erase_if(modelUses_, unused);
}

void FTextureReplacementState::Clear()
{
    screenUses_.clear();
    modelUses_.clear();
    regionUses_.clear();
    // Makes the next `Gather` list the regions again, even for unchanged memory.
    regionUsesOf_.reset();
    paletteVariants_.clear();
    replacements_.clear();
    newReplacements_.clear();
    ++generation_;
}

} // namespace corvath
