// The half of the 3-D scene that is made anew for every frame of the application: transforms, colours, what moves,
// and the order to draw it all in.
#pragma once

#include "Platform/Geometry.h"
#include "Rendering/DrawList/DrawPassKind.h"
#include "Rendering/Field/FieldScene.h"
#include "field/camera/Backdrop.h"
#include "graphics/screen/KeyIndex.h"
#include "graphics/texture/TexelClassCache.h"
#include "kernel/settings/PictureSettings.h"

#include <limits>

namespace corvath {

/// How a pass uses depth and stencil. Without `TwoPassSprites` none does.
enum class DrawDepthMode : u8 {
    Off = 0,
    PrePass = 1,         ///< Lays down depth, and marks the pixels as a sprite's or a model's. No colour.
    SceneryPrePass = 2,  ///< Lays down the depth of scenery drawn as primitives. No colour.
    FloorPrePass = 3,    ///< The same for what of it is floor.
    Sorted = 4,          ///< In the game's order, but behind what the pre-pass found nearer.
    SortedPrimitive = 5, ///< As `Sorted`, for the primitives that scenery's depth may hide.
    Floor = 6,           ///< For what faces up from the floor.
    Visible = 7,         ///< The colour of what took part in the pre-pass, where it is the nearest.
    SpriteDepth = 8,     ///< Settles the depth of the sprite that was just drawn. No colour.
    Flat = 9,            ///< For what lies on the floor.
};

/// Whose depth margins a pass is drawn with.
enum class DrawGroup : u8 { Other, Model, Scenery };

/// A run of `Order` that is drawn with one state.
struct DrawListPass {
    u32 First = 0;
    u32 Count = 0;
    DrawPassKind Kind = DrawPassKind::Opaque;
    corvath::BlendMode BlendMode = BlendMode::Average;
    DrawDepthMode DepthMode = DrawDepthMode::Off;
    bool DepthFlag = false; ///< It may write depth.
    DrawGroup Group = DrawGroup::Other;

    bool operator==(const DrawListPass&) const = default;
};

/// What a polygon is, as far as sorting goes.
enum class PolygonRole : u8 {
    Other,
    Background, ///< Behind everything, whatever its depth.
    Scenery,
    Model,
    DepthSprite, ///< Stands upright at its anchor's depth.
    FlatSprite,  ///< Lies on the floor.
};

/// One entry of the game's drawing order, ready to be drawn.
struct PolygonRange {
    u32 FirstCorner = 0; ///< The static corners count first.
    s32 CornerCount = 0;
    bool Semi = false;
    bool Textured = false;
    PolygonRole Role = PolygonRole::Other;
    corvath::BlendMode BlendMode = BlendMode::Average;
    DrawGroup Group = DrawGroup::Other;
    corvath::TexelClasses TexelClasses = kAllTexelClasses;
    /// Untextured, but blended by a mode of its own rather than by that of the textured polygon before it.
    bool OwnBlendMode = false;
};

/// In pixels of the picture: where a corner of the wave's grid is drawn, and where it lies in the calm picture.
struct WaveVertex {
    float X = 0;
    float Y = 0;
    float U = 0;
    float V = 0;

    bool operator==(const WaveVertex&) const = default;
};
static_assert(sizeof(WaveVertex) == 16 && sizeof(FloatTransform) == 3 * 16);

/// Names a triangle of a gear's cloth from frame to frame.
struct FClothKey {
    u32 key = 0;
};

/// Where the sprites of one anchor go in this frame.
struct FSpriteAnchor {
    u32 Object = 0;
    FloatVector CornerOffset{}; ///< From the view's space into that of `Object`.
    FloatVector Place{};        ///< Of the anchor itself, in that space.
};

/// Dynamic polygons that lie near one another in one object's space: the box that holds all of their corners.
struct FSceneBlock {
    u32 Object = 0;
    FloatVector Low{};
    FloatVector High{};
};

struct FScreenDrawListData {
    static constexpr s32 kNone = -1;
    static constexpr s32 kRowsPerTransform = 3;

    /// Empties it, but keeps the storage.
    void Reset();
    void TakeSettings(const FieldSettings& settings);

    /// From an object's space into the view's. The shaders read each as three rows.
    std::vector<FloatTransform> Objects;
    /// The transforms from this row on place sprites, which face the screen wherever the camera goes.
    s32 FullTransformRows = std::numeric_limits<s32>::max();

