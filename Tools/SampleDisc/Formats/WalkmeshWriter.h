// Builds walkmesh layers from loose faces, and writes a map's walkmesh section.
#pragma once

#include "field/map/Walkmesh.h"

namespace sample {

using namespace corvath;

/// A convex polygon of floor, wound either way. Faces are linked where they share both ends of an edge.
struct FloorFace {
    std::vector<ShortVector> corners;
    u8 attribute = 0; ///< An index into the walkmesh's attribute words.
    s8 rise = 0;
};

/// A level face between two opposite corners.
FloorFace floorRectangle(s16 x0, s16 z0, s16 x1, s16 z1, s16 y = 0, u8 attribute = 0);

/// Triangles keep the order of their faces. Edges are matched on the ground plan, so a ledge is
/// linked to the floor below it; the floor below is not linked back, and so cannot be climbed from.
WalkmeshLayer makeWalkmeshLayer(const std::vector<FloorFace>& faces);

Bytes writeWalkmesh(const Walkmesh& walkmesh);

} // namespace sample
