/*
 * Projects the scenery for one frame and decides which polygons are painted, in what order and in
 * which colours. MapScenery::projectFrame drives it: for each object it builds the transform,
 * tests the bounds against the picture, projects the vertices through an ObjectProjection and lets
 * that fill the object's polygon frames. Only when every polygon has its depth and drawn state can
 * the painting order be built, and only from that order can the blend modes be carried along. The
 * SceneryFrame's buffers are the shared state, and they are reused from one call to the next.
 */
#include "fielddraw/scenery/SceneryFrame.h"

#include "field/sprites/FieldFog.h"
#include "fielddraw/FieldView.h"
#include "fielddraw/scenery/MapScenery.h"
#include "graphics/screen/PictureSize.h"

#include <algorithm>

namespace corvath {

namespace {

// Depths run from 0 to kDeepestKey inclusive, hence one slot more than the deepest key.
constexpr size_t kLayerDepths = kDeepestKey + 1;

/// Only flat textured polygons take the fog's colour.
bool takesFog(u8 kind)
{
    return (kind & (kPolygonTextured | kPolygonGouraud)) == kPolygonTextured;
}

// The constructor projects the object's vertices once, and project() then only looks them up, so
// polygons that share a vertex share its result. It keeps references to the scenery and the object
// and must not outlive either of them.
class ObjectProjection {
public:
    ObjectProjection(const MapScenery& scenery, const SceneryObject& object, const SceneryObjectFrame& placed,
                     const GteContext& frameContext, std::span<ProjectedVertex> vertices)
        : drawState_(scenery.drawState), object_(object), part_(scenery.partOf(object)), offScreen_(placed.offScreen),
          context_(frameContext), vertices_(vertices)
    {
        // context_ is this object's own copy, so the rotation and lights loaded here do not leak
        // into the next object.
        context_.rotation = placed.transform;
        if (object.drawKind == SceneryDrawKind::Relit) {
            constexpr s32 kHalf = kFixedOne / 2;
            scenery.lights.loadIntoGte(context_, scaleMatrix(placed.transform, {kHalf, kHalf, kHalf}));
        }
        // Substitute vertices count only if there are exactly as many as the part has; with any
        // other number the model's own are used. This keeps the polygon indices valid for both
        // sources.
        const std::span<const ShortVector> source =
            object.substituteVertices.size() == vertices.size() ? object.substituteVertices : part_.vertices;
        for (size_t i = 0; i < source.size(); ++i)
            vertices[i] = projectVertex(context_, source[i]);
    }

    void project(const SceneryPrimitiveRef& ref, FieldCulling culling, SceneryPrimitiveFrame& out) const
    {
        const MdlPrimitive& primitive = part_.primitives[ref.primitive];
        // Where a kind has fewer than four corners, the remaining x and y keep what they held
        // before, so readers must go by the kind's corner count.
        const size_t corners = polygonKindInfo(primitive.kind).vertices;
        for (size_t corner = 0; corner < corners; ++corner) {
            out.x[corner] = vertices_[primitive.indices[corner]].x;
            out.y[corner] = vertices_[primitive.indices[corner]].y;
        }
        // This must be set before classify(), which reads it to choose the depth mode.
        out.fogged = object_.fog && takesFog(primitive.kind);
        classify(primitive, culling, out);

        if (out.fogged) {
            // The cue of the last corner decides the fog for the whole polygon, so all four
            // colours are the same.
            const s16 cue = vertices_[primitive.indices[corners - 1]].depthCue;
            out.colours.fill(Rgb::fromWord(depthCueColor(context_, drawState_.fog.baseColour.word(), cue)));
        } else if (object_.drawKind == SceneryDrawKind::Relit && ref.light.lightKind != MdlLightKind::Never) {
            // The stored light is copied because compute() changes it and the scenery is const
            // here.
            MdlPrimitiveLight light = ref.light;
            light.compute(primitive, part_, context_);
            out.colours = light.colours;
        } else {
            out.colours = ref.light.colours;
        }
    }

private:
    void classify(const MdlPrimitive& primitive, FieldCulling culling, SceneryPrimitiveFrame& out) const
    {
        // The draw kinds are numbered as the depth modes that they sort by.
        const DepthMode mode =
            object_.fog && !out.fogged ? DepthMode::Average : static_cast<DepthMode>(object_.drawKind);
        const PrimitiveClass found = classifyProjectedPrimitive(primitive, vertices_, mode, context_, kFieldDepthShift,
                                                                kFieldRowLimit, kFieldColumnLimit);
        const bool tooFar = found.depth > drawState_.depthLimit;
        out.depth = found.depth;
        out.flags = found.cullFlags;
        out.flags.set(SceneryPrimitiveFrame::kObjectOffScreen, offScreen_);
        out.flags.set(CullFlag::TooFar, tooFar);
        // With the original culling a single flag is enough to drop a polygon, including that of
        // the whole object being off screen, which projectFrame also sets for hidden objects.
        // Otherwise the off-screen flag is only recorded, and range, depth limit and hiding
        // decide. Either way a drawn polygon is never deeper than depthLimit.
        out.drawn = culling == FieldCulling::Original ? out.flags.none() : found.inRange && !tooFar && !object_.hidden;
    }

