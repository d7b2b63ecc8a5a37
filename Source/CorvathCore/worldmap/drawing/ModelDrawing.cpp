/*
 * Draws the placed models of the world map into a depth-keyed list. For each model it picks a draw
 * mode from its kind, builds a view matrix through the parent chain, and drops the model if it is
 * too far or, in mode 0, off screen. Its polygons are then projected, tested, keyed by depth and
 * filled from the colours and texture words that lightPlacedModels kept. One ModelWork carries the
 * camera, the limits and the current matrix, so that matrix must be set before a model's polygons
 * are drawn.
 */
#include "worldmap/drawing/ModelDrawing.h"

#include "graphics/scene/DepthPrimList.h"
#include "worldmap/drawing/SkyDrawing.h"
#include "worldmap/drawing/WorldMapDrawingTables.h"
#include "worldmap/scene/WorldMapModel.h"
#include "worldmap/scene/WorldMapScene.h"
#include "worldmap/terrain/TerrainView.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr RecordKind kModelRecord = static_cast<RecordKind>(3);
constexpr u8 kRawTextureBit = 1, kSemiTransparentBit = 2;
/// A model whose draw flags are exactly this loses the polygons that lie past the horizon.
constexpr u8 kOccludedByHorizon = 1;
constexpr u8 kTestsFacing = 1;

// Everything but the context's rotation holds for the whole pass; the rotation is replaced for
// each model that gets past the first checks.
struct ModelWork {
    const DrawCamera& camera;
    WorldMapDrawMode mode;
    DepthPrimList& list;
    GteContext context;
    s32 far = 0;
    u32 referenceKey = 0;
    s32 windowLeft = 0, windowRight = 319;
};

bool overflowed(const ProjectedVertex& vertex)
{
    // Bit 31 of the GTE's flag word sums up its error bits, so one test covers a saturated
    // coordinate or divide.
    return (vertex.flags & 0x80000000u) != 0;
}

/// The model's rotation and place in the world, through its parents. A chain that comes back on itself is followed
/// once round only.
Matrix worldTransform(std::span<const WorldMapModel> models, const WorldMapModel& model)
{
    // Each ancestor multiplies from the left, so a child C under P under G ends as G * (P * C).
    // The place is carried beside the rotation as 16-bit units with z negated, and is put into the
    // matrix only at the end.
    Matrix transform = model.transform;
    ShortVector place{static_cast<s16>(model.x), static_cast<s16>(model.y), static_cast<s16>(-model.z)};
    s32 parent = model.parent;
    // A parent that is negative or past the list ends the chain, and the link count stops a loop
    // of parents from running for ever.
    for (size_t links = 0; parent >= 0 && parent < std::ssize(models) && links < models.size(); ++links) {
        const WorldMapModel& ancestor = models[static_cast<size_t>(parent)];
        Matrix placed = ancestor.transform;
        placed.t = {ancestor.x, ancestor.y, -ancestor.z};
        transform = multiplyMatrix(ancestor.transform, transform);
        place = toShortVector(rotateTranslate(placed, place));
        parent = ancestor.parent;
    }
    transform.t = toLongVector(place);
    return transform;
}

/// The world transform's place has z turned round for drawing; the camera's focus does not, so the z difference is
/// taken in the world's own sense, as the sprites, trees and particles take theirs.
Matrix viewTransform(const ModelWork& work, const TerrainView& terrain, Matrix world)
{
    // Both sides are whole units here: the focus has 12 fraction bits and is shifted down, while
    // the model's place has none. The difference is wrapped before it goes into the matrix, so the
    // model is placed relative to the camera across the world's edge.
    s32 dx = world.t.x - (work.camera.focusX >> 12), dz = -world.t.z - (work.camera.focusZ >> 12);
    terrain.wrapDeltaUnits(dx, dz);
    // With 4096 as one, 2048 halves the model. The place is assigned after the scaling and so
    // stays at full size.
    Matrix placed = scaleMatrix(world, {2048, 2048, 2048});
    placed.t = {dx, world.t.y, -dz};
    return composeMatrix(work.camera.view, placed);
}

