/*
 * Draws the match winner page: it builds a view from the page's own angles and offsets, stamps the
 * frame record with it, and fills the depth-sorted list with a flattened shadow and the gear
 * itself. The shadow is made of the gear's own polygons, each vertex slid along its light ray to y
 * = 0 and then projected with the same view as the gear. The record must be stamped before the
 * text is written and before the depth list is reset, since stamping empties the screen lists and
 * fills in the scene that the reset takes.
 */
#include "arena/drawing/SkirrowWinnerScene.h"

#include "arena/drawing/SkirrowFrameRecord.h"
#include "arena/drawing/SkirrowGearDrawing.h"
#include "arena/drawing/SkirrowRenderer.h"
#include "arena/drawing/SkirrowScreenPrimitives.h"
#include "arena/state/SkirrowArena.h"
#include "arena/state/SkirrowCameraContext.h"
#include "kernel/geometry/FloatMatrix.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr s32 kPageWidth = 640;
constexpr s32 kPageCentreX = 320, kPageCentreY = 109;
constexpr s32 kShadowRowLimit = 217;
constexpr Rgb kCastShadowColour{48, 48, 64};

/// Above, behind and to the left of the gear.
LongVector shadowLight()
{
    // Up is negative y here, so all three components point away from the floor's positive side,
    // twice as far in z as in x or y.
    const LongVector unit = normalizeVector({-8, -8, -16});
    return {unit.x * 16, unit.y * 16, unit.z * 16};
}

/// Along the line from the light through the vertex, onto the floor; a vertex level with the light stays where it
/// is.
LongVector ontoFloor(const LongVector& v, const LongVector& light)
{
    // A ray level with the floor never meets it, and the division below would be by zero.
    if (v.y == light.y)
        return {v.x, 0, v.z};
    // The products of two 32-bit coordinates need 64 bits. With the light at x -1000, y -1000 and
    // a vertex at x 0, y -200, across is -800 and x becomes -200000 / -800 = 250; a vertex already
    // at y 0 keeps its place.
    const s64 across = s64{light.y} - v.y;
    return {static_cast<s32>((s64{v.x} * light.y - s64{light.x} * v.y) / across), 0,
            static_cast<s32>((s64{v.z} * light.y - s64{v.y} * light.z) / across)};
}

GteContext winnerView(const SkirrowArena& arena)
{
    const SkirrowWinnerView& page = arena.winnerView;
    GteContext view = makeSkirrowCameraContext(arena);
    view.rotation =
        multiplyMatrix(view.rotation, makeRotationMatrix({static_cast<s16>(page.offsets[0]), page.angle, 0}));
    // Set after the product, because the assignment above replaces the whole matrix, translation
    // included.
    view.rotation.t = {0, page.offsets[2], page.offsets[3]};
    // The offsets are 16.16 fixed point, while the record below takes the same centre in whole
    // pixels.
    view.offsetX = kPageCentreX << 16;
    view.offsetY = kPageCentreY << 16;
    return view;
}

void stampPage(SkirrowFrameRecord& record, const SkirrowArena& arena, const GteContext& view)
{
    record.frameNumber = arena.frameCounter;
    record.drawnFrameNumber = arena.frameCounter;
    record.width = kPageWidth;
    record.backdrop = {0, 0, 0};
    record.backdropFlag = 0;
    record.offsetX = kPageCentreX;
    record.offsetY = kPageCentreY;
    record.originX = 0;
    record.originZ = 0;
    record.threeD = true;
    record.scene.frameNumber = static_cast<s32>(arena.frameCounter);
    record.scene.projection = view.projection;
    record.scene.centreY = kPageCentreY;
    record.scene.camera = view.rotation;
    // Anything put in these lists before the stamp is lost, so the page's text has to come after
    // it.
    record.screen.primitives.clear();
    record.screen.textGlyphs.clear();
}

