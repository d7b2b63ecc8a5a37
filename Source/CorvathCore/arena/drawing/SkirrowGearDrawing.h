// The two gears of the bout drawn into the renderer's depth-sorted list: each joint posed into view space, each shown
// part lit by three lights (a fixed one, one from the opponent that flashes when it hits, and a dark one) and its
// polygons projected, classified against the screen and kept with both their screen and their view-space corners.
#pragma once

#include "arena/state/SkirrowGearModel.h"
#include "graphics/model/FlatLights.h"
#include "graphics/model/MdlLighting.h"
#include "kernel/geometry/GteContext.h"

namespace corvath {

class SkirrowArena;
struct SkirrowRenderer;

/// What one side is drawn with in one frame.
struct SkirrowGearDrawContext {
    /// The scene camera's, its transform the camera's.
    GteContext gte;
    /// The gear's place relative to the view's origin.
    LongVector origin{};
    FlatLights lights;
    /// The x limit of the screen that polygons are classified against.
    s32 screenWidth = 320;
    EnvironmentMapping environment{1, 1, 64, 64};
};

/// The kind of record that a gear's joints are drawn through.
inline constexpr u8 kSkirrowGearRecord = 3;
/// The kind of entry that a gear's polygon is.
inline constexpr u8 kSkirrowGearPolygon = 9;

/// Every joint after its parent; the roots, and the children of each joint, in ascending order.
std::vector<size_t> skirrowJointOrder(const std::vector<SkirrowGearJoint>& joints);

/// Side 0, then side 1, seen through `camera`.
void drawSkirrowGears(SkirrowRenderer& renderer, const SkirrowArena& arena, const GteContext& camera);

FlatLights makeSkirrowGearLights(const SkirrowRenderer& renderer, const SkirrowArena& arena, size_t side);

/// Draws nothing when the side's draw lists do not match its model's joints.
void drawSkirrowGear(SkirrowRenderer& renderer, const SkirrowArena& arena, size_t side,
                     const SkirrowGearDrawContext& context);

} // namespace corvath
