// Readies the parts on a model's bones for drawing: lit, and with their textures at the model's place in VRAM.
#pragma once

#include "gears/model/GearCloth.h"
#include "gears/runtime/ModelBone.h"
#include "graphics/model/MdlLighting.h"

namespace corvath {

/// The lights that models are built under, as the geometry unit holds them.
struct GearLighting {
    Matrix light;
    Matrix colorMatrix;
    std::array<s32, 3> backColor{};
};

/// What models are drawn with where their owner has no lights of its own: one grey light from above.
GearLighting defaultGearLighting();

struct BuiltModelPart {
    u16 bone = 0;
    u16 part = 0;
    /// Both by polygon; an untextured one has words of 0.
    std::vector<MdlPrimitiveLight> lit;
    std::vector<TextureWordPair> textureWords;
};

/// The polygon keeps its depth, its blend mode and its palette's place within a group of 256 colours.
TextureWordPair textureWordsInPlace(const MdlPrimitive& polygon, const OptionalVramPlace& place);

/// One for each bone that carries a part. A part whose look on the console depends on what was drawn before it is
/// refused, and not drawn wrongly.
Result<std::vector<BuiltModelPart>> buildModelParts(std::span<const MdlPart> parts, std::span<const ModelBone> bones,
                                                    bool lightingOn, const OptionalVramPlace& place,
                                                    const std::optional<GearLighting>& lights);

} // namespace corvath
