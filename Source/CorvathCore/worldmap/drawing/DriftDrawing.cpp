/*
 * Draws each drifting puff as three stacked layers of textured quads. For each object,
 * drawDriftObjects takes the shorter way round the world from the focus, tests it against the
 * view's wedge in mode 0, and projects its origin, whose depth picks drawNear, drawMiddle or
 * drawFar. These cut a layer into sixteen, four or one quads and pass them through addQuad to the
 * list. DriftWork carries the shared state: its transforms are replaced for each object, while its
 * quad count runs on over all of them.
 */
#include "worldmap/drawing/DriftDrawing.h"

#include "graphics/scene/DepthPrimList.h"
#include "kernel/geometry/Trigonometry.h"
#include "worldmap/drawing/WorldMapDrawingTables.h"
#include "worldmap/scene/WorldMapModel.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr RecordKind kDriftRecord = static_cast<RecordKind>(7);
constexpr u16 kDriftPage = 0x003F;
constexpr u16 kDriftClut = 0x7F93;
constexpr Rgb kDriftColour{38, 38, 38};
/// The flags of a projection that leaves a puff or a layer out: any overflow but the depth cue's.
constexpr u32 kRefusingFlags = 0x7F85E000;
/// The console's drawing stops taking objects once more quads than this are in.
constexpr s32 kQuadBudget = 240;
// Origin depths to 1024 are near, 1025 to 1408 middle, and 1409 onward far.
constexpr s32 kNearBefore = 1025, kFarFrom = 1409;

using Quad = std::array<ShortVector, 4>;

// The fixed context and floatView must describe the same object: the first gives screen corners
// and depth, the second the positions that are stored.
struct DriftWork {
    const DrawCamera& camera;
    WorldMapDrawMode mode;
    DepthPrimList& list;
    GteContext context;
    s32 scale = 1;
    s32 quads = 0;
    /// The context's transform in floats, for the object being drawn.
    FloatMatrix floatView{};
};

struct Projected {
    std::array<ProjectedVertex, 4> corners{};

    bool any(u32 flags) const
    {
        return std::ranges::any_of(corners, [&](const ProjectedVertex& v) { return (v.flags & flags) != 0; });
    }
    // Bit 31 is the sign of the flags word, hence the name.
    bool negative() const { return any(0x80000000u); }
    u16 depth() const
    {
        // The third corner's depth is taken as soon as it exceeds the first two, and the fourth is
        // not compared then; otherwise the deepest of the other three counts. Depths 100, 120, 130
        // and 200 give 130.
        const u16 z0 = corners[0].z, z1 = corners[1].z, z2 = corners[2].z, z3 = corners[3].z;
        if (z2 > z0 && z2 > z1)
            return z2;
        return std::max(std::max(z0, z1), z3);
    }
    bool onScreen() const
    {
        // Needs one corner within columns 0 to 319 and one within rows 0 to 215, though not the
        // same corner. Negative coordinates turn into large unsigned values and so count as
        // outside.
        const bool column =
            std::ranges::any_of(corners, [](const ProjectedVertex& v) { return withinScreen(v.x, 319); });
        const bool allBelow =
            std::ranges::all_of(corners, [](const ProjectedVertex& v) { return static_cast<u16>(v.y) >= 216; });
        return column && !allBelow;
    }
};

Projected project(const GteContext& context, const Quad& quad)
{
    Projected out;
    for (size_t i = 0; i < 4; ++i)
        out.corners[i] = projectVertex(context, quad[i]);
    return out;
}

Quad quadAt(std::span<const ShortVector> vertices, size_t quad)
{
    return {vertices[4 * quad], vertices[4 * quad + 1], vertices[4 * quad + 2], vertices[4 * quad + 3]};
}