    /// For every polygon, static or dynamic.
    std::vector<FFieldColors> Colors;
    std::vector<FFieldCorner> DynamicCorners;
    std::vector<FFieldPolygon> DynamicPolygons;
    std::vector<TextureRef> TextureRefs; ///< What the sprites sample.

    // Where each kind of thing begins in `DynamicCorners`. The sprites come first.
    s32 FirstObjectCorner = 0;
    std::vector<s32> MovingPolygonCorners; ///< `kNone` for one that is not drawn.
    std::vector<s32> GearPolygonCorners;   ///< Likewise, for each polygon of the gears.
    std::vector<s32> GearClothCorners;     ///< For each triangle of the gears' cloths.
    s32 FirstBackdropCorner = 0;
    s32 BackdropCornerCount = 0;
    /// For each static polygon `kNone`, or the first corner of the one that is drawn in its place.
    std::vector<s32> StaticPolygonReplacements;
    /// Where the shadows' corners begin, counting the static corners first.
    s32 FirstShadowCorner = 0;
    /// The frame is of the scene that the static scene was built for, so its models and shadows are drawn.
    bool SceneMatches = false;

    std::vector<BackdropPrimitive> BackdropPrimitives;
    std::vector<TextureRef> BackdropTextureRefs;

    /// For each dynamic polygon the block of `Blocks` that holds its corners, or `kNone`; empty where the polygons
    /// are not gathered. Only polygons whose corners stay as they were built until the list is built again are.
    std::vector<s32> PolygonBlocks;
    std::vector<FSceneBlock> Blocks;

    /// Corner numbers, three to a triangle.
    std::vector<u32> Order;
    std::vector<DrawListPass> Passes;
    /// For each pass, set when its polygons sample no texel that it leaves out, so that its pixel shader never
    /// discards. Empty, as if none did, until somebody looks (`FindPassesThatKeepEveryTexel`).
    std::vector<u8> PassKeepsEveryTexel;

    /// The picture is waved once `PassesBeforeWave` passes are drawn.
    bool WaveSplit = false;
    s32 PassesBeforeWave = 0;
    std::vector<WaveVertex> WaveGrid;
    std::vector<WaveVertex> WideWaveGrid;

    bool AreaIsPartial = false;
    platform::Rect Area;
    platform::Colour BackdropColor;
    float ProjectionDistance = 0;
    FloatVector FloorUp{}; ///< In the view's space; zero when there is no telling.

    TextureFilter FilterMode = TextureFilter::Nearest;
    TextureFilter SpriteFilterMode = TextureFilter::Nearest;
    AntiAliasing SampleMode = AntiAliasing::None;
    /// `field.sorting`: the sprites and gears are drawn in depth order, and with `SceneryInDepth` the scenery too.
    bool TwoPassSprites = false;
    bool SceneryInDepth = false;

    /// Some scenery stretches with a wide window. What follows is filled only then.
    bool WideScene = false;
    std::vector<s32> MovingSceneryObjects;
    /// For each transform, the one whose place decides how far it moves outward, or `kNone`.
    std::vector<s32> TransformSlots;
    /// For each dynamic corner, where the thing that it belongs to stands, in the space of the corner's transform.
    std::vector<FloatVector> CornerPositions;
    std::vector<u8> CornerHasPosition;

    // A builder's working lists, kept for their storage.
    std::vector<PolygonRange> Ranges;
    std::vector<FSpriteAnchor> SpriteAnchors;
    KeyIndex PreviousKeys;
    std::vector<FClothKey> ClothKeys;
};

/// Blends each axis and keeps its length, so that what turns does not shrink on the way.
void AppendTransform(FScreenDrawListData& data, const FloatMatrix& from, const FloatMatrix& to, float fraction);

/// Follows every transform with `change`. Those of sprites only move.
void RebaseTransforms(FScreenDrawListData& data, const FloatMatrix& change);

/// What takes a point from the view of one camera into the view of another. Empty when `from` has no inverse.
std::optional<FloatMatrix> CameraChange(const FloatMatrix& from, const FloatMatrix& to);

/// Shows what was built for one camera from another.
void RebaseFromTo(FScreenDrawListData& data, const FloatMatrix& from, const FloatMatrix& to);

} // namespace corvath
