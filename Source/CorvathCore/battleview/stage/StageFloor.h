// The stage's floor: a mesh of triangles over the stage record's corners, which answers which triangle lies under
// a point, seen from above, and how high the floor is there. A search from a known triangle marks what it tests,
// so that it tests each triangle once without clearing anything between searches.
#pragma once

#include "battleview/stage/FloorMesh.h"
#include "kernel/geometry/Vector.h"

#include <optional>
#include <vector>

namespace corvath {

class StageFloor {
public:
    std::vector<FloorCorner> corners;
    std::vector<FloorTriangle> triangles;
    std::vector<u8> marks;
    u8 generation = 1; ///< The mark of the current search, 1 to 255.

    /// Copies of both; an empty triangle list empties the corners too.
    void assign(const std::vector<FloorCorner>& newCorners, const std::vector<FloorTriangle>& newTriangles);
    /// Seen from above; a point on an edge is inside.
    bool containsPoint(s32 triangle, const ShortVector& point) const;
    /// Through the neighbours of `triangle`, at most `depth` deep; -1 when not found.
    s32 searchFrom(const ShortVector& point, s32 triangle, s32 depth);
    /// Absent for a depth of 0 or less.
    std::optional<s32> findCellNear(const ShortVector& point, s32 start, s32 depth);
    s32 findCellLinear(const ShortVector& point) const;
    /// Near `start` first, then every triangle.
    s32 findCell(const ShortVector& point, s32 start);
    /// Writes the floor's height under the point into its y and answers the triangle's attribute, or -1.
    s32 heightAt(ShortVector& point, s32 triangle) const;

private:
    bool isEmpty() const { return corners.empty() || triangles.empty(); }
    const FloorCorner& corner(const FloorTriangle& triangle, size_t index) const;
};

} // namespace corvath