bool showsOnScreen(const ProjectedVertex& vertex)
{
    // Depths 0 and 0xFFFF are the ends at which the GTE saturates, so a point there has no usable
    // screen place.
    return vertex.z >= 1 && vertex.z <= 0xFFFE && withinScreen(vertex.y, 238) && withinScreen(vertex.x, 319);
}

/// The corners and edge midpoints of the box: the model is on screen when one of them is.
bool boxShows(const GteContext& context, const MdlPart& part)
{
    const ShortVector& lo = part.boundsMin;
    const ShortVector& hi = part.boundsMax;
    const std::array<s16, 3> xs{lo.x, static_cast<s16>((lo.x + hi.x) / 2), hi.x};
    const std::array<s16, 3> ys{lo.y, static_cast<s16>((lo.y + hi.y) / 2), hi.y};
    const std::array<s16, 3> zs{lo.z, static_cast<s16>((lo.z + hi.z) / 2), hi.z};
    for (size_t i = 0; i < 3; ++i) {
        for (size_t j = 0; j < 3; ++j) {
            for (size_t k = 0; k < 3; ++k) {
                // Of the 27 combinations this keeps the 8 corners and the 12 edge midpoints; the
                // face centres have two middles and the box centre three.
                const s32 middles = (i == 1) + (j == 1) + (k == 1);
                if (middles <= 1 && showsOnScreen(projectVertex(context, {xs[i], ys[j], zs[k]})))
                    return true;
            }
        }
    }
    return false;
}

enum class DepthMeasure { Average, Nearest, Farthest };

// Mode 5 treats its polygons differently: flat textured ones sort by their farthest corner and the
// others by their average.
DepthMeasure measureOf(s32 drawMode, const PolygonKindInfo& info)
{
    if (drawMode == 3)
        return DepthMeasure::Nearest;
    if (drawMode == 2 || (drawMode == 5 && info.textured && !info.gouraud))
        return DepthMeasure::Farthest;
    return DepthMeasure::Average;
}

u32 shiftedDepth(const ModelWork& work, u32 z)
{
    // The subtraction is signed and then clamped, so a depth of 100 with a shift of 160 gives 0
    // rather than wrapping to a huge key.
    return static_cast<u32>(std::clamp(static_cast<s32>(z) - work.camera.depthShift, 0, 0xFFFF));
}

u32 averageOf(const GteContext& context, std::span<const u32> z)
{
    return z.size() == 4 ? averageZ4(context, z[0], z[1], z[2], z[3]) : averageZ3(context, z[0], z[1], z[2]);
}

/// The key, or none when the unshifted measure is 0.
std::optional<u16> polygonKey(const ModelWork& work, DepthMeasure measure, std::span<const ProjectedVertex> vertices)
{
    // Both sets are needed: the raw depths decide whether there is a key at all, the shifted ones
    // give its value. A near polygon whose shifted depth clamps to 0 is therefore still drawn,
    // with key 0.
    std::array<u32, 4> raw{}, shifted{};
    for (size_t i = 0; i < vertices.size(); ++i) {
        raw[i] = vertices[i].z;
        shifted[i] = shiftedDepth(work, vertices[i].z);
    }
    const std::span<const u32> r(raw.data(), vertices.size()), s(shifted.data(), vertices.size());
    if (measure == DepthMeasure::Average) {
        if (averageOf(work.context, r) == 0)
            return std::nullopt;
        return static_cast<u16>(averageOf(work.context, s) >> 2);
    }
    const auto pick = [&](std::span<const u32> values) {
        return measure == DepthMeasure::Nearest ? std::ranges::min(values) : std::ranges::max(values);
    };
    if (pick(r) == 0)
        return std::nullopt;
    // A nearest depth of 0x1230 with a shift of 0x30 gives 0x1200 >> 4 = 0x120.
    return static_cast<u16>(pick(s) >> 4);
}

