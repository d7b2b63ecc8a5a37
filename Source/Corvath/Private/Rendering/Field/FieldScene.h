// The records that the 3-D scene is drawn from, as the shaders read them, and the half of them that stays the same
// for a whole map. Corners and polygons are numbered across both halves, the static ones first.
#pragma once

#include "Rendering/DecodedTexels.h"
#include "graphics/texture/TextureRef.h"
#include "kernel/geometry/FloatMatrix.h"

#include <memory>
#include <span>

namespace platform {
class StorageBuffer;
}

namespace corvath {

struct MapScenery;
struct SceneryModelItem;

/// Stored as whole triangles.
struct FFieldCorner {
    FloatVector Position{}; ///< In the space of `Object`.
    u32 Polygon = 0;
    float U = 0;
    float V = 0;
    u32 Object = 0;
    u32 CornerNumber = 0; ///< Which of the polygon's four colours it takes.
};
static_assert(sizeof(FFieldCorner) == 32);

struct FFieldPolygon {
    static constexpr TextureFlags kUntextured = 0xFFFFFFFF;

    // The bits of `Flags`.
    static constexpr u32 kRawTexture = 1 << 0;
    static constexpr u32 kSprite = 1 << 2; ///< Sampled with the sprite filter.
    static constexpr u32 kRepeatingWindow = 1 << 3;
    static constexpr u32 kRoundShadow = 1 << 4;
    /// A world map or arena primitive's draw mode, which the flags carry in bits 5 and 6 and no pass reads.
    static constexpr int kDrawModeShift = 5;
    static constexpr int kDepthKeyShift = 8; ///< From here up: the depth key plus one, or 0 for none.

    TextureFlags Texture = kUntextured;
    u32 Flags = 0;
    /// The texels that may be sampled, with u in the low byte and v in the next.
    u32 WindowMin = 0;
    u32 WindowMax = 0;

    constexpr bool IsTextured() const { return Texture != kUntextured; }
    constexpr TexelBounds Window() const
    {
        return {u8(WindowMin), u8(WindowMin >> 8), u8(WindowMax), u8(WindowMax >> 8)};
    }
    constexpr void SetWindow(TexelBounds window)
    {
        WindowMin = window.left | window.top << 8;
        WindowMax = window.right | window.bottom << 8;
    }
};
static_assert(sizeof(FFieldPolygon) == 16);

/// A colour word, 0xBBGGRR, for each corner number. The first one's top byte may carry the polygon's frame flags.
using FFieldColors = std::array<u32, 4>;

/// Shared by the pictures of one map, and never changed once it is built.
struct FFieldStaticScene {
    // The bits of a model polygon's `ModelPolygonFlags` byte.
    static constexpr u8 kModelSemi = 1 << 0;
    static constexpr u8 kModelTextured = 1 << 1;
    static constexpr int kModelBlendShift = 2; ///< Two bits of the page's blend mode.
    static constexpr u8 kModelRoundShadow = 1 << 4;

    void BuildFromScenery(const MapScenery& scenery);
    /// Adds the map's model items after its scenery: item i is placed by the transform that follows the scenery's
    /// by i. `extraTextures` are what else the scene's pictures sample; `hash` is the scenery's, kept to compare.
    void BuildFromSceneryAndModels(const MapScenery& scenery, std::span<const SceneryModelItem> models, s32 hash,
                                   std::span<const TextureRef> extraTextures);

    s32 ModelPolygonCount() const { return static_cast<s32>(Polygons.size()) - SceneryPolygonCount; }

    std::vector<FFieldCorner> Corners;
    std::vector<FFieldPolygon> Polygons;
    /// One for each polygon, and then the number of corners.
    std::vector<s32> PartFirstCorners;
    /// The scenery polygons with a corner that is welded to another object's.
    std::vector<s32> RelitPolygons;
    s32 SceneryPolygonCount = 0;
    s32 SceneryHash = 0; ///< 0 when none was given.
    /// Counts the identity transform behind the scenery's too, which is thus the last of them.
    s32 SceneryObjectCount = 1;
    /// One for each polygon after the scenery's.
    std::vector<u8> ModelPolygonFlags;
    std::vector<TextureRef> TextureKeys;

    /// `Corners` and `Polygons` on the GPU, made by the first draw of the scene.
    mutable std::shared_ptr<const platform::StorageBuffer> CornerBuffer;
    mutable std::shared_ptr<const platform::StorageBuffer> PolygonBuffer;
    /// The texels that `Polygons` sample, listed by the first draw of the scene.
    mutable std::optional<std::vector<FTexelUse>> TexelUses;

private:
    void BuildSceneryPolygons(const MapScenery& scenery);
    // FieldSceneModels.cpp
    void AppendModels(std::span<const SceneryModelItem> models);
    void AppendRoundShadow(const SceneryModelItem& item, u32 object);
    void AppendModelPart(const SceneryModelItem& item, u32 object);
    void AppendModelPolygon(const FFieldPolygon& polygon, u8 flags);
};

} // namespace corvath
