// The gears' models as one frame of the field draws them: a polygon for every part's primitive and for every
// model's ground shadow, the cloths' triangles, and which of them the frame's draw order takes.
#pragma once

#include "fielddraw/sprites/SpriteModels.h"
#include "gears/model/GearCloth.h"
#include "gears/model/ModelParts.h"
#include "graphics/texture/TextureRef.h"

namespace corvath {

/// Which list of the `GearFrame` a gear part entry of the draw order points into.
enum class GearPartKind : u8 { Polygon = 1, Cloth = 2 };

/// A run of the frame's polygons: a model's shadow, or the primitives of one of its parts.
/// The references point into the model, and hold while the module keeps it: until the field's next frame.
struct GearTextureUse {
    s32 model = 0;
    /// Both null for the shadow.
    const BuiltModelPart* textureUse = nullptr;
    const MdlPart* part = nullptr;
    /// Of the shadow, along x and along z; 0 for a part.
    std::array<s16, 2> shadowHalfSizes{};
    u32 firstPolygon = 0;
    u32 polygonCount = 0;
    /// The model's measured size is 512 or more.
    bool large = false;
    /// Of a part, in the frame's transforms, once this frame has placed its model; -1 until then.
    s32 transform = -1;

    bool isShadow() const { return !textureUse; }
    bool operator==(const GearTextureUse&) const = default;
};

struct GearFrame {
    /// The uses of every model, slot by slot, each with its own run of `models.primitives`.
    std::vector<GearTextureUse> textureUses;
    /// The keyed textures of the models drawn, for texture packs to replace.
    std::vector<RegionTextureRef> resources;
    /// One transform for each part and one primitive for each polygon; a polygon that is not drawn keeps `drawn`
    /// clear, so that every polygon keeps its place from frame to frame. A shadow's corners are in the world's
    /// space and have no transform (`kInWorld`).
    SpriteModelFrame models;
    /// In the world's space, as the shadows are, which `worldView` takes into the view's.
    std::vector<ClothPolygon> cloths;
    Matrix worldView{};
    /// Changes whenever a model of the gears is built, replaced or freed.
    u32 changeKey = 0;

    /// Empties the lists for the next frame, keeping their room.
    void clear()
    {
        textureUses.clear();
        resources.clear();
        models.transforms.clear();
        models.primitives.clear();
        cloths.clear();
    }
};

} // namespace corvath