    const FieldDrawState& drawState_;
    const SceneryObject& object_;
    const MdlPart& part_;
    const bool offScreen_;
    GteContext context_;
    const std::span<const ProjectedVertex> vertices_;
};

/// A counting sort. Of equal depths the later polygon comes first, as in the console's ordering table.
void buildPaintersOrder(const MapScenery& scenery, SceneryFrame& frame)
{
    // The back layer has the first kLayerDepths slots and the rest the second, so depth 5 lies in
    // slot 5 or in slot kLayerDepths + 5.
    const auto bucketOf = [&](size_t index) -> u32& {
        const bool backLayer = scenery.objects[scenery.primitiveRefs[index].object].backLayer;
        return frame.depthCounts[(backLayer ? 0 : kLayerDepths) + frame.primitiveFrames[index].depth];
    };
    frame.depthCounts.assign(2 * kLayerDepths, 0);
    for (size_t index = 0; index < frame.primitiveFrames.size(); ++index)
        if (frame.primitiveFrames[index].drawn)
            ++bucketOf(index);

    u32 total = 0;
    // Each count is replaced by the position where its bucket starts, from the deepest to depth 0
    // and the back layer first. With two back polygons at depth 7, one at depth 3 and a front one
    // at depth 9, the starts are 0, 2 and 3 and the total is 4. Depths beyond the limit can be
    // left out because nothing drawn has them.
    for (const size_t layer : {size_t{0}, kLayerDepths})
        for (size_t depth = std::min(scenery.drawState.depthLimit, kDeepestKey) + 1u; depth-- > 0;)
            total += std::exchange(frame.depthCounts[layer + depth], total);

    frame.drawOrder.resize(total);
    // Going backwards gives the later of two equally deep polygons the earlier position. Each
    // bucket's start moves on as it fills.
    for (size_t index = frame.primitiveFrames.size(); index-- > 0;)
        if (frame.primitiveFrames[index].drawn)
            frame.drawOrder[bucketOf(index)++] = static_cast<u32>(index);
}

void carryBlendModes(const MapScenery& scenery, SceneryFrame& frame)
{
    // Holds for untextured polygons that are painted before the first textured one.
    BlendMode carried = BlendMode::Average;
    // The walk follows the painting order, not the list order, and polygons that are not drawn
    // keep their old blendInEffect.
    for (const u32 index : frame.drawOrder) {
        const SceneryPrimitiveRef& ref = scenery.primitiveRefs[index];
        if (polygonKindInfo(scenery.primitiveOf(ref).kind).textured)
            carried = ref.page.blendMode;
        frame.primitiveFrames[index].blendInEffect = carried;
    }
}

} // namespace

Matrix makeSceneryObjectTransform(const SceneryObject& object, const FieldView& view)
{
    const FieldCameraGeometry& geometry = view.geometry;
    if (object.attached)
        return composeMatrix(composeMatrix(geometry.camera, object.transform), object.localTransform);
    Matrix result = object.matrixModeOne
                        ? multiplyMatrix(geometry.extraRotation, multiplyMatrix(geometry.tiltOnly, object.transform))
                        : multiplyMatrix(geometry.scenery, object.transform);
    // Mode one changes only the rotation: the translation goes through the scenery matrix in both
    // modes, replacing what the product left there.
    result.t = rotateTranslate(geometry.scenery, toShortVector(object.transform.t));
    return result;
}

FloatMatrix makeSceneryObjectFloatTransform(const SceneryObject& object, const FieldView& view)
{
    const FieldCameraGeometry& geometry = view.geometry;
    FloatMatrix own = toFloatMatrix(object.transform);
    // The translation is narrowed to a short vector first, as the fixed-point version does for
    // unattached objects, so that both place the object alike.
    own.t = toFloatVector(toShortVector(object.transform.t));
    if (object.attached)
        return multiplyFloatMatrices(multiplyFloatMatrices(toFloatMatrix(geometry.camera), own),
                                     toFloatMatrix(object.localTransform));
    FloatMatrix result = multiplyFloatMatrices(toFloatMatrix(geometry.scenery), own);
    // Only the rotation part is replaced; the translation from the scenery product stays.
    if (object.matrixModeOne)
        result.m = multiplyFloatMatrices(toFloatMatrix(geometry.extraRotation),
                                         multiplyFloatMatrices(toFloatMatrix(geometry.tiltOnly), own))
                       .m;
    return result;
}

bool isSceneryObjectOffScreen(const SceneryObject& object, const Matrix& transform, const FieldDrawState& drawState,
                              const GteContext& context)
{
    GteContext atCentre = context;
    // The bounds centre is moved into view space and the rotation dropped, so the square projected
    // below always faces the viewer, however the object is turned.
    atCentre.rotation = {kIdentityMatrix.m, rotateTranslate(transform, object.boundsCentre)};
    const s32 size = object.boundsSize;
    const ProjectedVertex topLeft = projectVertex(atCentre, toShortVector({-size, -size, 0}));
    const ProjectedVertex bottomRight = projectVertex(atCentre, toShortVector({size, size, 0}));
    // The object is off screen only if the whole square lies beyond one side. With a margin of 0,
    // a right edge at x = 0 is outside and one at x = 1 is not.
    return topLeft.y >= kPictureHeight + drawState.marginY || bottomRight.y <= -drawState.marginY ||
           topLeft.x >= kPictureWidth + drawState.marginX || bottomRight.x <= -drawState.marginX;
}

void MapScenery::projectFrame(const FieldView& view, FieldCulling culling, SceneryFrame& frame) const
{
    GteContext context = makeFieldGteContext(view.geometry);
    loadSceneryFog(context, drawState.fog);

    size_t vertexCount = 0;
    for (const SceneryObject& object : objects)
        vertexCount += partOf(object).vertices.size();
    frame.vertices.resize(vertexCount);
    frame.objectFrames.resize(objects.size());
    frame.primitiveFrames.resize(primitiveRefs.size());

    // Taken after the resize, which may move the storage. Each object then cuts its own vertices
    // off the front, in object order.
    std::span<ProjectedVertex> vertices = frame.vertices;
    for (size_t index = 0; index < objects.size(); ++index) {
        const SceneryObject& object = objects[index];
        SceneryObjectFrame& placed = frame.objectFrames[index];
        placed.transform = makeSceneryObjectTransform(object, view);
        placed.floatTransform = makeSceneryObjectFloatTransform(object, view);
        // A hidden object counts as off screen even if it has noCull set.
        placed.offScreen =
            object.hidden || (!object.noCull && isSceneryObjectOffScreen(object, placed.transform, drawState, context));
        placed.atRest = object.isAtRest();

        const size_t count = partOf(object).vertices.size();
        const ObjectProjection projection(*this, object, placed, context, vertices.first(count));
        vertices = vertices.subspan(count);
        // primitiveRefs and primitiveFrames run in parallel, so one index serves both.
        for (u32 i = object.firstPrimitive; i < object.firstPrimitive + object.primitiveCount; ++i)
            projection.project(primitiveRefs[i], culling, frame.primitiveFrames[i]);
    }
    buildPaintersOrder(*this, frame);
    carryBlendModes(*this, frame);
}

} // namespace corvath
