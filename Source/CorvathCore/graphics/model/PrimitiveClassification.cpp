/*
 * Turns a polygon's three or four projected vertices into an ordering-table key, a set of cull
 * flags and a separate in-range flag. The corners are gathered once, then tested for depth and
 * against the screen's limits on each axis. `inRange` is not derived from the cull flags, so a
 * polygon flagged as off screen can still be in range.
 */
#include "graphics/model/PrimitiveClassification.h"

#include "graphics/model/MdlModel.h"

#include <algorithm>

namespace corvath {
namespace {

/// A triangle repeats its last corner, so that every test can look at four.
using Corners = std::array<const ProjectedVertex*, 4>;

struct Depth {
    u32 key;
    bool zero;
};

Depth depthOf(const Corners& corners, bool quad, DepthMode mode, const GteContext& context, u32 shift)
{
    const u16 z0 = corners[0]->z, z1 = corners[1]->z, z2 = corners[2]->z, z3 = corners[3]->z;
    // Relies on the enum's order: both averaging modes come before `Farthest`. A triangle needs
    // its own average, as its repeated corner would count twice.
    if (mode < DepthMode::Farthest) {
        const u32 average = quad ? averageZ4(context, z0, z1, z2, z3) : averageZ3(context, z0, z1, z2);
        return {average >> shift, average == 0};
    }
    const auto [nearest, farthest] = std::minmax({z0, z1, z2, z3});
    const u32 z = mode == DepthMode::Farthest ? farthest : nearest;
    // A raw z is shifted two bits further than an average: with shift 2, z 1600 gives key 100. A
    // quad also counts as zero when just one corner is at 0, even if the farthest was chosen.
    return {z >> (shift + 2), z == 0 || (quad && nearest == 0)};
}

struct Spread {
    bool anyInside = false;
    bool allBeyondOneEdge = false;
};

Spread spreadOf(const Corners& corners, s16 ProjectedVertex::*axis, s32 limit)
{
    size_t before = 0, beyond = 0;
    for (const ProjectedVertex* corner : corners) {
        before += corner->*axis < 0;
        beyond += corner->*axis >= limit;
    }
    // Both can be false: x of -5, -5, 330 and 330 with limit 320 has no corner inside, yet they
    // lie beyond different edges.
    return {before + beyond < corners.size(), before == corners.size() || beyond == corners.size()};
}

} // namespace

PrimitiveClass classifyProjectedPrimitive(const MdlPrimitive& primitive, std::span<const ProjectedVertex> vertices,
                                          DepthMode mode, const GteContext& context, u32 shift, s32 rowLimit,
                                          s32 columnLimit)
{
    const bool quad = polygonKindInfo(primitive.kind).vertices == 4;
    const ProjectedVertex& a = vertices[primitive.indices[0]];
    const ProjectedVertex& b = vertices[primitive.indices[1]];
    const ProjectedVertex& c = vertices[primitive.indices[2]];
    const Corners corners{&a, &b, &c, quad ? &vertices[primitive.indices[3]] : &c};

    const Depth depth = depthOf(corners, quad, mode, context, shift);
    const Spread across = spreadOf(corners, &ProjectedVertex::x, columnLimit);
    const Spread down = spreadOf(corners, &ProjectedVertex::y, rowLimit);
    const bool offScreen = !across.anyInside || !down.anyInside;
    const bool keptAtZero = mode == DepthMode::AverageKeepingFlat && primitive.kind == 0;

    PrimitiveClass result;
    result.depth = static_cast<u16>(depth.key);
    result.cullFlags.set(CullFlag::OffScreen, offScreen);
    result.cullFlags.set(CullFlag::BackFacing, normalClip(a.x, a.y, b.x, b.y, c.x, c.y) <= 0);
    result.cullFlags.set(CullFlag::ZeroDepth, depth.zero && !keptAtZero);
    // An off-screen polygon stays in range only if one edge has all its corners beyond it, not if
    // they are split between opposite sides.
    result.inRange = (!offScreen || across.allBeyondOneEdge || down.allBeyondOneEdge) &&
                     isTripleProductPositive(a.view, b.view, c.view);
    return result;
}

} // namespace corvath