/// `origin`: u in the low byte, v in the high; `mask` is the layer's size less one.
void addQuad(DriftWork& work, const Quad& quad, const Projected& projected, u16 depth, u16 origin, u8 mask)
{
    // The quad's depth decides its slot: 1000 with no depth shift gives 62.
    DepthPrimEntry& entry = work.list.addPrimitive(orderKeyOf(depth, work.camera));
    entry.kind = 7;
    entry.vertexCount = 4;
    entry.textured = true;
    entry.semiTransparent = true;
    entry.texturePage = kDriftPage;
    entry.clut = kDriftClut;
    entry.colours.fill(kDriftColour);
    const u8 u = static_cast<u8>(origin), v = static_cast<u8>(origin >> 8);
    // The OR reaches the far edge only because the origin is a multiple of the layer's size: u 64
    // with mask 63 gives 127. Corners run left to right, first the top edge and then the bottom,
    // as in the shapes.
    const std::array<u8, 4> us{u, static_cast<u8>(u | mask), u, static_cast<u8>(u | mask)};
    const std::array<u8, 4> vs{v, v, static_cast<u8>(v | mask), static_cast<u8>(v | mask)};
    for (size_t i = 0; i < 4; ++i) {
        entry.positions[i] = work.floatView.apply(toFloatVector(quad[i]));
        entry.extraA[i] = projected.corners[i].x;
        entry.extraB[i] = projected.corners[i].y;
        entry.u[i] = us[i];
        entry.v[i] = vs[i];
        entry.texels[i] = {static_cast<float>(us[i]), static_cast<float>(vs[i])};
    }
    entry.texelBounds = {u, v, static_cast<u8>(u | mask), static_cast<u8>(v | mask)};
    ++work.quads;
}

bool screenTestFails(const DriftWork& work, const Projected& projected)
{
    // Mode 1 keeps quads outside the console's screen, since its picture is wider.
    return work.mode == 0 && !projected.onScreen();
}

void drawFar(DriftWork& work, const WorldMapDrawingTables& tables, s16 variant)
{
    for (size_t layer = 0; layer < 3; ++layer) {
        const Quad quad = quadAt(tables.driftShapes, layer);
        const Projected projected = project(work.context, quad);
        if (projected.negative() || screenTestFails(work, projected))
            continue;
        const u16 depth = projected.depth();
        // Distance thins the stack. With no zoom, a layer deeper than 3328 ends the object
        // undrawn, and one deeper than 2816 is drawn but is the last. A layer refused by the tests
        // above is merely skipped, and the next one still gets its turn.
        if (depth > 3328 * work.scale + work.camera.zoomDistance)
            return;
        // The texel table has four entries for each variant, of which three are read: variant 1,
        // layer 2 is entry 6.
        addQuad(work, quad, projected, depth, tables.driftTexels[static_cast<size_t>(4 * variant) + layer], 63);
        if (depth > 2816 * work.scale + work.camera.zoomDistance)
            return;
    }
}

void drawMiddle(DriftWork& work, const WorldMapDrawingTables& tables, s16 variant)
{
    // Added to a packed origin, these move u by 32, v by 32, or both, to reach the quarters of a
    // 64-texel layer.
    constexpr std::array<u16, 4> kQuarters{0, 32, 0x2000, 0x2020};
    for (size_t layer = 0; layer < 3; ++layer) {
        for (size_t k = 0; k < 4; ++k) {
            // The shapes hold four quads for each layer, so layer 2, quarter 3 is quad 11, made of
            // vertices 44 to 47.
            const Quad quad = quadAt(tables.driftShapePairs, 4 * layer + k);
            const Projected projected = project(work.context, quad);
            if (projected.negative() || screenTestFails(work, projected))
                continue;
            const u16 origin = tables.driftTexels[static_cast<size_t>(4 * variant) + layer];
            addQuad(work, quad, projected, projected.depth(), static_cast<u16>(origin + kQuarters[k]), 31);
        }
    }
}

Quad flatSquare(s32 x, s32 y, s32 top, s32 size)
{
    const auto at = [&](s32 px, s32 pz) {
        return ShortVector{static_cast<s16>(px), static_cast<s16>(y), static_cast<s16>(pz)};
    };
    // The square lies flat at one y, and its second edge is at the smaller z.
    return {at(x, top), at(x + size, top), at(x, top - size), at(x + size, top - size)};
}

void drawNear(DriftWork& work, const WorldMapDrawingTables& tables, s16 variant)
{
    // Only the first vertex of the shapes is used; the layers are built from it, 8 units apart in
    // y.
    const ShortVector anchor = tables.driftShapes[0];
    for (s32 layer = 0; layer < 3; ++layer) {
        const s32 y = anchor.y - 8 * layer;
        // The whole 384-unit layer is tested first: one refused corner drops all sixteen cells.
        if (project(work.context, flatSquare(anchor.x, y, anchor.z, 384)).any(kRefusingFlags))
            continue;
        const u16 origin = tables.driftTexels[static_cast<size_t>(4 * variant + layer)];
        for (s32 r = 0; r < 4; ++r) {
            for (s32 c = 0; c < 4; ++c) {
                const Quad cell = flatSquare(anchor.x + 96 * c, y, anchor.z - 96 * r, 96);
                const Projected projected = project(work.context, cell);
                if (projected.any(kRefusingFlags) || screenTestFails(work, projected))
                    continue;
                // Each cell spans 96 units and 16 texels. Column 3, row 2 adds 48 to u and,
                // through 8192 in the packed word, 32 to v.
                addQuad(work, cell, projected, projected.depth(), static_cast<u16>(origin + 16 * c + 4096 * r), 15);
            }
        }
    }
}

