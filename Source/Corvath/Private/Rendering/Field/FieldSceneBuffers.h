// The seven arrays that one draw of the 3-D scene reads. The static half is uploaded once for each map and kept with
// its `FFieldStaticScene`; the rest is uploaded for every draw, or kept by a picture that is drawn again and again and
// written where it changed, widened for a window wider than the console's picture.
#pragma once

#include "Rendering/DecodedTexels.h"
#include "Rendering/DrawList/ScreenDrawListData.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace platform {
class StorageBuffer;
}

namespace corvath {

/// In the order that the shaders name them.
struct FFieldSceneBuffers {
    std::shared_ptr<const platform::StorageBuffer> Corners;
    std::shared_ptr<const platform::StorageBuffer> Polygons;
    std::shared_ptr<const platform::StorageBuffer> DynamicCorners;
    std::shared_ptr<const platform::StorageBuffer> DynamicPolygons;
    std::shared_ptr<const platform::StorageBuffer> Order;
    std::unique_ptr<platform::StorageBuffer> Objects;
    std::shared_ptr<const platform::StorageBuffer> Colors;

    /// The textures that `DynamicPolygons` sample, where they were kept; none to find them for each draw.
    std::shared_ptr<const std::vector<FTexelUse>> DynamicTexelUses;

    /// What `Objects` and `DynamicCorners` hold, for the draws to tell where they fall.
    std::vector<std::array<float, 4>> ObjectRows;
    /// The draw list's own corners, or `MovedCorners` where the scene stretches with a wide window.
    std::span<const FFieldCorner> DynamicCornerPlaces;
    std::vector<FFieldCorner> MovedCorners;
};

/// A buffer kept from one draw of a picture to the next, into which only the elements that changed are written.
template <class Element>
class FKeptBuffer {
public:
    /// A buffer that holds `elements`. `Changed` tells whether they differ from those of the last upload.
    std::shared_ptr<const platform::StorageBuffer> Upload(const std::string& name,
                                                          const std::vector<Element>& elements);
    bool Changed() const { return bChanged; }

private:
    std::shared_ptr<platform::StorageBuffer> Buffer;
    /// What `Buffer` holds.
    std::vector<Element> Held;
    bool bChanged = true;
};

/// What a picture that is drawn again and again from one draw list keeps of its scene's buffers, so that its GPU
/// objects are made once and only what changed between two draws is uploaded.
struct FKeptSceneBuffers {
    FKeptBuffer<FFieldCorner> DynamicCorners;
    FKeptBuffer<FFieldPolygon> DynamicPolygons;
    FKeptBuffer<u32> Order;
    FKeptBuffer<FFieldColors> Colors;
    /// The storage of the last draw's moved corners, for the next.
    std::vector<FFieldCorner> SpareCorners;
    /// The textures that `DynamicPolygons` sample, found again only when they change.
    std::shared_ptr<const std::vector<FTexelUse>> DynamicTexelUses;
};

/// How much farther out than the console's picture a target of this size shows, from 1 up to that of 21:9.
float FieldSceneWidening(platform::Size target);

/// One row of a transform as the shaders read it.
using FObjectRow = std::array<float, 4>;

/// `objects` gets the draw list's own, and those moved outward by `factor` when the scene stretches with a wide
/// window; `corners` the draw list's corners so moved, or none where nothing moves. Gives whether it moved them.
bool WidenFieldScene(const FScreenDrawListData& data, float factor, std::vector<FObjectRow>& objects,
                     std::vector<FFieldCorner>& corners);

/// With `kept`, the dynamic half comes from its buffers, written where it changed.
FFieldSceneBuffers CreateFieldSceneBuffers(const FFieldStaticScene& scene, const FScreenDrawListData& data,
                                           platform::Size target, FKeptSceneBuffers* kept = nullptr);

} // namespace corvath