bool polygonShows(const ModelWork& work, std::span<const ProjectedVertex> vertices)
{
    // The row and the column may be met by different corners, so a polygon that crosses a screen
    // corner is kept. Facing is judged from the first three corners, also for a quad.
    const bool row = std::ranges::any_of(vertices, [](const ProjectedVertex& v) { return withinScreen(v.y, 238); });
    const bool column = std::ranges::any_of(
        vertices, [&](const ProjectedVertex& v) { return v.x >= work.windowLeft && v.x <= work.windowRight; });
    return row && column &&
           normalClip(vertices[0].x, vertices[0].y, vertices[1].x, vertices[1].y, vertices[2].x, vertices[2].y) > 0;
}

void applyChanges(const ModelWork& work, const WorldMapModel& model, s32 drawMode, const PolygonKindInfo& info,
                  std::span<const ProjectedVertex> vertices, DepthPrimEntry& entry)
{
    // Fog and override touch flat textured polygons alone; the others keep their lit colours and
    // their own texture words.
    if (!info.textured || info.gouraud)
        return;
    // True for modes 4 and 5. The last corner's depth cue fogs the whole polygon, and the
    // raw-texture flag is cleared because with it the texture would ignore the colour.
    if ((drawMode & 6) == 4) {
        const Rgb fogged = Rgb::fromWord(depthCueColor(work.context, 0x808080, vertices.back().depthCue));
        entry.colours.fill(fogged);
        entry.polygonFlags = 0;
    }
    // This comes after the fog, so an override's colour replaces the fogged one. The low bit of
    // the frame parity picks between two colours, and a blinking model is semi-transparent on the
    // frames whose pick is 0; otherwise the polygon becomes opaque whatever its GPU code said.
    if (model.override == 1) {
        const auto& colour = model.overrideColour[static_cast<size_t>(work.camera.frameParity & 1)];
        entry.colours.fill(Rgb{colour[0], colour[1], colour[2]});
        entry.texturePage = static_cast<u16>(model.overridePage);
        if (model.overrideClutUsed)
            entry.clut = static_cast<u16>(model.overrideClut);
        entry.semiTransparent =
            model.blink == 1 && model.blinkPick[static_cast<size_t>(work.camera.frameParity & 1)] == 0;
        entry.polygonFlags = 0;
    }
}