/// The shorter way across the 8,192-unit world.
s16 driftOffset(s32 position, s32 focus)
{
    // Gives -4096 to 4095 whole units: a position of 8000 with the focus at 100 differs by 7900,
    // which becomes -292. One correction is enough while the difference stays within one world's
    // width.
    s32 d = (position - focus) >> 12;
    if (d >= 4096)
        d -= 8192;
    else if (d < -4096)
        d += 8192;
    return static_cast<s16>(d);
}

} // namespace

void drawDriftObjects(std::span<const DriftObject> objects, const WorldMapDrawingTables& tables,
                      const DrawCamera& camera, WorldMapDrawMode mode, DepthPrimList& list)
{
    const s32 yaw = camera.yaw;
    // Tilts the puffs about an axis that follows the yaw: turn by yaw, lean, turn back. The lean
    // is an eighth of the pitch plus 1024, so pitch -1024 gives none and pitch 0 gives 128.
    const Matrix lean = multiplyMatrix(
        multiplyMatrix(multiplyMatrix(camera.view, makeRotationY(yaw)), makeRotationX((camera.pitch + 1024) / 8)),
        makeRotationY(-yaw));
    // The two edges of the view's wedge, 361 angle units to either side of the yaw.
    const s32 edge1x = rsin(yaw + 361), edge1z = rcos(yaw + 361);
    const s32 edge2x = rsin(yaw - 361), edge2z = rcos(yaw - 361);
    // Half, rounded upward: 5 gives 3, and -5 gives -2.
    const auto halfUp = [](s32 value) { return (value + (value > 0 ? 1 : 0)) / 2; };
    const s16 cx = static_cast<s16>(-2 * camera.eye.x + halfUp(rsin(yaw)));
    const s16 cz = static_cast<s16>(-2 * camera.eye.z + halfUp(rcos(yaw)));
    // Keeps 25 bits, which is 8,192 units in 20.12, so a focus beyond the world's edge or below
    // zero comes back into range.
    const s32 fx = camera.focusX & 0x1FFFFFF, fz = camera.focusZ & 0x1FFFFFF;
    DriftWork work{camera, mode, list, initTerrainView(camera, 1), terrainScaleForMode(mode)};

    for (size_t i = 0; i < objects.size(); ++i) {
        const DriftObject& object = objects[i];
        // The budget is checked between objects, so one that starts at 240 quads is still drawn
        // whole; a near one can bring the count to 288.
        if (mode == 0 && work.quads > kQuadBudget)
            return;
        const s16 dx = driftOffset(object.x, fx), dz = driftOffset(object.z, fz);
        if (mode == 0) {
            const s16 px = static_cast<s16>(dx + cx), pz = static_cast<s16>(-dz + cz);
            // Past either edge the object is left out. The added cx and cz move the wedge's corner
            // away from the focus.
            if (normalClip(px, pz, edge1x, edge1z, 0, 0) > 0 || normalClip(0, 0, edge2x, edge2z, px, pz) > 0)
                continue;
        }
        work.context.rotation = lean;
        // The lean turns the puff only about its own origin: its translation is replaced by the
        // object's place under the plain view. World z is negated for the view.
        work.context.rotation.t =
            rotateTranslate(camera.view, {dx, static_cast<s16>(object.y >> 12), static_cast<s16>(-dz)});
        const ProjectedVertex origin = projectVertex(work.context, {});
        if (origin.flags & kRefusingFlags)
            continue;
        // Recorded once the object is accepted and before its quads are added; floatView is taken
        // from the same matrix.
        list.addTransform(kDriftRecord, static_cast<u32>(i), work.context.rotation);
        work.floatView = toFloatMatrix(work.context.rotation);
        const s16 variant = static_cast<s16>(object.variant & 1);
        if (origin.z < kNearBefore)
            drawNear(work, tables, variant);
        else if (origin.z < kFarFrom)
            drawMiddle(work, tables, variant);
        else
            drawFar(work, tables, variant);
    }
}

} // namespace corvath
