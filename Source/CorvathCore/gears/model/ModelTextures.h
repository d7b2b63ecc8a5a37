// Writes a model's textures into VRAM, and finds the keys by which a texture pack can name them.
#pragma once

#include "gears/model/GearCloth.h"
#include "graphics/texture/TextureRef.h"

namespace corvath {

class Vram;

/// Textures that are not the pack's own, with their own place.
struct ExtraTextures {
    std::span<const ModelTexture> textures;
    OptionalVramPlace place;
};

/// A key of 0 is that of a texture whose palette the model does not hold whole.
using ModelTextureImages = std::vector<RegionTextureRef>;

void placeModelTextures(Vram& vram, std::span<const ModelTexture> textures, const OptionalVramPlace& place);

/// The rectangles that the polygons and the cloths draw from, merged.
std::vector<TextureRef> listModelTextureUses(std::span<const MdlPart> parts, std::span<const GearCloth> cloths,
                                             const OptionalVramPlace& place);

/// The keys depend on the model's own blocks alone, not on what else a program has in VRAM.
ModelTextureImages cutModelTextureImages(const GearModelPack& pack, const OptionalVramPlace& place,
                                         std::span<const TextureRef> uses, const ExtraTextures& extra = {});

/// All three steps.
ModelTextureImages extractModelTextures(Vram& vram, const GearModelPack& pack, const OptionalVramPlace& place,
                                        const ExtraTextures& extra = {});

} // namespace corvath
