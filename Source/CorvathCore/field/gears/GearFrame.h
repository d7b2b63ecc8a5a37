// The gears' models as one frame of the field draws them: a polygon for every part's primitive and for every
// model's ground shadow, the cloths' triangles, and which of them the frame's draw order takes.
#pragma once

#include "fielddraw/sprites/SpriteModels.h"
#include "gears/model/GearCloth.h"

namespace corvath {

/// Which list of the `GearFrame` a gear part entry of the draw order points into.
enum class GearPartKind : u8 { Polygon = 1, Cloth = 2 };

/// A run of the frame's polygons: a model's shadow, or the primitives of one of its parts.
struct GearTextureUse {
    s32 model = 0;
    std::optional<u16> part; ///< In the model's part array; none for the shadow.
    /// Of the shadow, along x and along z; 0 for a part.
    std::array<s16, 2> shadowHalfSizes{};
    u32 firstPolygon = 0;
    u32 polygonCount = 0;
    /// The model's overall scale is 512 or more.
    bool large = false;

    bool operator==(const GearTextureUse&) const = default;
};

struct GearFrame {
    /// The uses of every model, slot by slot, each with its own run of `models.primitives`.
    std::vector<GearTextureUse> textureUses;
    /// One transform for each use and one primitive for each polygon; a polygon that is not drawn keeps `drawn`
    /// clear, so that every polygon keeps its place from frame to frame.
    SpriteModelFrame models;
    /// In the world's space, which `clothView` takes into the view's.
    std::vector<ClothPolygon> cloths;
    Matrix clothView{};
    /// Changes whenever a model of the gears is built, replaced or freed.
    u32 changeKey = 0;
};

} // namespace corvath
