/*
 * Decides by which edge a move leaves a triangle, and offers the walk from neighbour to neighbour
 * to callers that have no check of their own.
 */
#include "field/map/TriangleWalk.h"

namespace corvath {

TriangleExit exitFromTriangle(const std::array<ShortVector, 3>& corners, PackedPoint probe, PackedPoint current)
{
    using enum TriangleExit;
    const PackedPoint p0(corners[0]), p1(corners[1]), p2(corners[2]);
    // A point exactly on an edge gives 0 and counts as inside.
    const bool beyond0 = sideOfEdge(p0, p1, probe) < 0;
    const bool beyond1 = sideOfEdge(p1, p2, probe) < 0;
    const bool beyond2 = sideOfEdge(p2, p0, probe) < 0;

    // Beyond two edges, the side on which the move passes their shared corner decides.
    const auto passesBefore = [&](PackedPoint corner) { return sideOfEdge(corner, probe, current) < 0; };
    // The one place where all three edges are tested together; in the next two cases the third
    // edge is known not to be crossed.
    if (beyond0 && beyond1)
        return beyond2 ? Degenerate : passesBefore(p1) ? Edge0 : Edge1;
    if (beyond1 && beyond2)
        return passesBefore(p2) ? Edge1 : Edge2;
    if (beyond2 && beyond0)
        return passesBefore(p0) ? Edge2 : Edge0;
    return beyond0 ? Edge0 : beyond1 ? Edge1 : beyond2 ? Edge2 : Inside;
}

TriangleWalk walkTriangles(const WalkmeshLayer& layer, s32 start, PackedPoint probe, PackedPoint current)
{
    return walkTriangles(layer, start, probe, current, [](s32) { return true; });
}

} // namespace corvath
