// The party's gears as the world map draws them: every part of every posed model in a gear module, placed in the
// camera's view and lit once, and the models' cloths as triangles, ready for the drawing to take the ones that stand
// for a gear it shows.
#pragma once

#include "gears/model/GearCloth.h"
#include "gears/model/ModelParts.h"
#include "kernel/geometry/FloatMatrix.h"
#include "worldmap/drawing/DrawCamera.h"

#include <vector>

namespace corvath {

class GearModule;
struct BuiltModelPart;
struct MdlPart;

/// One part of one posed model, in the view.
struct GearModelInstance {
    s32 modelNumber = 0;
    const MdlPart* mesh = nullptr;
    /// The part is shown on its bone, and its model is shown.
    u8 partVisible = 0;
    u8 modelVisible = 0;
    Matrix transform;
    FloatMatrix floatTransform;
    /// Into the output's lists, one for each of the mesh's polygons.
    u32 firstPolygon = 0;
};

/// A polygon of an instance as the posing leaves it.
struct PosedPolygon {
    /// It faces the camera and lies where the picture can show it.
    bool drawn = false;
    std::array<Rgb, 4> colours{};
    u8 gpuCode = 0;
    TextureWordPair textureWords;
};

/// The cloths of one model: triangles lit in the space its root is placed in, and the transform into the view.
struct GearClothGroup {
    s32 modelNumber = 0;
    Matrix transform;
    FloatMatrix floatTransform;
    /// Into the output's triangles.
    u32 firstTriangle = 0;
    u32 triangleCount = 0;
};

struct GearModelOutput {
    std::vector<GearModelInstance> instances;
    std::vector<PosedPolygon> polygons;
    std::vector<GearClothGroup> clothGroups;
    std::vector<ClothPolygon> clothTriangles;
    /// The projected corners of the instance being drawn.
    std::vector<ProjectedVertex> projected;

    /// Keeps the lists' room.
    void clear();
};

/// Poses the module's ten slots into `out`, numbered from `firstModel`, in the camera's view and lit by `lighting`.
void poseGearModule(const GearModule& module, s32 firstModel, const DrawCamera& camera, WorldMapDrawMode mode,
                    const GearLighting& lighting, GearModelOutput& out);

} // namespace corvath
