// The seven arrays that one draw of the 3-D scene reads. The static half is uploaded once for each map and kept with
// its `FFieldStaticScene`; the rest is uploaded for every draw, widened for a window wider than the console's picture.
#pragma once

#include "Rendering/DrawList/ScreenDrawListData.h"

#include <array>
#include <memory>
#include <vector>

namespace platform {
class StorageBuffer;
}

namespace corvath {

/// In the order that the shaders name them.
struct FFieldSceneBuffers {
    std::shared_ptr<const platform::StorageBuffer> Corners;
    std::shared_ptr<const platform::StorageBuffer> Polygons;
    std::unique_ptr<platform::StorageBuffer> DynamicCorners;
    std::unique_ptr<platform::StorageBuffer> DynamicPolygons;
    std::unique_ptr<platform::StorageBuffer> Order;
    std::unique_ptr<platform::StorageBuffer> Objects;
    std::unique_ptr<platform::StorageBuffer> Colors;

    /// What `Objects` and `DynamicCorners` hold, for the draws to tell where they fall.
    std::vector<std::array<float, 4>> ObjectRows;
    std::vector<FFieldCorner> DynamicCornerPlaces;
};

/// How much farther out than the console's picture a target of this size shows, from 1 up to that of 21:9.
float FieldSceneWidening(platform::Size target);

/// One row of a transform as the shaders read it.
using FObjectRow = std::array<float, 4>;

/// `objects` and `corners` get the draw list's own, and those moved outward by `factor` when the scene stretches
/// with a wide window. Gives whether it moved them.
bool WidenFieldScene(const FScreenDrawListData& data, float factor, std::vector<FObjectRow>& objects,
                     std::vector<FFieldCorner>& corners);

FFieldSceneBuffers CreateFieldSceneBuffers(const FFieldStaticScene& scene, const FScreenDrawListData& data,
                                           platform::Size target);

} // namespace corvath
