/*
 * Builds the part of the 3-D scene that stays the same for a map. Scenery polygons come first,
 * models follow, and the corner index is closed by a final entry; the texture list is gathered
 * last, as it reads the finished polygons.
 */
#include "Rendering/Field/FieldScene.h"

#include "Rendering/Field/FieldPolygons.h"
#include "fielddraw/scenery/MapScenery.h"

namespace corvath {

void FFieldStaticScene::BuildFromScenery(const MapScenery& scenery)
{
    *this = {};
    // The reset above also drops the GPU buffers and texel uses that a draw cached, so a rebuilt
    // scene is uploaded afresh.
    BuildSceneryPolygons(scenery);
    // The closing entry lets the last polygon's corner count be found like the others', as the
    // difference of two neighbours.
    PartFirstCorners.push_back(static_cast<s32>(Corners.size()));
    TextureKeys = scenery.listTextureRefs();
}

void FFieldStaticScene::BuildFromSceneryAndModels(const MapScenery& scenery, std::span<const SceneryModelItem> models,
                                                  s32 hash, std::span<const TextureRef> extraTextures)
{
    *this = {};
    SceneryHash = hash;
    BuildSceneryPolygons(scenery);
    // Must follow the scenery, whose polygon and object counts decide where the models' begin.
    AppendModels(models);
    PartFirstCorners.push_back(static_cast<s32>(Corners.size()));
    TextureKeys = scenery.listTextureRefs();
    TextureKeys.insert(TextureKeys.end(), extraTextures.begin(), extraTextures.end());

    std::vector<TextureRef> sampled;
    for (const FFieldPolygon& polygon : std::span(Polygons).subspan(SceneryPolygonCount)) {
        if (!polygon.IsTextured() || polygon.Flags & FFieldPolygon::kRepeatingWindow)
            continue;
        const auto [left, top, right, bottom] = polygon.Window();
        sampled.push_back(makeTextureRef(polygon.Texture, left, top, right, bottom));
    }
    std::ranges::copy(mergeTextureRefs(std::move(sampled)), std::back_inserter(TextureKeys));
}

void FFieldStaticScene::BuildSceneryPolygons(const MapScenery& scenery)
{
    SceneryPolygonCount = static_cast<s32>(scenery.primitiveRefs.size());
    // With 10 objects the count is 11: transform 10 is the identity, and model item 0 takes 11.
    SceneryObjectCount = static_cast<s32>(scenery.objects.size()) + 1;
    for (const SceneryPrimitiveRef& ref : scenery.primitiveRefs) {
        const MdlPrimitive& primitive = scenery.primitiveOf(ref);
        const std::vector<ShortVector>& vertices = scenery.partOf(scenery.objects[ref.object]).vertices;
        FPolygonShape shape = ShapeOfPrimitive(primitive.kind, primitive.texels);
        bool welded = false;
        for (size_t corner = 0; corner < shape.CornerCount; ++corner) {
            const u16 vertex = primitive.indices[corner];
            const SceneryVertexEntry* weld = scenery.findVertexEntry(ref.object, vertex);
            // A welded corner's position is in the target object's space, so position and object
            // must be taken from the same entry.
            shape.Corners[corner].Position = weld ? weld->position : toFloatVector(vertices[vertex]);
            shape.Corners[corner].Object = weld ? weld->targetObject : ref.object;
            welded |= weld != nullptr;
        }

        const auto number = static_cast<s32>(Polygons.size());
        if (welded)
            RelitPolygons.push_back(number);
        PartFirstCorners.push_back(static_cast<s32>(Corners.size()));
        shape.AppendTriangles(number, Corners);
        Polygons.push_back(ModelPolygon(shape, primitive.kind, primitive.gpuCode, ref.page, ref.clut));
    }
}

} // namespace corvath
