// The small models that lie inside sprite files. Each is read and lit once for a map, and projected in every frame
// in which a sprite shows it.
#pragma once

#include "field/camera/CameraGeometry.h"
#include "field/sprites/SpriteDrawHooks.h"
#include "graphics/colour/Rgb.h"
#include "graphics/model/MdlLighting.h"
#include "graphics/model/PrimitiveClassification.h"
#include "kernel/settings/PictureSettings.h"

#include <memory>

namespace corvath {

struct FieldFogSettings;

struct SpriteModel {
    SpriteModelKey key;
    MdlPart part; ///< Its primitives name the pages that they are drawn from.
    std::vector<MdlPrimitiveLight> lights;
};

using SpriteModelCache = std::vector<std::unique_ptr<SpriteModel>>;

struct SpriteModelRequest {
    const SpriteModel* model = nullptr;
    Matrix transform{}; ///< Into the world.
    bool depthCued = false;
    s32 id = 0;
};

struct SpriteModelTransform {
    Matrix view{};
    LongVector world{};
};

struct SpriteModelPrimitive {
    /// Vertices already placed in the world's space, which the frame's owner takes into the view's.
    static constexpr s32 kInWorld = -1;

    s32 transform = 0; ///< In the frame's list, or `kInWorld`.
    s32 key = 0;       ///< The same from frame to frame.
    u8 kind = 0;
    u8 vertexCount = 0;
    std::array<ShortVector, 4> vertices{}; ///< In the model's space.
    std::array<s16, 4> screenX{}, screenY{};
    std::array<MdlTexel, 4> texels{};
    u8 gpuCode = 0;
    u16 texturePage = 0, clut = 0;
    std::array<Rgb, 4> colours{};
    bool depthCued = false;
    u16 depth = 0;
    Flags<CullFlag> cullFlags;
    bool drawn = false;
};

struct SpriteModelFrame {
    std::vector<SpriteModelTransform> transforms;
    std::vector<SpriteModelPrimitive> primitives;
    std::vector<ProjectedVertex> projected; ///< Room to work in.
};

/// Whether a textured primitive of a sprite's model leans on the page or the palette of a model built before it. The
/// game takes any page byte but only a palette byte of 1 for that.
bool takesWordsFromBefore(const MdlPrimitive& primitive);

/// Primitive `index` of a model's part as `projected` has it, with the colours it was lit with.
SpriteModelPrimitive describeModelPrimitive(const MdlPart& part, const MdlPrimitiveLight& light, size_t index,
                                            std::span<const ProjectedVertex> projected);

/// Keeps the primitive's depth and whether the game leaves it out; `culling` says which of them it is drawn by.
void cullModelPrimitive(SpriteModelPrimitive& primitive, const PrimitiveClass& classified, u16 depthLimit,
                        FieldCulling culling);

Result<const SpriteModel*> findOrBuildSpriteModel(SpriteModelCache& cache, const SpriteModelKey& key);

void projectSpriteModels(std::span<const SpriteModelRequest> requests, const FieldCameraGeometry& view,
                         const FieldFogSettings& fog, u16 depthLimit, FieldCulling culling, SpriteModelFrame& out);

} // namespace corvath
