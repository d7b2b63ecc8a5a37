/*
 * Poses a gear module's filled slots for the world map. poseGearModule sets up one context with
 * the camera and lights, then for each slot runs posePart over the parts and poseCloths over the
 * cloths, each replacing the context's rotation. Results are appended to the output's lists, and
 * instances and cloth groups refer to their polygons and triangles by first index. Nothing here
 * empties the output first, so a caller that wants a fresh frame must call clear.
 */
#include "worldmap/drawing/GearModelPosing.h"

#include "gears/module/GearModule.h"
#include "graphics/model/PrimitiveClassification.h"

namespace corvath {
namespace {

/// The screen that the console's drawing tests a polygon against, and its depth in steps of 16.
constexpr s32 kScreenRows = 239, kScreenColumns = 320;
constexpr u32 kDepthShift = 4;

Matrix placementOf(const GearSlotDrawing& drawing)
{
    // A slot without a placement stands at the identity, in this form and in the float one below.
    return drawing.placement ? gearFloatToGteMatrix(*drawing.placement) : kIdentityMatrix;
}

/// The placement as floats, more exactly than the fixed one holds its scale.
FloatMatrix floatPlacementOf(const GearSlotDrawing& drawing)
{
    return drawing.placement ? drawing.placement->toMatrix() : FloatMatrix{};
}

void posePart(const GearSlotDrawing& drawing, size_t index, s32 model, const Matrix& view, const FloatMatrix& floatView,
              const Matrix& placement, const FloatMatrix& floatPlacement, GteContext& gte, WorldMapDrawMode mode,
              GearModelOutput& out)
{
    const GearAttachment& attachment = drawing.attachments[index];
    const BuiltModelPart& built = drawing.builtParts[index];
    // A part number outside the model's parts adds neither an instance nor polygons.
    if (built.part >= drawing.parts.size())
        return;
    const MdlPart& part = drawing.parts[built.part];
    // Transforms apply from the right: the attachment's, then the model's root, the placement and
    // last the view.
    const Matrix inModel = composeMatrix(drawing.rootLocal, attachment.world);
    gte.rotation = composeMatrix(view, composeMatrix(placement, inModel));
    GearModelInstance& instance = out.instances.emplace_back();
    instance.modelNumber = model;
    // Points into the slot's parts, so these must outlive the output.
    instance.mesh = &part;
    instance.partVisible = attachment.visible;
    instance.modelVisible = drawing.shown;
    instance.transform = gte.rotation;
    instance.floatTransform =
        multiplyFloatMatrices(floatView, multiplyFloatMatrices(floatPlacement, toFloatMatrix(inModel)));
    // Must be read before this part's polygons are appended.
    instance.firstPolygon = static_cast<u32>(out.polygons.size());

    // Scratch for one part: the primitives are classified against these corners, so the previous
    // part's must go first.
    out.projected.clear();
    for (const ShortVector& vertex : part.vertices)
        out.projected.push_back(projectVertex(gte, vertex));
    for (size_t i = 0; i < part.primitives.size(); ++i) {
        const MdlPrimitive& source = part.primitives[i];
        // Added before the checks, so that polygon i of the mesh is always at firstPolygon + i.
        // Where the built data is too short, the entry keeps its defaults and is not drawn.
        PosedPolygon& polygon = out.polygons.emplace_back();
        if (i >= built.lit.size() || i >= built.textureWords.size())
            continue;
        // Works on a copy, so the built light stays unchanged; kind Never keeps the colours it was
        // built with. The others are computed with this part's rotation in the context.
        MdlPrimitiveLight light = built.lit[i];
        if (light.lightKind != MdlLightKind::Never)
            light.compute(source, part, gte);
        const PrimitiveClass found = classifyProjectedPrimitive(source, out.projected, DepthMode::Average, gte,
                                                                kDepthShift, kScreenRows, kScreenColumns);
        // Mode 0 refuses a polygon for any cull flag, while mode 1 asks only that it be in range.
        polygon.drawn = mode == 0 ? found.cullFlags.none() : found.inRange;
        polygon.colours = light.colours;
        polygon.gpuCode = light.gpuCode;
        polygon.textureWords = built.textureWords[i];
    }
}

void poseCloths(const GearSlotDrawing& drawing, s32 model, const Matrix& view, const FloatMatrix& floatView,
                const Matrix& placement, const FloatMatrix& floatPlacement, GteContext& gte, GearModelOutput& out)
{
    if (drawing.cloths.empty())
        return;
    // Cloths use neither the root nor a bone's transform, so the rotation left by the last part
    // has to be replaced.
    gte.rotation = composeMatrix(view, placement);
    GearClothGroup& group = out.clothGroups.emplace_back();
    group.modelNumber = model;
    group.transform = gte.rotation;
    group.floatTransform = multiplyFloatMatrices(floatView, floatPlacement);
    group.firstTriangle = static_cast<u32>(out.clothTriangles.size());
    for (size_t cloth = 0; cloth < drawing.cloths.size(); ++cloth) {
        // A cloth with a negative bone is skipped but still uses up its number in the order.
        if (drawing.cloths[cloth].bone < 0)
            continue;
        drawing.cloths[cloth].draw(gte,
                                   {.depthShift = static_cast<s32>(kDepthShift),
                                    .depthLimit = 0xFFFF,
                                    .order = {static_cast<u8>(model), static_cast<u8>(cloth)}},
                                   out.clothTriangles);
    }
    // The count is what the draws appended; it can be 0, and the group stays in the list.
    group.triangleCount = static_cast<u32>(out.clothTriangles.size()) - group.firstTriangle;
}

} // namespace

void GearModelOutput::clear()
{
    // The projected corners are left alone, since posePart empties them for each part.
    instances.clear();
    polygons.clear();
    clothGroups.clear();
    clothTriangles.clear();
}

void poseGearModule(const GearModule& module, s32 firstModel, const DrawCamera& camera, WorldMapDrawMode mode,
                    const GearLighting& lighting, GearModelOutput& out)
{
    GteContext gte = initTerrainView(camera, 1);
    gte.light = lighting.light;
    gte.colorMatrix = lighting.colorMatrix;
    gte.backColor = lighting.backColor;
    const FloatMatrix floatView = toFloatMatrix(camera.view);
    for (u32 slot = 0; slot < GearModule::kSlotCount; ++slot) {
        const GearSlotDrawing& drawing = module.drawings[slot];
        if (!drawing.filled)
            continue;
        // Numbers follow the slot, not the filled count: with firstModel 20, slot 3 is 23 even if
        // slot 1 is empty.
        const s32 model = firstModel + static_cast<s32>(slot);
        const Matrix placement = placementOf(drawing);
        const FloatMatrix floatPlacement = floatPlacementOf(drawing);
        // A part needs both an attachment and a built part, so the shorter list sets the end.
        const size_t parts = std::min(drawing.attachments.size(), drawing.builtParts.size());
        for (size_t index = 0; index < parts; ++index)
            posePart(drawing, index, model, camera.view, floatView, placement, floatPlacement, gte, mode, out);
        poseCloths(drawing, model, camera.view, floatView, placement, floatPlacement, gte, out);
    }
}

} // namespace corvath
