// The steps of `BuildScreenDrawList`. Whatever has a match in the previous frame is drawn on its way from there; the
// rest is drawn where the current frame has it.
#pragma once

#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/Field/FieldPolygons.h"
#include "kernel/geometry/Matrix.h"

#include <cstdlib>

namespace corvath {

struct DrawOrderEntry;
struct FieldFrameRecord;
struct MapScenery;
struct SpriteModelFrame;

/// What moves further in one frame has been put there, and is not blended.
inline constexpr s32 kLongestBlendedMove = 256;

/// On every axis.
inline bool IsWithin(const LongVector& a, const LongVector& b, s32 distance)
{
    return std::abs(s64{a.x} - b.x) <= distance && std::abs(s64{a.y} - b.y) <= distance &&
           std::abs(s64{a.z} - b.z) <= distance;
}

struct FDrawListConverter {
    void AppendGeometry();
    void AppendDrawOrder(TexelClassCache* texels);

    const MapScenery& Scenery;
    const FFieldStaticScene& Scene;
    const FieldFrameRecord& Record;
    const FieldFrameRecord* Previous; ///< Null unless the frames are blended.
    float Fraction;
    FScreenDrawListData& Data;
    s32 SceneNumber = 0; ///< That of the static scene.

private:
    // DrawListScenery.cpp
    void AppendSceneryTransforms();
    void AppendSceneryColors();
    void AppendAnimatedScenery();
    void AppendUnweldedScenery();
    /// Replaces a static polygon for this frame. The vertices are blended when there are as many `before`.
    void AppendSceneryPolygon(u32 polygon, std::span<const ShortVector> vertices, std::span<const ShortVector> before,
                              MdlTexel offset);
    void FillTransformSlots();

    // DrawListModels.cpp
    void AppendSceneColors();
    void AppendActorTransforms();
    void AppendShadows();
    PolygonRange ResolveSceneModel(const DrawOrderEntry& entry) const;
    /// The transform that a shadow hangs on.
    u32 ShadowObject(u8 transformId) const;
    u32 CameraObject() const;

    // DrawListConverter.cpp
    void AppendSpriteAnchors();
    void AppendSprites();
    void AppendWorldQuads();
    void AppendMovingPolygons();
    void AppendGearPolygons();
    void AppendGearCloths();
    /// A frame's models, and the view that its primitives placed in the world are seen by.
    struct FModelFrame {
        const SpriteModelFrame* Models = nullptr;
        Matrix WorldView = kIdentityMatrix;
    };
    /// Those with a match in `before` move from there; `corners` takes the first corner of each, or `kNone`. With
    /// `extendedWords` the texture words may name pages and palettes in the extra rows, as the gears' do.
    void AppendModelPrimitives(const FModelFrame& frame, const FModelFrame& before, std::vector<s32>& corners,
                               bool extendedWords = false);
    void AppendBackdrop();
    /// `place` is where the thing that it belongs to stands, if widening the scene should move it.
    void AppendPolygon(const FPolygonShape& shape, const FFieldPolygon& polygon, const FFieldColors& colors,
                       const std::optional<FloatVector>& place = std::nullopt);

    // DrawListOrder.cpp
    PolygonRange ResolveLayerEntry(const DrawOrderEntry& entry) const;
    PolygonRange ResolveGearPart(const DrawOrderEntry& entry) const;
    bool IsGearShadow(u32 polygon) const;
    bool IsBehindWave(const DrawOrderEntry& entry) const;
    void BuildWaveGrids();

    u32 IdentityObject() const { return Scene.SceneryObjectCount - 1; }
    s32 NextCorner() const { return static_cast<s32>(Data.DynamicCorners.size()); }
};

} // namespace corvath
