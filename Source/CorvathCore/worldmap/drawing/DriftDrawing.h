// The puffs that drift over the wrapping world, each a stack of three textured, semi-transparent layers drawn in one
// of three levels of detail by its depth.
#pragma once

#include "worldmap/drawing/DrawCamera.h"

#include <span>

namespace corvath {

class DepthPrimList;
struct DriftObject;
struct WorldMapDrawingTables;

void drawDriftObjects(std::span<const DriftObject> objects, const WorldMapDrawingTables& tables,
                      const DrawCamera& camera, WorldMapDrawMode mode, DepthPrimList& list);

} // namespace corvath
