// Three pieces of the world map's picture that the scene hook asks for: the trees of the blocks round the camera, the
// marks that the party leaves on the ground, and the minimap with the dots of known places and the party's arrow.
#pragma once

#include "worldmap/drawing/DrawCamera.h"

namespace corvath {

class DepthPrimList;
class TerrainView;
struct DepthPrimEntry;
struct GroundMark;
struct ScreenQuad;
struct WorldMapDrawingTables;
struct WorldMapScene;
struct WorldMapState;

/// Texel rectangles, both ends inside: the corners take (u, v) to (u + width - 1, v + height - 1).
void buildTexturedQuad(DepthPrimEntry& entry, const GteContext& transform, const std::array<ShortVector, 4>& corners,
                       const std::array<ProjectedVertex, 4>& projected, u8 u, u8 v, s32 width, s32 height);

/// At most 512 trees in the console's drawing; `sortTrees` puts them in depth order among themselves.
void drawWorldMapTrees(const WorldMapScene& scene, const TerrainVisibility& window, s16 roll, const DrawCamera& camera,
                       WorldMapDrawMode mode, bool sortTrees, DepthPrimList& list);

/// `angle` turns the marks of value 2.
void drawGroundMarks(std::span<const GroundMark> marks, const TerrainView& terrain, s32 angle, const DrawCamera& camera,
                     WorldMapDrawMode mode, DepthPrimList& list);

void drawMinimap(const WorldMapState& state, const WorldMapDrawingTables& tables, const DrawCamera& camera,
                 std::vector<ScreenQuad>& list);

} // namespace corvath
