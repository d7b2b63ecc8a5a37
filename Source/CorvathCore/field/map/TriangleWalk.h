// Finds the triangle that holds a point by stepping from neighbour to neighbour, which is how a
// moving actor keeps to its own part of a layer.
#pragma once

#include "field/map/Walkmesh.h"

namespace corvath {

inline constexpr int kMaxWalkSteps = 32;

enum class WalkOutcome : u8 {
    Inside,
    Left,       ///< Over the layer's border, or still not there after the last step.
    Refused,    ///< By the caller's check.
    Bad,        ///< An index past the layer's tables.
    Degenerate, ///< The point lies outside all three edges.
};

struct FloorEdge {
    ShortVector first{}, second{};
};

struct TriangleWalk {
    WalkOutcome outcome = WalkOutcome::Left;
    s32 triangle = kNoTriangle;    ///< The last one reached.
    std::optional<FloorEdge> edge; ///< The last one crossed, or run into.
};

/// The first three are the numbers of the edges.
enum class TriangleExit : u8 { Edge0, Edge1, Edge2, Inside, Degenerate };

/// The edge by which a move from `current` to `probe` leaves a triangle.
TriangleExit exitFromTriangle(const std::array<ShortVector, 3>& corners, PackedPoint probe, PackedPoint current);

/// `allows(triangle)` is asked about every triangle entered, and about the first when the point is in it.
template <typename Check>
TriangleWalk walkTriangles(const WalkmeshLayer& layer, s32 start, PackedPoint probe, PackedPoint current, Check allows)
{
    TriangleWalk walk{.triangle = start, .edge = std::nullopt};
    const auto end = [&](WalkOutcome outcome) { return TriangleWalk{outcome, walk.triangle, walk.edge}; };
    if (!layer.holds(start))
        return end(WalkOutcome::Bad);
    for (int step = 0; step < kMaxWalkSteps; ++step) {
        const auto corners = layer.corners(walk.triangle);
        const TriangleExit exit = exitFromTriangle(corners, probe, current);
        if (exit == TriangleExit::Degenerate)
            return end(WalkOutcome::Degenerate);
        if (exit == TriangleExit::Inside)
            return end(step > 0 || allows(start) ? WalkOutcome::Inside : WalkOutcome::Refused);

        const auto edge = static_cast<size_t>(exit);
        walk.edge = {corners[edge], corners[(edge + 1) % 3]};
        const s16 neighbour = layer.triangles[walk.triangle].neighbours[edge];
        if (neighbour == kNoTriangle)
            return end(WalkOutcome::Left);
        if (!layer.holds(neighbour))
            return end(WalkOutcome::Bad);
        walk.triangle = neighbour;
        if (!allows(walk.triangle))
            return end(WalkOutcome::Refused);
    }
    return end(WalkOutcome::Left);
}

TriangleWalk walkTriangles(const WalkmeshLayer& layer, s32 start, PackedPoint probe, PackedPoint current);

} // namespace corvath
