/*
 * Finds the floor triangle under a point and the floor's height there. Once assign has filled the
 * mesh, findCell walks a few neighbours from a known triangle, then falls back on scanning the
 * whole list, and heightAt takes the resulting index. The walk relies on marks and generation,
 * which findCellNear advances after a search; without that step a further searchFrom would skip
 * triangles already tested.
 */
#include "battleview/stage/StageFloor.h"

namespace corvath {

namespace {

LongVector toLong(const FloorCorner& corner)
{
    return {corner.x, corner.y, corner.z};
}

/// Whether the point lies left of the edge from a to b, or on it, seen from above.
bool isInsideEdge(const FloorCorner& a, const FloorCorner& b, const ShortVector& point)
{
    const LongVector edge{b.x - a.x, 0, b.z - a.z};
    const LongVector toPoint{point.x - a.x, 0, point.z - a.z};
    // Zero counts as inside, so a point on a shared edge belongs to both triangles and the first
    // one tested wins.
    return crossProduct(edge, toPoint).y >= 0;
}

} // namespace

const FloorCorner& StageFloor::corner(const FloorTriangle& triangle, size_t index) const
{
    return corners[static_cast<size_t>(triangle.corners[index])];
}

void StageFloor::assign(const std::vector<FloorCorner>& newCorners, const std::vector<FloorTriangle>& newTriangles)
{
    corners = newCorners;
    triangles = newTriangles;
    if (triangles.empty())
        corners.clear();
    // Generation is never 0, so a mark of 0 means untested.
    marks.assign(triangles.size(), 0);
    generation = 1;
}

bool StageFloor::containsPoint(s32 index, const ShortVector& point) const
{
    const FloorTriangle& triangle = triangles[static_cast<size_t>(index)];
    return isInsideEdge(corner(triangle, 0), corner(triangle, 1), point) &&
           isInsideEdge(corner(triangle, 1), corner(triangle, 2), point) &&
           isInsideEdge(corner(triangle, 2), corner(triangle, 0), point);
}

s32 StageFloor::searchFrom(const ShortVector& point, s32 triangle, s32 depth)
{
    while (triangle >= 0) {
        u8& mark = marks[static_cast<size_t>(triangle)];
        // A marked triangle is not tested again, but its neighbours are still walked, since this
        // path may have more depth left.
        if (mark != generation) {
            mark = generation;
            if (containsPoint(triangle, point))
                return triangle;
        }
        if (depth <= 0)
            return -1;
        --depth;
        const FloorTriangle& here = triangles[static_cast<size_t>(triangle)];
        // Two sides recurse and the loop takes the third with the same remaining depth. Depth 1
        // reaches the start and its three neighbours; depth 4 makes at most 121 visits.
        for (size_t side = 0; side < 2; ++side) {
            const s32 found = searchFrom(point, here.neighbours[side], depth);
            if (found >= 0)
                return found;
        }
        triangle = here.neighbours[2];
    }
    return -1;
}

std::optional<s32> StageFloor::findCellNear(const ShortVector& point, s32 start, s32 depth)
{
    if (isEmpty() || start >= static_cast<s32>(triangles.size()))
        return -1;
    std::optional<s32> found;
    if (depth > 0)
        found = searchFrom(point, start, depth);
    // Stepping past 255 would wrap to 0 and let old marks match again, so the marks are cleared
    // and counting restarts at 1.
    if (generation == 255) {
        generation = 1;
        marks.assign(marks.size(), 0);
    } else {
        ++generation;
    }
    return found;
}

s32 StageFloor::findCellLinear(const ShortVector& point) const
{
    if (isEmpty())
        return -1;
    for (s32 index = 0; index < static_cast<s32>(triangles.size()); ++index)
        if (containsPoint(index, point))
            return index;
    return -1;
}

s32 StageFloor::findCell(const ShortVector& point, s32 start)
{
    const std::optional<s32> near = findCellNear(point, start, 4);
    if (near && *near >= 0)
        return *near;
    return findCellLinear(point);
}

s32 StageFloor::heightAt(ShortVector& point, s32 index) const
{
    if (isEmpty() || index < 0 || index >= static_cast<s32>(triangles.size()))
        return -1;
    const FloorTriangle& triangle = triangles[static_cast<size_t>(index)];
    const LongVector c0 = toLong(corner(triangle, 0));
    const LongVector u = normalizeVector(toLong(corner(triangle, 1)) - c0);
    const LongVector v = normalizeVector(toLong(corner(triangle, 2)) - c0);
    const LongVector normal = crossProductFixed(u, v);
    // An upright or collapsed triangle has no single height; 0 avoids dividing by zero.
    if (normal.y == 0) {
        point.y = 0;
    } else {
        // Solves the triangle's plane for y. With c0.x - point.x = -100, normal (1024, 2048, 0)
        // and c0.y = -30, the sum is -102400 and the height -50 - 30 = -80.
        const s32 sum = (c0.z - point.z) * normal.z + normal.x * (c0.x - point.x);
        point.y = wrap16(divide(sum, normal.y) + c0.y);
    }
    return triangle.attribute;
}

} // namespace corvath
