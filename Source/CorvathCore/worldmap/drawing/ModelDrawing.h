// The scene's placed models: their polygons' colours lit once when the scene's textures load, the start's hide of
// the fifth model checked against what the port reproduces, and each frame the models drawn through their parent
// chains into the depth-sorted list.
#pragma once

#include "graphics/model/MdlLighting.h"
#include "worldmap/drawing/DrawCamera.h"

namespace corvath {

class DepthPrimList;
class TerrainView;
struct ModelPlacement;
struct WorldMapDrawingTables;
struct WorldMapModel;
struct WorldMapScene;

/// One polygon of a placed model as the drawing keeps it.
struct PolygonDraw {
    /// The GPU code's bits 0 and 1 are the primitive's raw-texture and semi-transparency bits.
    MdlPrimitiveLight light;
    u16 texturePage = 0;
    u16 clut = 0;
    std::array<MdlTexel, 4> texels{};
};

/// One list for each placement, in placement order.
using PlacedModelParts = std::vector<std::vector<PolygonDraw>>;

Result<PlacedModelParts> lightPlacedModels(const WorldMapScene& scene, const WorldMapDrawingTables& tables);

/// The start hides the fifth model by writing `offset` bytes past a shorter list; only a write that lands on a
/// polygon's fourth texel pair is followed.
Outcome checkFifthModelHide(const WorldMapScene& scene, s32 offset, PlacedModelParts& lists);

void drawWorldMapModels(std::span<const WorldMapModel> models, const WorldMapScene& scene,
                        const PlacedModelParts& lists, const WorldMapDrawingTables& tables, const TerrainView& terrain,
                        const DrawCamera& camera, WorldMapDrawMode mode, DepthPrimList& list);

} // namespace corvath
