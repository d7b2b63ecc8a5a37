// The models and round shadows that follow the scenery in a map's static scene. Each item keeps its own space, and
// the frame's transform for the item's actor places it.
#include "Rendering/Field/FieldPolygons.h"
#include "Rendering/Field/FieldScene.h"
#include "fielddraw/scene/SceneModels.h"
#include "graphics/primitives/GpuPrimitive.h"

namespace corvath {

// Numbers the items from the first transform after the scenery's, so `SceneryObjectCount` must be
// final before this runs. An item without a part becomes a round shadow, and each item uses up one
// number either way.
void FFieldStaticScene::AppendModels(std::span<const SceneryModelItem> models)
{
    for (size_t item = 0; item < models.size(); ++item) {
        const auto object = static_cast<u32>(SceneryObjectCount + item);
        if (models[item].part)
            AppendModelPart(models[item], object);
        else
            AppendRoundShadow(models[item], object);
    }
}

// Pushes both lists together, which keeps flag i paired with polygon `SceneryPolygonCount` + i.
void FFieldStaticScene::AppendModelPolygon(const FFieldPolygon& polygon, u8 flags)
{
    Polygons.push_back(polygon);
    ModelPolygonFlags.push_back(flags);
}

void FFieldStaticScene::AppendRoundShadow(const SceneryModelItem& item, u32 object)
{
    using Texture = RoundShadowTexture;
    const float x = item.halfWidth, z = item.halfDepth;
    FPolygonShape shape;
    // A flat quad at height 0 around the item's origin, reaching half the width and depth to each
    // side. The texture's left edge lies at positive x and its top at positive z.
    shape.Corners = {{{{x, 0, z}, 0, Texture::kLeft, Texture::kTop},
                      {{-x, 0, z}, 0, Texture::kRight, Texture::kTop},
                      {{x, 0, -z}, 0, Texture::kLeft, Texture::kBottom},
                      {{-x, 0, -z}, 0, Texture::kRight, Texture::kBottom}}};
    shape.SetObject(object);
    PartFirstCorners.push_back(static_cast<s32>(Corners.size()));
    // The polygon's number is the list's present size, so its triangles must be appended before
    // the polygon is pushed.
    shape.AppendTriangles(static_cast<u32>(Polygons.size()), Corners);

    const TexturePage page = decodeTexturePage(Texture::kPage);
    FFieldPolygon polygon{encodeTextureFlags(page, decodeClutWord(Texture::kClut)), FFieldPolygon::kRoundShadow};
    polygon.SetWindow({Texture::kLeft, Texture::kTop, Texture::kRight, Texture::kBottom});
    // With blend mode 1 the byte is 1 + 2 + 4 + 16 = 23.
    AppendModelPolygon(polygon, kModelSemi | kModelTextured | static_cast<u8>(page.blendMode) << kModelBlendShift |
                                    kModelRoundShadow);
}

void FFieldStaticScene::AppendModelPart(const SceneryModelItem& item, u32 object)
{
    // One page and one CLUT serve all of the part's primitives; `extendedWords` picks the decoder
    // for both, as the two words share a format.
    const TexturePage page =
        item.extendedWords ? decodeTexturePageExtended(item.texturePage) : decodeTexturePage(item.texturePage);
    const ClutPosition clut = item.extendedWords ? decodeClutWordExtended(item.clut) : decodeClutWord(item.clut);
    for (const MdlPrimitive& primitive : item.part->primitives) {
        FPolygonShape shape = ShapeOfPrimitive(primitive.kind, primitive.texels);
        for (size_t corner = 0; corner < shape.CornerCount; ++corner)
            shape.Corners[corner].Position = toFloatVector(item.part->vertices[primitive.indices[corner]]);
        shape.SetObject(object);
        // Recorded before the triangles are appended, while the corner count still equals this
        // polygon's first corner.
        PartFirstCorners.push_back(static_cast<s32>(Corners.size()));
        shape.AppendTriangles(static_cast<u32>(Polygons.size()), Corners);

        const bool textured = polygonKindInfo(primitive.kind).textured;
        // Converting to bool first makes the mask's bit a plain 0 or 1, which is then multiplied
        // into the flag's own position.
        const bool semi = primitive.gpuCode & gpu::kSemiTransparent;
        AppendModelPolygon(ModelPolygon(shape, primitive.kind, primitive.gpuCode, page, clut),
                           static_cast<u8>(textured) * kModelTextured |
                               static_cast<u8>(page.blendMode) << kModelBlendShift |
                               static_cast<u8>(semi) * kModelSemi);
    }
}

} // namespace corvath
