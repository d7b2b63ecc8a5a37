// The scenery as one frame sees it: each object's view transform, each polygon's depth and colours, and the order in
// which the console would paint them.
#pragma once

#include "field/camera/CameraGeometry.h"
#include "graphics/colour/Rgb.h"
#include "graphics/model/PrimitiveClassification.h"
#include "graphics/texture/TextureWords.h"
#include "kernel/geometry/FloatMatrix.h"

#include <vector>

namespace corvath {

struct FieldDrawState;
struct FieldView;
struct SceneryObject;

struct SceneryObjectFrame {
    Matrix transform{};
    FloatMatrix floatTransform;
    bool offScreen = false;
    bool atRest = false; ///< A weld holds while both of its objects are.
};

struct SceneryPrimitiveFrame {
    /// A bit of `flags` beside those of its classification.
    static constexpr CullFlag kObjectOffScreen{0x01};

    std::array<s16, 4> x{}, y{};
    u16 depth = 0;
    Flags<CullFlag> flags;
    bool drawn = false;
    std::array<Rgb, 4> colours{};
    bool fogged = false;
    /// An untextured polygon blends as the last textured one before it did.
    BlendMode blendInEffect = BlendMode::Average;
};

struct SceneryFrame {
    std::vector<SceneryObjectFrame> objectFrames;
    std::vector<SceneryPrimitiveFrame> primitiveFrames;
    std::vector<u32> drawOrder; ///< The drawn polygons: the back layer and then the rest, each deepest first.
    std::vector<ProjectedVertex> vertices;
    std::vector<u32> depthCounts;
};

Matrix makeSceneryObjectTransform(const SceneryObject& object, const FieldView& view);
FloatMatrix makeSceneryObjectFloatTransform(const SceneryObject& object, const FieldView& view);

/// `transform` takes the object into view space.
bool isSceneryObjectOffScreen(const SceneryObject& object, const Matrix& transform, const FieldDrawState& drawState,
                              const GteContext& context);

} // namespace corvath
