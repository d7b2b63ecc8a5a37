/*
 * Reads models out of sprite files and projects them for drawing. `findOrBuildSpriteModel` parses
 * and lights a model on its first request and afterwards returns the cached one. In a frame,
 * `projectSpriteModels` empties the output, then for each request stores a transform, projects the
 * vertices and adds one record per primitive, with screen corners, depth, culling and, where asked
 * for, fog colour. Primitives that are culled stay in the list with `drawn` false.
 */
#include "fielddraw/sprites/SpriteModels.h"

#include "field/sprites/FieldFog.h"
#include "field/state/FieldCamera.h"
#include "graphics/primitives/GpuPrimitive.h"
#include "graphics/texture/TextureWords.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr int kPrimitiveKeyBits = 12;

bool nameSameModel(const SpriteModelKey& a, const SpriteModelKey& b)
{
    // The place in VRAM tells models apart only when they are placed; else two requests with
    // different places share one model.
    const bool placeCounts = a.kind & SpriteModelKey::kPlaced;
    return a.file == b.file && a.offset == b.offset && a.kind == b.kind &&
           (!placeCounts || (a.vramX == b.vramX && a.vramY == b.vramY));
}

Result<SpriteModel> buildSpriteModel(const SpriteModelKey& key)
{
    const std::string name = concat("a sprite's model at ", key.offset);
    // An offset past the end is cut to the file's size, so the reader gets an empty span.
    const ByteSpan bytes = ByteSpan(*key.file).subspan(std::min<size_t>(key.offset, key.file->size()));
    CORVATH_TRY(part, readMdlPart(bytes).withContext(name));
    CORVATH_TRY(lights, lightMdlPart(part, false, {}).withContext(name));

    const u16 imagePage = encodeTexturePage({.x = key.vramX, .y = key.vramY});
    for (MdlPrimitive& primitive : part.primitives) {
        if (!polygonKindInfo(primitive.kind).textured)
            continue;
        // The model is built by itself and kept, so words left by an earlier model are not at hand
        // here; the whole model is refused.
        if (takesWordsFromBefore(primitive))
            return failure(name, " takes its first page or CLUT from the model built before it");
        if (key.kind == SpriteModelKey::kPlaced)
            primitive.texturePage = static_cast<u16>(pageword::kPlace.with(primitive.texturePage, imagePage));
    }
    return SpriteModel{key, std::move(part), std::move(lights)};
}

/// Fog reaches only flat textured polygons.
bool takesDepthCue(u8 kind)
{
    // Masks out the unlit and quad bits, so flat textured triangles and quads pass; a Gouraud bit
    // would remain and fail.
    return (kind & ~(kPolygonUnlit | kPolygonQuad)) == kPolygonTextured;
}

void applyDepthCue(SpriteModelPrimitive& primitive, u32 colour)
{
    primitive.colours.fill(Rgb::fromWord(colour));
    primitive.depthCued = true;
    // With the raw texture bit set the GPU would ignore the colour just filled in.
    primitive.gpuCode &= ~gpu::kRawTexture;
}

} // namespace

bool takesWordsFromBefore(const MdlPrimitive& primitive)
{
    return primitive.usesDefaultPage != 0 || primitive.usesDefaultClut == 1;
}

SpriteModelPrimitive describeModelPrimitive(const MdlPart& part, const MdlPrimitiveLight& light, size_t index,
                                            std::span<const ProjectedVertex> projected)
{
    const MdlPrimitive& source = part.primitives[index];
    SpriteModelPrimitive primitive;
    primitive.kind = source.kind;
    primitive.vertexCount = polygonKindInfo(source.kind).vertices;
    for (size_t corner = 0; corner < primitive.vertexCount; ++corner) {
        const u16 vertex = source.indices[corner];
        primitive.vertices[corner] = part.vertices[vertex];
        primitive.screenX[corner] = projected[vertex].x;
        primitive.screenY[corner] = projected[vertex].y;
    }
    primitive.texels = source.texels;
    primitive.texturePage = source.texturePage;
    primitive.clut = source.clut;
    primitive.gpuCode = light.gpuCode;
    primitive.colours = light.colours;
    return primitive;
}

void cullModelPrimitive(SpriteModelPrimitive& primitive, const PrimitiveClass& classified, u16 depthLimit,
                        FieldCulling culling)
{
    const bool tooFar = classified.depth > depthLimit;
    primitive.depth = classified.depth;
    primitive.cullFlags = classified.cullFlags;
    primitive.cullFlags.set(CullFlag::TooFar, tooFar);
    // `InRange` looks only at range and distance, so a primitive with another cull flag can still
    // be drawn; otherwise a single flag hides it. A depth equal to the limit is not too far.
    primitive.drawn = culling == FieldCulling::InRange ? classified.inRange && !tooFar : primitive.cullFlags.none();
}

Result<const SpriteModel*> findOrBuildSpriteModel(SpriteModelCache& cache, const SpriteModelKey& key)
{
    for (const std::unique_ptr<SpriteModel>& model : cache)
        if (nameSameModel(model->key, key))
            return model.get();
    CORVATH_TRY(model, buildSpriteModel(key));
    // Models are held by pointer, so those handed out stay valid as the vector grows. A failed
    // build is not kept and is tried again at the next request.
    return cache.emplace_back(std::make_unique<SpriteModel>(std::move(model))).get();
}

void projectSpriteModels(std::span<const SpriteModelRequest> requests, const FieldCameraGeometry& view,
                         const FieldFogSettings& fog, u16 depthLimit, FieldCulling culling, SpriteModelFrame& out)
{
    out.transforms.clear();
    out.primitives.clear();
    GteContext gte = makeFieldGteContext(view);
    loadFog(gte, fog);

    for (const SpriteModelRequest& request : requests) {
        const MdlPart& part = request.model->part;
        gte.rotation = composeMatrix(view.camera, request.transform);
        out.transforms.push_back({gte.rotation, request.transform.t});
        out.projected.clear();
        for (const ShortVector& vertex : part.vertices)
            out.projected.push_back(projectVertex(gte, vertex));

        for (size_t i = 0; i < part.primitives.size(); ++i) {
            const MdlPrimitive& source = part.primitives[i];
            auto& primitive =
                out.primitives.emplace_back(describeModelPrimitive(part, request.model->lights[i], i, out.projected));
            primitive.transform = static_cast<s32>(out.transforms.size() - 1);
            // Request 3 and primitive 5 give 3 * 4096 + 5 = 12293; keys stay distinct while ids
            // differ and a model has at most 4096 primitives.
            primitive.key = request.id << kPrimitiveKeyBits | static_cast<s32>(i);
            cullModelPrimitive(primitive,
                               classifyProjectedPrimitive(source, out.projected, DepthMode::Average, gte,
                                                          kFieldDepthShift, kFieldRowLimit, kFieldColumnLimit),
                               depthLimit, culling);
            if (request.depthCued && takesDepthCue(source.kind)) {
                // The fog of the last corner colours the whole polygon: corner 2 in a triangle, 3
                // in a quad.
                const ProjectedVertex& last = out.projected[source.indices[primitive.vertexCount - 1]];
                applyDepthCue(primitive, depthCueColor(gte, fog.baseColour.word(), last.depthCue));
            }
        }
    }
}

} // namespace corvath
