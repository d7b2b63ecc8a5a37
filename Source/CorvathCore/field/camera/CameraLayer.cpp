#include "field/camera/CameraLayer.h"

#include "field/map/TriangleWalk.h"
#include "field/state/FieldCamera.h"

namespace corvath {

namespace {

constexpr int kMaxCameraSteps = 239;

/// Unlike std::clamp, it stands bounds in the wrong order.
s16 keepWithin(s32 value, s32 low, s32 high)
{
    return wrap16(value < low ? low : value > high ? high : value);
}

/// Where the line from `from` toward `to` meets the edge's line; `from` itself when they are nearly parallel.
GroundPoint crossing(const FloorEdge& edge, GroundPoint from, GroundPoint to)
{
    const LongVector along = normalizeVector({edge.second.x - edge.first.x, 0, edge.second.z - edge.first.z});
    const LongVector line = normalizeVector({to.x - from.x, 0, to.z - from.z});
    const s32 sine = (line.x * along.z - line.z * along.x) / kFixedOne;
    if (sine == 0)
        return from;
    const s32 distance = ((edge.first.x - from.x) * along.z - (edge.first.z - from.z) * along.x) / sine;
    return {wrap16(from.x + (line.x * distance >> kFixedShift)), wrap16(from.z + (line.z * distance >> kFixedShift))};
}

} // namespace

std::optional<GroundPoint> findCameraStop(const Walkmesh& walkmesh, const CameraRegion& region, s16 x, s16 z)
{
    const WalkmeshLayer& layer = walkmesh.layers.back();
    const GroundPoint kept{keepWithin(x, region.x0, region.x0 + region.width),
                           keepWithin(z, region.z0 + region.depth, region.z0)};
    s32 triangle = layer.locate(kept.x, kept.z).value_or(LocatedFloor{}).triangle;

    FloorEdge lastEdge;
    for (int step = 0; step < kMaxCameraSteps && layer.holds(triangle); ++step) {
        const auto corners = layer.corners(triangle);
        const TriangleExit exit = exitFromTriangle(corners, {x, z}, {kept.x, kept.z});
        if (exit == TriangleExit::Inside)
            return std::nullopt;
        if (exit == TriangleExit::Degenerate)
            break;
        const auto edge = static_cast<size_t>(exit);
        lastEdge = {corners[edge], corners[(edge + 1) % 3]};
        triangle = layer.triangles[triangle].neighbours[edge];
        // On this layer the bit marks the ground that the camera may cross.
        if (!walkmesh.attributeOf(walkmesh.actorLayerCount(), triangle).value_or(FloorWord{}).has(FloorFlag::Blocking))
            break;
    }
    return crossing(lastEdge, {x, z}, kept);
}

} // namespace corvath