bool shows(const std::array<ProjectedVertex, 4>& corners, size_t count, bool inRange)
{
    // The first three corners decide for a quad as well; a polygon seen from behind or edge-on
    // gives less than 1.
    if (normalClip(corners[0].x, corners[0].y, corners[1].x, corners[1].y, corners[2].x, corners[2].y) < 1)
        return false;
    if (inRange)
        return true;
    const auto first = corners.begin(), last = corners.begin() + static_cast<std::ptrdiff_t>(count);
    // As an unsigned word -5 becomes 65531, so one comparison rejects both sides of the range. The
    // x and y tests are separate: one corner may satisfy the first and another the second.
    return std::any_of(first, last, [](const ProjectedVertex& p) { return static_cast<u16>(p.x) < kPageWidth; }) &&
           std::any_of(first, last, [](const ProjectedVertex& p) { return static_cast<u16>(p.y) < kShadowRowLimit; });
}

} // namespace

void castGearShadow(SkirrowRenderer& renderer, const SkirrowArena& arena, size_t side, const GteContext& view)
{
    const SkirrowGearModel& model = arena.gears[side].model;
    const LongVector light = shadowLight();
    const FloatMatrix floatView = toFloatMatrix(view.rotation);
    renderer.primitives.addTransform(static_cast<RecordKind>(kSkirrowCastShadowRecord), 0, view.rotation);
    std::vector<ShortVector> floor;
    // This is the renderer's shared buffer, and its contents are replaced for each part.
    std::vector<ProjectedVertex>& projected = renderer.projected;
    for (const size_t j : skirrowJointOrder(model.joints)) {
        const SkirrowGearJoint& joint = model.joints[j];
        if (joint.part < 0 || static_cast<size_t>(joint.part) >= model.parts.size() || joint.hidden != 0)
            continue;
        const MdlPart& part = model.parts[joint.part];
        floor.resize(part.vertices.size());
        projected.resize(part.vertices.size());
        for (size_t v = 0; v < part.vertices.size(); ++v) {
            // The joint's transform is applied alone, without its parent's, so it must already
            // lead to the space whose floor is y = 0.
            floor[v] = toShortVector(ontoFloor(rotateTranslate(joint.transform, part.vertices[v]), light));
            projected[v] = projectVertex(view, floor[v]);
        }
        for (const MdlPrimitive& primitive : part.primitives) {
            // Tested before the lookup, which is indexed by polygon kinds only.
            if (primitive.kind >= kPolygonKindCount)
                continue;
            const size_t count = polygonKindInfo(primitive.kind).vertices;
            std::array<ProjectedVertex, 4> corners{};
            for (size_t k = 0; k < count; ++k)
                corners[k] = projected[primitive.indices[k]];
            if (!shows(corners, count, renderer.inRangeCulling == 1))
                continue;
            DepthPrimEntry& entry = renderer.primitives.addPrimitive(kSkirrowCastShadowDepth);
            entry.kind = kSkirrowCastShadowEntry;
            entry.vertexCount = static_cast<u8>(count);
            entry.colours.fill(kCastShadowColour);
            for (size_t k = 0; k < count; ++k) {
                // Both sets of corners come from the same flattened vertex: view-space positions
                // here, screen coordinates in the two extra arrays.
                entry.positions[k] = floatView.apply(toFloatVector(floor[primitive.indices[k]]));
                entry.extraA[k] = corners[k].x;
                entry.extraB[k] = corners[k].y;
            }
        }
    }
}

void drawMatchWinnerScene(SkirrowRenderer& renderer, const SkirrowArena& arena, SkirrowFrameRecord& record)
{
    const GteContext view = winnerView(arena);
    stampPage(record, arena, view);
    emitSkirrowHudText(renderer, arena, record.screen.primitives);
    renderer.primitives.reset(record.scene);
    // The mask keeps the index to the two gears whatever the page's side holds.
    const size_t side = arena.winnerView.side & 1;
    castGearShadow(renderer, arena, side, view);
    drawSkirrowGear(
        renderer, arena, side,
        {.gte = view, .lights = renderer.lastLights, .screenWidth = kPageWidth, .environment = {5, 4, 64, 64}});
    renderer.primitives.emit();
}

} // namespace corvath
