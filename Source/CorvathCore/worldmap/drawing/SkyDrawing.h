// The world map's sky: a band of clouds that scrolls with the camera's yaw over four colour-gradient quads, and the
// reference depth that keeps a model behind the horizon when it asks to be.
#pragma once

#include "worldmap/drawing/DrawCamera.h"

namespace corvath {

class DepthPrimList;
struct DepthPrimEntry;
struct WorldMapDrawingTables;

/// The reference quad's fourth corner's order key with bit 16 set, or 0 when a corner of it does not project.
u32 referenceDepthKey(const WorldMapDrawingTables& tables, const DrawCamera& camera);

void drawWorldMapSky(const WorldMapDrawingTables& tables, const DrawCamera& camera, WorldMapDrawMode mode,
                     DepthPrimList& list);

/// Four corners: their view-space places through the context and their screen places.
void fillQuadPrimitive(DepthPrimEntry& entry, const GteContext& context, const std::array<ShortVector, 4>& vertices,
                       const std::array<ProjectedVertex, 4>& projected);

} // namespace corvath
