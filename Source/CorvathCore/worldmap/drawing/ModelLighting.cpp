/*
 * Prepares the polygons of the placed models before drawing: lightPlacedModels lights each
 * placement's part and settles its texture words, and checkFifthModelHide then applies one stray
 * write to that result. The lists must therefore be built before the check runs on them. Both
 * report failure instead of guessing when the scene holds something they do not handle.
 */
#include "worldmap/drawing/ModelDrawing.h"

#include "worldmap/drawing/WorldMapDrawingTables.h"
#include "worldmap/scene/WorldMapScene.h"

namespace corvath {
namespace {

/// The scene's models are lit by the program's light under a half-bright back light.
constexpr s32 kModelBackLight = 2048;

GteContext modelLight(const WorldMapDrawingTables& tables)
{
    GteContext context;
    context.light = tables.modelLightMatrix;
    context.colorMatrix = tables.modelLightColourMatrix;
    context.backColor = {kModelBackLight, kModelBackLight, kModelBackLight};
    return context;
}

/// The texture words carry on from polygon to polygon and from model to model.
struct TextureWords {
    u16 page = 0;
    u16 clut = 0;
};

} // namespace

Result<PlacedModelParts> lightPlacedModels(const WorldMapScene& scene, const WorldMapDrawingTables& tables)
{
    // One light serves all placements; no placement's own rotation enters it.
    const GteContext light = modelLight(tables);
    PlacedModelParts lists;
    TextureWords words;
    for (const ModelPlacement& placement : scene.placements) {
        const s32 m = placement.part;
        if (m < 0 || m >= std::ssize(scene.model.parts))
            return failure("a world map placement names model part ", m, ", which the scene lacks");
        const MdlPart& part = scene.model.parts[static_cast<size_t>(m)];
        for (const MdlPrimitive& primitive : part.primitives)
            if (primitive.kind == kPolygonEnvironmentMapped)
                return failure("world map model part ", m, " holds an environment-mapped polygon");
        Result<std::vector<MdlPrimitiveLight>> lit = lightMdlPart(part, true, light);
        if (lit.failed())
            return failure("world map model part ", m, ": ", lit.error());
        // A part placed twice gets two lists, because the carried texture words can differ between
        // the two.
        std::vector<PolygonDraw>& drawn = lists.emplace_back();
        drawn.reserve(part.primitives.size());
        for (size_t i = 0; i < part.primitives.size(); ++i) {
            const MdlPrimitive& primitive = part.primitives[i];
            // Page and clut carry on separately, from 0 at the start. If one polygon sets page 5
            // and the next uses the default page, the next gets 5 as well, even when it begins
            // another model. Placements must thus be walked in order with none left out.
            if (!primitive.usesDefaultPage)
                words.page = primitive.texturePage;
            if (!primitive.usesDefaultClut)
                words.clut = primitive.clut;
            drawn.push_back({(*lit)[i], words.page, words.clut, primitive.texels});
        }
    }
    return lists;
}

Outcome checkFifthModelHide(const WorldMapScene& scene, s32 offset, PlacedModelParts& lists)
{
    constexpr s32 kHeader = 8, kRecord = 40, kFourthTexels = 36;
    const auto follows = [&]() {
        // An offset below the header would give a negative remainder, so it is turned away first.
        if (offset <= 7 || scene.placements.empty() || lists.empty())
            return false;
        const s32 m = scene.placements[0].part;
        if (m < 0 || m >= std::ssize(scene.model.parts))
            return false;
        const MdlPart& part = scene.model.parts[static_cast<size_t>(m)];
        // Offset 84 gives 76 past the header: polygon 1, with a remainder of 36, which is its
        // fourth texel pair. Offset 44 is the same place in polygon 0.
        const s32 b = (offset - kHeader) / kRecord;
        if ((offset - kHeader) % kRecord != kFourthTexels || b >= std::ssize(part.primitives) ||
            b >= std::ssize(lists[0]))
            return false;
        // The division holds only if each record up to and including this one is the 40-byte kind,
        // so one polygon of another kind before it makes the offset point elsewhere.
        for (s32 i = 0; i <= b; ++i) {
            const PolygonKindInfo info = polygonKindInfo(part.primitives[static_cast<size_t>(i)].kind);
            if (info.vertices != 4 || !info.textured || info.gouraud)
                return false;
        }
        // The lists change here alone, after every test has passed; on failure they stay as they
        // were.
        lists[0][static_cast<size_t>(b)].texels[3] = {1, 0};
        return true;
    };
    if (!follows())
        return failure("a world map scene of ", scene.placements.size(),
                       " models: the start's hide of the fifth writes where the port does not follow it");
    return {};
}

} // namespace corvath
