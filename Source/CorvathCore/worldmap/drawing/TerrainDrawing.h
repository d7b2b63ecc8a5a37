// The world map's ground: the grid of terrain blocks round the camera, culled against the view volume, each cell two
// textured triangles that take their palette from the fog level of their depth.
#pragma once

#include "worldmap/drawing/DrawCamera.h"

namespace corvath {

class DepthPrimList;
struct TerrainBlocks;
struct WorldMapDrawingTables;

/// The record every terrain triangle refers to comes first. `visibility`, when given, receives the 25 blocks' values.
void drawWorldMapTerrain(const TerrainBlocks& terrain, const WorldMapDrawingTables& tables, const DrawCamera& camera,
                         WorldMapDrawMode mode, DepthPrimList& list, std::vector<s32>* visibility);

} // namespace corvath
