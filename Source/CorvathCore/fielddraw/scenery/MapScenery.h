// A map's placed models in the form that drawing needs: objects, their polygons with light and texture worked out,
// and the vertices that close the cracks between neighbours.
#pragma once

#include "base/Result.h"
#include "field/state/SceneLook.h"
#include "graphics/model/FlatLights.h"
#include "graphics/model/MdlLighting.h"
#include "graphics/model/MdlModel.h"
#include "graphics/texture/TextureRef.h"
#include "kernel/geometry/FloatMatrix.h"
#include "kernel/settings/PictureSettings.h"

namespace corvath {

struct FieldView;
struct MapArchive;
struct SceneryFrame;

/// The deepest place of the ordering table.
inline constexpr u16 kDeepestKey = 4095;

/// The field's draw parameters as of the frame being drawn.
struct FieldDrawState {
    u16 depthLimit = 1824;
    s32 marginX = 0, marginY = 0; ///< How far past the screen an object still counts as on it.
    FieldFogSettings fog;
};

enum class SceneryDrawKind : u8 { Average, Relit, Farthest };

struct SceneryObject {
    /// It stands where it was built, so its welds hold.
    bool isAtRest() const;

    u16 actor = 0;
    u16 model = 0;
    Matrix builtTransform{};
    ShortVector boundsCentre{};
    u16 boundsSize = 0;        ///< Twice the longest side, plus 1.
    bool backLayer = false;    ///< Drawn before all other objects.
    bool scenePicture = false; ///< A picture that fills the console's screen, which a wide one stretches.
    u32 firstPrimitive = 0;
    u32 primitiveCount = 0;

    // Set anew for each frame.
    Matrix transform{}; ///< While `attached`, that of its carrier.
    Matrix localTransform{};
    SceneryDrawKind drawKind = SceneryDrawKind::Average;
    bool matrixModeOne = false; ///< It faces the camera.
    bool hidden = false;
    bool attached = false;
    bool noCull = false;
    bool fog = false;
    std::span<const ShortVector> substituteVertices; ///< Only during a projection.
};

struct SceneryPrimitiveRef {
    u16 object = 0;
    u16 primitive = 0;
    MdlPrimitiveLight light;
    TexturePage page{}; ///< Both are zero without a texture.
    ClutPosition clut{};
};

/// A vertex that is drawn at a place in another object's model space.
struct SceneryVertexEntry {
    u16 object = 0;
    u16 vertex = 0;
    u16 targetObject = 0;
    FloatVector position{};

    bool operator==(const SceneryVertexEntry&) const = default;
};

struct MapScenery {
    /// An object shows only the first part of its model.
    const MdlPart& partOf(const SceneryObject& object) const { return models[object.model].parts.front(); }
    const MdlPrimitive& primitiveOf(const SceneryPrimitiveRef& ref) const
    {
        return partOf(objects[ref.object]).primitives[ref.primitive];
    }

    const SceneryVertexEntry* findVertexEntry(u16 object, u16 vertex) const;
    /// The texels that its polygons cover, merged.
    std::vector<TextureRef> listTextureRefs() const;
    void projectFrame(const FieldView& view, FieldCulling culling, SceneryFrame& frame) const;

    std::vector<MdlModel> models;
    std::vector<SceneryObject> objects;
    std::vector<SceneryPrimitiveRef> primitiveRefs; ///< Object by object.
    std::vector<SceneryVertexEntry> vertexEntries;  ///< By object, then vertex.
    FlatLights lights;
    FieldDrawState drawState;
};

Result<MapScenery> buildMapScenery(const MapArchive& archive);

/// Finds the open edges that run along another object's, which leave cracks once the picture is sharp.
std::vector<SceneryVertexEntry> buildSceneryWelds(const MapScenery& scenery);

/// Whether textured rectangles tile a flat panel of the screen's shape.
bool isFourByThreePanel(const MdlPart& part);
void markScenePictures(s32 map, MapScenery& scenery);

} // namespace corvath
