// The particles that the scene's emitters throw, each a textured, coloured quad facing the screen.
#pragma once

#include "worldmap/drawing/DrawCamera.h"

namespace corvath {

class DepthPrimList;
class TerrainView;
struct WorldMapDrawingTables;
struct WorldMapEmitters;

void drawParticles(const WorldMapEmitters& emitters, const WorldMapDrawingTables& tables, const TerrainView& terrain,
                   const DrawCamera& camera, WorldMapDrawMode mode, DepthPrimList& list);

} // namespace corvath