void drawPolygon(ModelWork& work, const WorldMapModel& model, s32 drawMode, const MdlPart& part,
                 const MdlPrimitive& primitive, const PolygonDraw& drawn, const FloatMatrix& floatView)
{
    const PolygonKindInfo info = polygonKindInfo(primitive.kind);
    if (info.vertices == 0)
        return;
    std::array<ProjectedVertex, 4> projected{};
    for (size_t i = 0; i < info.vertices; ++i) {
        const u16 index = primitive.indices[i];
        // One bad index drops the whole polygon. All such exits come before addPrimitive, so no
        // half-filled entry is left in the list.
        if (index >= part.vertices.size())
            return;
        projected[i] = projectVertex(work.context, part.vertices[index]);
    }
    const std::span<const ProjectedVertex> vertices(projected.data(), info.vertices);
    // Outside mode 0 a model without the facing bit skips this test, so its polygons are drawn
    // from both sides and beyond the window.
    if ((work.mode == 0 || (model.drawFlags & kTestsFacing)) && !polygonShows(work, vertices))
        return;
    const std::optional<u16> key = polygonKey(work, measureOf(drawMode, info), vertices);
    if (!key)
        return;
    // Bit 16 of the reference key says that there is a horizon and the low 16 bits are its key. A
    // larger key is farther, and an equal one is still drawn.
    if (model.drawFlags == kOccludedByHorizon && (work.referenceKey & 0x10000) && *key > (work.referenceKey & 0xFFFF))
        return;

    DepthPrimEntry& entry = work.list.addPrimitive(*key);
    entry.kind = 4;
    entry.vertexCount = info.vertices;
    entry.textured = info.textured;
    entry.gouraud = info.gouraud;
    const u8 code = drawn.light.gpuCode;
    entry.polygonFlags = info.textured && (code & kRawTextureBit) ? 1 : 0;
    entry.semiTransparent = (code & kSemiTransparentBit) != 0;
    entry.texturePage = drawn.texturePage;
    entry.clut = drawn.clut;
    // The bounds start inside out, so the first corner sets all four sides and later ones widen
    // them.
    TexelBounds bounds{255, 255, 0, 0};
    for (size_t i = 0; i < info.vertices; ++i) {
        entry.positions[i] = floatView.apply(toFloatVector(part.vertices[primitive.indices[i]]));
        entry.extraA[i] = projected[i].x;
        entry.extraB[i] = projected[i].y;
        entry.colours[i] = drawn.light.colours[info.gouraud ? i : 0];
        const MdlTexel texel = drawn.texels[i];
        entry.u[i] = texel.u;
        entry.v[i] = texel.v;
        entry.texels[i] = {static_cast<float>(texel.u), static_cast<float>(texel.v)};
        bounds = {std::min(bounds.left, texel.u), std::min(bounds.top, texel.v), std::max(bounds.right, texel.u),
                  std::max(bounds.bottom, texel.v)};
    }
    if (info.textured)
        entry.texelBounds = bounds;
    applyChanges(work, model, drawMode, info, vertices, entry);
}

} // namespace

void drawWorldMapModels(std::span<const WorldMapModel> models, const WorldMapScene& scene,
                        const PlacedModelParts& lists, const WorldMapDrawingTables& tables, const TerrainView& terrain,
                        const DrawCamera& camera, WorldMapDrawMode mode, DepthPrimList& list)
{
    const s32 scale = terrainScaleForMode(mode);
    ModelWork work{camera, mode, list, initTerrainView(camera, scale), 3456 * scale, referenceDepthKey(tables, camera)};
    if (mode != 0) {
        work.windowLeft = -238;
        work.windowRight = 557;
    }
    // Models and polygon lists are paired by index, so models beyond the shorter of the two are
    // not drawn.
    const size_t count = std::min(models.size(), lists.size());
    for (size_t k = 0; k < count; ++k) {
        const WorldMapModel& model = models[k];
        if (model.hidden || model.kind >= 16 || model.mesh >= scene.model.parts.size())
            continue;
        const s32 drawMode = tables.modelDrawModes[model.kind];
        if (drawMode >= 6 || drawMode == 1)
            continue;
        work.context.rotation = viewTransform(work, terrain, worldTransform(models, model));
        const ProjectedVertex origin = projectVertex(work.context, {});
        // The model's origin alone decides the distance: at scale 1 it must be nearer than the
        // zoom distance plus 3456.
        if (origin.z >= camera.zoomDistance + work.far || (mode == 0 && overflowed(origin)))
            continue;
        const MdlPart& part = scene.model.parts[model.mesh];
        if (mode == 0 && !boxShows(work.context, part))
            continue;
        // The index k counts skipped models too, so a model's record number does not move when
        // another one is hidden.
        list.addTransform(kModelRecord, static_cast<u32>(k), work.context.rotation);
        const FloatMatrix floatView = toFloatMatrix(work.context.rotation);
        const std::vector<PolygonDraw>& drawn = lists[k];
        const size_t polygons = std::min(part.primitives.size(), drawn.size());
        for (size_t p = 0; p < polygons; ++p)
            drawPolygon(work, model, drawMode, part, part.primitives[p], drawn[p], floatView);
    }
}

} // namespace corvath
