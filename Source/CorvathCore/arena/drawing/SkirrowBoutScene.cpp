/*
 * Builds one frame of the arena as a depth-sorted primitive list and fills the frame record that
 * goes with it. An entry point makes the camera context, stamps the record, resets the list onto
 * the record's scene, adds the parts of the picture in turn and emits the list last. The helpers
 * share a Scene, whose gte needs its height offset and fog before the wall, shadows and floor use
 * it. Points are worked out twice: in fixed point for screen position, depth and culling, and in
 * floats for view-space positions.
 */
#include "arena/drawing/SkirrowBoutScene.h"

#include "arena/drawing/SkirrowEffectDrawing.h"

#include "arena/drawing/SkirrowFrameRecord.h"
#include "arena/drawing/SkirrowGearDrawing.h"
#include "arena/drawing/SkirrowRenderer.h"
#include "arena/drawing/SkirrowScreenPrimitives.h"
#include "arena/state/SkirrowArena.h"
#include "arena/state/SkirrowCameraContext.h"
#include "kernel/geometry/FloatMatrix.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>

namespace corvath {
namespace {

// The wall, shadows and floor use a 16-bit z shifted right by 4 as their depth, which is at most
// 65535 >> 4 = 4095, so none of them gets a greater depth than the sky.
constexpr u16 kSkyDepth = 4095;
constexpr s32 kSkyBottom = 96;
/// The sky band reaches this far beyond the 320 pixels on either side, for a wider picture.
constexpr s32 kSkyLeft = -240, kSkyRight = 560;
constexpr s32 kFogNear = 2048, kFogFar = 6144, kFogDistance = 192;
// Also the offset that ringPoint adds, so the circle runs from 0 to 32512 on both axes and still
// fits 16 bits.
constexpr s32 kRingRadius = 16256;
// Angles have 4096 units to the turn, so 256 segments of 16 close the ring.
constexpr s32 kWallSegment = 16;
// Up is negative: the first height is the ground, and each neighbouring pair bounds one band of
// the wall.
constexpr std::array<s16, 3> kWallHeights{0, -656, -1312};
constexpr s32 kWallFarthest = 7167;
// Compared with the sum of two heights, not with their mean. It is the last value that leaves a
// shadow any size: 144 + -4607 / 32 is 1, while -4608 would give 0.
constexpr s32 kShadowHighest = -4607;
constexpr Rgb kShadowColour = Rgb::grey(16);
constexpr s32 kLastRow = kSkirrowFieldSide - 1;

constexpr RecordKind recordKind(u8 kind)
{
    return static_cast<RecordKind>(kind);
}

// What the drawing helpers need for one frame. It holds references to the renderer, the arena and
// the colour set, so it must not outlive them.
struct Scene {
    SkirrowRenderer& renderer;
    const SkirrowArena& arena;
    const SkirrowColourSet& colours;
    // The camera as it was made, with no height offset; the sky takes its screen offset and
    // projection from here.
    GteContext camera;
    // Begins as a copy of the camera, then takes the target's height into its transform and
    // receives the fog settings.
    GteContext gte;
    // The camera's target. Its x and z are subtracted from points before they are narrowed to 16
    // bits, while its y is taken off by the transform in gte.
    LongVector origin;
    u32 floorColour = 0;
    /// The scene's transform as floats, for the corners' view-space positions.
    FloatMatrix view{};

    // A mode of the renderer, not a test of a point. When it is on, primitives are dropped for
    // lying behind the view instead of by their winding, and the wall and floor cover the whole
    // ring and a square round the camera.
    bool inRange() const { return renderer.inRangeCulling == 1; }
    DepthPrimList& list() const { return renderer.primitives; }
};

// Red goes in the low byte: red 1, green 2 and blue 3 give 0x030201.
u32 colourWord(SkirrowRgb colour)
{
    return colour.red | colour.green << 8 | colour.blue << 16;
}

Rgb toRgb(SkirrowRgb colour)
{
    return {colour.red, colour.green, colour.blue};
}

Matrix translation(s32 x, s32 y, s32 z)
{
    Matrix matrix = kIdentityMatrix;
    matrix.t = {x, y, z};
    return matrix;
}

// Clears the screen lists as well, so it has to run before the bout's screen is built into them.
// The demonstration adds nothing to them afterwards.
void stampRecord(SkirrowFrameRecord& record, const SkirrowArena& arena, const GteContext& camera)
{
    record.frameNumber = arena.frameCounter;
    record.drawnFrameNumber = arena.frameCounter;
    record.width = kSkirrowScreenWidth;
    // The camera's offsets carry 16 fraction bits; the record keeps whole pixels.
    record.offsetX = camera.offsetX >> 16;
    record.offsetY = camera.offsetY >> 16;
    record.originX = arena.camera.target.x;
    record.originZ = -arena.camera.target.z;
    record.threeD = true;
    record.scene.frameNumber = static_cast<s32>(arena.frameCounter);
    record.scene.projection = camera.projection;
    record.scene.centreY = record.offsetY;
    record.scene.camera = camera.rotation;
    record.screen.primitives.clear();
    record.screen.textGlyphs.clear();
}

// The band is fixed to the screen, so it goes under an identity transform. Its view-space corners
// are found by undoing the projection at depth 4096. With an offset of 160 and a projection of
// 512, pixel 560 becomes (560 - 160) * 4096 / 512 = 3200, which projects back to 560.
void drawSky(const Scene& scene)
{
    scene.list().addTransform(recordKind(kSkirrowSkyRecord), 0, kIdentityMatrix);
    DepthPrimEntry& sky = scene.list().addPrimitive(kSkyDepth);
    sky.kind = kSkirrowSkyEntry;
    sky.vertexCount = 4;
    sky.gouraud = true;
    const float offsetX = static_cast<float>(scene.camera.offsetX >> 16);
    const float offsetY = static_cast<float>(scene.camera.offsetY >> 16);
    // A projection of zero would divide by zero below, so 1 stands in for it.
    const float distance = scene.camera.projection == 0 ? 1.0f : static_cast<float>(scene.camera.projection);
    const Rgb top = toRgb(scene.colours.colours[0]), bottom = toRgb(scene.colours.colours[2]);
    // Bit 0 of the corner number picks the right side and bit 1 the lower edge, giving the order
    // top left, top right, bottom left, bottom right.
    for (size_t corner = 0; corner < 4; ++corner) {
        const bool right = corner & 1, lower = corner & 2;
        // The integer corners span just the screen's width; the wider reach goes into the float
        // positions alone.
        sky.extraA[corner] = static_cast<s16>(right ? kSkirrowScreenWidth : 0);
        sky.extraB[corner] = static_cast<s16>(lower ? kSkyBottom : 0);
        sky.colours[corner] = lower ? bottom : top;
        const float x = static_cast<float>(right ? kSkyRight : kSkyLeft), y = lower ? kSkyBottom : 0.0f;
        sky.positions[corner] = {(x - offsetX) * 4096 / distance, (y - offsetY) * 4096 / distance, 4096};
    }
}

// Adds a textured entry with one colour for every corner. Vertex count, positions and texels are
// still to be filled in, which the callers do through the returned reference before they add
// another entry.
DepthPrimEntry& texturedEntry(const Scene& scene, u16 depth, u8 kind, u16 page, u16 palette, Rgb colour)
{
    DepthPrimEntry& entry = scene.list().addPrimitive(depth);
    entry.kind = kind;
    entry.textured = true;
    entry.texturePage = page;
    entry.clut = palette;
    entry.colours.fill(colour);
    return entry;
}

// A point of the wall relative to the scene's origin in x and z. Sine and cosine have 4096 as one,
// hence the shift by 12. Angle 0 gives x = 16256 and z = 32512 before the origin is subtracted.
// The height stays absolute because the transform takes the target's height off.
ShortVector ringPoint(const Scene& scene, s32 angle, s16 height)
{
    return {static_cast<s16>((rsin(angle) * kRingRadius >> 12) - scene.origin.x + kRingRadius), height,
            static_cast<s16>((rcos(angle) * kRingRadius >> 12) - scene.origin.z + kRingRadius)};
}

// Draws two quads, one above the other, for one step of the ring.
void drawWallSegment(const Scene& scene, s32 angle)
{
    // Corners [side][band]: side 0 at `angle`, side 1 sixteen units on; bands from the ground up.
    std::array<std::array<ShortVector, 3>, 2> corners;
    std::array<std::array<ProjectedVertex, 3>, 2> projected;
    for (size_t side = 0; side < 2; ++side) {
        for (size_t band = 0; band < 3; ++band) {
            corners[side][band] = ringPoint(scene, angle + static_cast<s32>(side) * kWallSegment, kWallHeights[band]);
            projected[side][band] = projectVertex(scene.gte, corners[side][band]);
        }
    }
    // Both bands share this depth, taken from the two ground points, the middle point of side 0
    // and the top point of side 1.
    const s32 farthest = std::max({projected[0][0].z, projected[1][0].z, projected[0][1].z, projected[1][2].z});
    if (farthest > kWallFarthest)
        return;
    if (scene.inRange() && projected[0][0].view.z <= 0 && projected[1][0].view.z <= 0)
        return;
    // One fog value, from the middle of side 0, tints the whole segment, so the fade changes in
    // steps from one segment to the next.
    const Rgb colour = Rgb::fromWord(depthCueColor(scene.gte, scene.floorColour, projected[0][1].depthCue));
    const SkirrowTextureWords& words = scene.renderer.pictures->words;
    const u8 b = words.rampV;
    const auto v = [&](s32 add) { return static_cast<u8>(b + add); };
    for (size_t band = 0; band < 2; ++band) {
        // The picture lies on its side: u runs up the wall and v along it. The lower band covers
        // 127 to 63 and the upper 63 to 0, so they meet at the same texel column.
        const u8 lowU = band == 0 ? 127 : 63, highU = band == 0 ? 63 : 0;
        DepthPrimEntry& entry = texturedEntry(scene, static_cast<u16>(farthest >> 4), kSkirrowSceneEntry,
                                              words.rampPage, words.rampPalette, colour);
        fillSkirrowQuadEntry(entry, scene.gte,
                             {corners[0][band], corners[1][band], corners[0][band + 1], corners[1][band + 1]},
                             {projected[0][band], projected[1][band], projected[0][band + 1], projected[1][band + 1]},
                             {{{lowU, v(63)}, {lowU, v(0)}, {highU, v(63)}, {highU, v(0)}}});
    }
}

// Without the in-range mode, 32 segments cover 512 units, an eighth of the ring, centred on the
// eye's bearing from the ring's centre.
void drawRingWall(const Scene& scene)
{
    const LongVector& eye = scene.arena.camera.position;
    // The mask rounds the bearing down to a whole segment, so the joints stay put as the camera
    // moves: 1000 becomes 992 and the start 736. A negative bearing comes out 65536 higher, which
    // is 16 whole turns and so the same direction.
    const s32 start =
        (ratan2(eye.x - kSkirrowRingCentre, eye.z - kSkirrowRingCentre, *scene.renderer.arctangents) & 0xFFF0) - 256;
    const s32 segments = scene.inRange() ? 256 : 32;
    for (s32 segment = 0; segment < segments; ++segment)
        drawWallSegment(scene, start + segment * kWallSegment);
}

// Lays a see-through quad on the ground below the gear, tilted to the slope and shrinking as the
// gear rises. Nothing is drawn for ground kind 1, above the height limit or outside the
// heightfield.
void drawSkirrowGearShadow(const Scene& scene, const SkirrowGear& gear, size_t side)
{
    const u32 ground = (gear.status.bits() >> kSkirrowGroundKindShift) & 3;
    // The sum of two heights, so twice their mean. It is halved for the ground lookup, but the
    // height limit and the shadow's size use the sum.
    const s32 h = gear.bodyPoint.y + gear.centrePoint.y;
    const s32 x = (gear.bodyPoint.x + gear.centrePoint.x) / 2, z = (gear.bodyPoint.z + gear.centrePoint.z) / 2;
    const SkirrowHeightfield& field = *scene.renderer.heightfield;
    if (ground == 1 || h < kShadowHighest || !field.contains(x, z))
        return;
    const SkirrowGroundPoint point = field.groundAt(x, h / 2, z, false);
    // An identity matrix with the ground's normal as its middle row, which tilts the flat quad to
    // the slope.
    Matrix place{{{{kFixedOne, 0, 0}, {point.normal.x, point.normal.y, point.normal.z}, {0, 0, kFixedOne}}}};
    // Only x and z are made relative to the origin. The scene's transform already subtracts the
    // target's height, so doing it here too would count it twice.
    place.t = {x - scene.origin.x, point.height, z - scene.origin.z};
    // A copy, so that the shadow's placement does not leak into the transform used for the other
    // shadow and the floor.
    GteContext gte = scene.gte;
    gte.rotation = composeMatrix(scene.gte.rotation, place);

    // Half the side of the quad: 144 at height sum 0 and 112 at -1024.
    const s16 s = static_cast<s16>(144 + h / 32);
    const s16 n = static_cast<s16>(-s);
    const std::array<ShortVector, 4> corners{{{n, 0, n}, {n, 0, s}, {s, 0, n}, {s, 0, s}}};
    std::array<ProjectedVertex, 4> projected;
    for (size_t corner = 0; corner < 4; ++corner)
        projected[corner] = projectVertex(gte, corners[corner]);
    if (scene.inRange()) {
        if (std::ranges::all_of(projected, [](const ProjectedVertex& p) { return p.view.z <= 0; }))
            return;
    } else if (normalClip(projected[0].x, projected[0].y, projected[1].x, projected[1].y, projected[2].x,
                          projected[2].y) < 0) {
        return;
    }
    scene.list().addTransform(recordKind(kSkirrowShadowRecord), static_cast<u32>(side), gte.rotation);
    // The nearest corner sets the depth here, where the floor uses its farthest, so the shadow
    // sorts ahead of the floor it lies on.
    const u16 nearest = std::ranges::min(projected, {}, &ProjectedVertex::z).z;
    const SkirrowTextureWords& words = scene.renderer.pictures->words;
    DepthPrimEntry& entry = texturedEntry(scene, static_cast<u16>(nearest >> 4), kSkirrowShadowEntry,
                                          words.seeThroughPage, words.seeThroughPalette, kShadowColour);
    // The see-through picture's page subtracts it from the floor.
    entry.semiTransparent = true;
    entry.polygonFlags = 1;
    const u8 u = words.seeThroughU, v = words.seeThroughV;
    const u8 u1 = static_cast<u8>(u + 63), v1 = static_cast<u8>(v + 63);
    fillSkirrowQuadEntry(entry, gte, corners, projected, {{{u, v}, {u1, v}, {u, v1}, {u1, v1}}});
}

/// The cells of each row that the floor draws: a square round the camera, or the cone it looks along.
struct FloorSpans {
    std::array<u8, kSkirrowFieldSide> start{};
    std::array<u8, kSkirrowFieldSide> end{};

    // Start 255 with end 0 marks an empty row, and lets the first edge that crosses a row replace
    // both values. The end is exclusive.
    FloorSpans()
    {
        start.fill(255);
        end.fill(0);
    }
};

// Up to 51 by 51 cells centred on the camera's cell, cut to the cells that the tables allow in
// each row. With the camera in column 60 the span is 35 to 86, the end being exclusive.
void squareSpans(const Scene& scene, FloorSpans& spans)
{
    const SkirrowDrawingTables& tables = *scene.renderer.tables;
    const s32 row = scene.arena.camera.position.z >> 8, column = scene.arena.camera.position.x >> 8;
    for (s32 r = std::max(row - 25, 0); r <= std::min(row + 25, kLastRow); ++r) {
        const s32 first = std::max<s32>(tables.firstFloorCells[r], column - 25);
        // The table's last cell is inclusive, so 1 is added to match the exclusive end.
        const s32 last = std::min(std::min<s32>(tables.lastFloorCells[r], kLastRow) + 1, column + 26);
        if (first < last) {
            spans.start[r] = static_cast<u8>(first);
            spans.end[r] = static_cast<u8>(last);
        }
    }
}

struct CellPoint {
    s32 column = 0, row = 0;
};

// Walks one edge of the polygon down the rows and widens each row's span to take in the column it
// crosses. Columns carry 8 fraction bits: from column 10, row 4 to column 13, row 8 the step is
// 768 / 4 = 192, giving columns 10, 10, 11 and 12.
void stepEdge(const SkirrowDrawingTables& tables, CellPoint from, CellPoint to, FloorSpans& spans)
{
    // A level edge would divide by zero below; the edges that meet its ends mark the columns
    // instead.
    if (from.row == to.row)
        return;
    if (from.row > to.row)
        std::swap(from, to);
    s32 x = from.column << 8;
    const s32 step = ((to.column - from.column) << 8) / (to.row - from.row);
    for (s32 row = from.row; row < to.row; ++row, x += step) {
        // Rows above the field are stepped through, not jumped over, because x must still advance
        // for each of them.
        if (row < 0)
            continue;
        if (row > kLastRow)
            break;
        const s32 c = x >> 8;
        if (c < spans.start[row])
            spans.start[row] = static_cast<u8>(std::max<s32>(c, tables.firstFloorCells[row]));
        if (c > spans.end[row])
            spans.end[row] = static_cast<u8>(std::min<s32>(c, tables.lastFloorCells[row] + 1));
    }
}

// Outlines the visible floor as a polygon round the eye, in whole cells, and lets stepEdge turn it
// into row spans.
void coneSpans(const Scene& scene, FloorSpans& spans)
{
    const SkirrowArena& arena = scene.arena;
    const bool wide = arena.previousState == SkirrowArenaState::Replay && arena.state != SkirrowArenaState::RoundResult;
    const LongVector& eye = arena.camera.position;
    // The bearing from the target to the eye. The view therefore runs towards a + 2048, and the
    // two near points at a + half and a - half lie behind the eye.
    const s32 a = ratan2(eye.x - scene.origin.x, eye.z - scene.origin.z, *scene.renderer.arctangents);
    const s32 nearRadius = wide ? 16 : 10, farRadius = wide ? 32 : 24, half = wide ? 256 : 640;
    // The far points fan out about the opposite bearing: 1408 to 2688 in steps of 256, or 1930 to
    // 2164 in steps of 117. The wide shape thus reaches farther, 32 cells against 24, but over a
    // narrower angle.
    const s32 farPoints = wide ? 3 : 6, firstFar = wide ? 1930 : 1408, farStep = wide ? 117 : 256;
    const CellPoint centre{eye.x >> 8, eye.z >> 8};
    const auto at = [&](s32 radius, s32 angle) {
        return CellPoint{centre.column + (radius * rsin(angle) >> 12), centre.row + (radius * rcos(angle) >> 12)};
    };
    std::vector<CellPoint> polygon{at(nearRadius, a + half)};
    for (s32 k = 0; k < farPoints; ++k)
        polygon.push_back(at(farRadius, a + firstFar + k * farStep));
    polygon.push_back(at(nearRadius, a - half));
    // The remainder joins the last point to the first; an open outline would leave rows with one
    // side unset.
    for (size_t i = 0; i < polygon.size(); ++i)
        stepEdge(*scene.renderer.tables, polygon[i], polygon[(i + 1) % polygon.size()], spans);
}

using FloorCorner = SkirrowFloorCorner;

// Adds one floor triangle unless it lies wholly behind the view or, outside the in-range mode, is
// turned away or edge-on. The third corner's fog value tints all of it.
void emitSkirrowFloorTriangle(const Scene& scene, const std::array<const FloorCorner*, 3>& corners,
                              const std::array<u16, 3>& texels, s32 picture)
{
    const ProjectedVertex &p0 = corners[0]->projected, &p1 = corners[1]->projected, &p2 = corners[2]->projected;
    if (scene.inRange()) {
        if (p0.view.z < 1 && p1.view.z < 1 && p2.view.z < 1)
            return;
    } else if (normalClip(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y) < 1) {
        return;
    }
    const u16 farthest = std::max({p0.z, p1.z, p2.z});
    const SkirrowTextureWords& words = scene.renderer.pictures->words;
    const Rgb colour = Rgb::fromWord(depthCueColor(scene.gte, scene.floorColour, p2.depthCue));
    DepthPrimEntry& entry = texturedEntry(scene, static_cast<u16>(farthest >> 4), kSkirrowSceneEntry,
                                          words.widePages[picture], words.widePalettes[picture], colour);
    entry.vertexCount = 3;
    TexelBounds bounds{255, 255, 0, 0};
    for (size_t k = 0; k < 3; ++k) {
        // A texel is packed with u in the low byte and v in the high one.
        const u8 u = static_cast<u8>(texels[k]), v = static_cast<u8>(texels[k] >> 8);
        entry.positions[k] = scene.view.apply(toFloatVector(corners[k]->point));
        entry.extraA[k] = corners[k]->projected.x;
        entry.extraB[k] = corners[k]->projected.y;
        entry.u[k] = u;
        entry.v[k] = v;
        entry.texels[k] = {static_cast<float>(u), static_cast<float>(v)};
        bounds = {std::min(bounds.left, u), std::min(bounds.top, v), std::max(bounds.right, u),
                  std::max(bounds.bottom, v)};
    }
    entry.texelBounds = bounds;
}

// A row of cells has one more corner than it has cells.
constexpr s32 kFloorCorners = kSkirrowFieldSide + 1;

// Projects a corner the first time a frame asks for it and returns the stored result afterwards,
// since neighbouring cells share corners. The references stay good through the frame because the
// list is resized just once, before any cell is drawn.
const FloorCorner& floorCorner(const Scene& scene, s32 column, s32 row)
{
    FloorCorner& corner = scene.renderer.floorCorners[static_cast<size_t>(row * kFloorCorners + column)];
    if (corner.frame == scene.renderer.floorFrame)
        return corner;
    // Corners run one past the cells, so the index is capped at the last cell to stay inside the
    // field.
    const s32 cell = std::min(row * kSkirrowFieldSide + column, kSkirrowCells - 1);
    corner.point = {static_cast<s16>(column * kSkirrowCellUnits - scene.origin.x),
                    scene.renderer.heightfield->height(cell),
                    static_cast<s16>(row * kSkirrowCellUnits - scene.origin.z)};
    corner.projected = projectVertex(scene.gte, corner.point);
    corner.frame = scene.renderer.floorFrame;
    return corner;
}

// Splits a cell into two triangles along the diagonal from a to b, both wound the same way so that
// the winding test treats them alike.
void drawCell(const Scene& scene, s32 column, s32 row)
{
    // The upper half of the cell describes its texture: bits 0-1 choose four tile corners, bits
    // 2-3 the picture, and the high nibble of each byte the texel base. For example 0x3056 gives
    // tile 2, picture 1 and a base of u 80, v 48.
    const u32 word = scene.renderer.heightfield->cells[static_cast<size_t>(row * kSkirrowFieldSide + column)] >> 16;
    const FloorCorner &a = floorCorner(scene, column, row), &b = floorCorner(scene, column + 1, row + 1),
                      &c = floorCorner(scene, column + 1, row), &d = floorCorner(scene, column, row + 1);
    const std::span<const u16> tile = std::span(scene.renderer.tables->tileCorners).subspan((word & 3) * 4, 4);
    const u16 base = static_cast<u16>(word & 0xF0F0);
    const auto corner = [&](size_t n) { return static_cast<u16>(tile[n] | base); };
    const s32 picture = static_cast<s32>(word >> 2 & 3);
    emitSkirrowFloorTriangle(scene, {&a, &b, &c}, {corner(0), corner(3), corner(1)}, picture);
    emitSkirrowFloorTriangle(scene, {&a, &d, &b}, {corner(0), corner(2), corner(3)}, picture);
}

void drawFloor(const Scene& scene)
{
    SkirrowRenderer& renderer = scene.renderer;
    renderer.floorCorners.resize(kFloorCorners * kFloorCorners);
    // Raising the stamp makes every stored corner stale without touching it. When the counter
    // wraps to 0 the corners are cleared, or one stamped a full cycle ago could pass for current.
    if (++renderer.floorFrame == 0) {
        std::ranges::fill(renderer.floorCorners, FloorCorner{});
        renderer.floorFrame = 1;
    }
    FloorSpans spans;
    if (scene.inRange())
        squareSpans(scene, spans);
    else
        coneSpans(scene, spans);
    for (s32 row = 0; row < kLastRow; ++row)
        if (spans.end[row] != 0 && spans.start[row] < spans.end[row])
            for (s32 column = spans.start[row]; column < spans.end[row]; ++column)
                drawCell(scene, column, row);
}

} // namespace

// The gte must be the one that projected the corners, because the float positions are worked out
// again from its transform and have to agree with the projections.
void fillSkirrowQuadEntry(DepthPrimEntry& entry, const GteContext& gte, const std::array<ShortVector, 4>& corners,
                          const std::array<ProjectedVertex, 4>& projected,
                          const std::array<std::array<u8, 2>, 4>& texels)
{
    entry.vertexCount = 4;
    const FloatMatrix view = toFloatMatrix(gte.rotation);
    // Starts inside out, so the first texel sets all four sides.
    TexelBounds bounds{255, 255, 0, 0};
    for (size_t k = 0; k < 4; ++k) {
        const auto [u, v] = texels[k];
        entry.positions[k] = view.apply(toFloatVector(corners[k]));
        entry.extraA[k] = projected[k].x;
        entry.extraB[k] = projected[k].y;
        entry.u[k] = u;
        entry.v[k] = v;
        entry.texels[k] = {static_cast<float>(u), static_cast<float>(v)};
        bounds = {std::min(bounds.left, u), std::min(bounds.top, v), std::max(bounds.right, u),
                  std::max(bounds.bottom, v)};
    }
    entry.texelBounds = bounds;
}

// The steps depend on one another: the record is stamped before its screen lists are filled, and
// the scene's transform and fog are ready before anything is drawn with them.
void drawSkirrowBoutScene(SkirrowRenderer& renderer, const SkirrowArena& arena, SkirrowFrameRecord& record)
{
    const GteContext camera = makeSkirrowCameraContext(arena);
    stampRecord(record, arena, camera);
    renderer.primitives.reset(record.scene);
    buildSkirrowBoutScreen(renderer, arena, record.screen.primitives, &record.screen.textGlyphs);

    // A stage variant beyond the table falls back to the last colour set.
    const SkirrowColourSet& colours =
        renderer.tables->colourSets[std::min<size_t>(arena.bout.stageVariant, renderer.tables->colourSets.size() - 1)];
    // The backdrop, the sky's lower edge and the fog share this colour, so the distance fades into
    // what lies behind it.
    record.backdrop = toRgb(colours.colours[2]);
    record.backdropFlag = 0;
    Scene scene{renderer, arena, colours, camera, camera, arena.camera.target, colourWord(colours.colours[3])};
    drawSky(scene);

    // Takes the target's height off once for all points that are relative to the origin in x and z
    // alone.
    scene.gte.rotation = composeMatrix(camera.rotation, translation(0, -scene.origin.y, 0));
    const SkirrowRgb fog = colours.colours[2];
    // The far colour carries 4 fraction bits, so 255 becomes 4080.
    scene.gte.farColor = {fog.red * 16, fog.green * 16, fog.blue * 16};
    setFogNearFar(scene.gte, kFogNear, kFogFar, kFogDistance);
    scene.view = toFloatMatrix(scene.gte.rotation);

    drawSkirrowGears(renderer, arena, camera);
    renderer.primitives.addTransform(recordKind(kSkirrowSceneRecord), 2, scene.gte.rotation);
    drawSkirrowEffects(renderer, arena, camera, false);

    // The gears above were lit with the previous frame's colour set.
    const SkirrowRgb ambient = colours.colours[1];
    renderer.ambient = {ambient.red, ambient.green, ambient.blue};
    renderer.lightShift = colours.flag ? 1 : 0;

    renderer.primitives.addTransform(recordKind(kSkirrowSceneRecord), 0, scene.gte.rotation);
    drawRingWall(scene);
    for (size_t side = 0; side < 2; ++side)
        drawSkirrowGearShadow(scene, arena.gears[side], side);
    // The shadows may have added transforms of their own, so the scene's is given again before the
    // floor.
    renderer.primitives.addTransform(recordKind(kSkirrowSceneRecord), 1, scene.gte.rotation);
    drawFloor(scene);
    renderer.primitives.emit();
}

// Uses no Scene, fog or colour set. Debris and line segments are the only effects drawn, and their
// transform takes the target's height off as in the bout.
void drawSkirrowDemonstrationScene(SkirrowRenderer& renderer, const SkirrowArena& arena, SkirrowFrameRecord& record)
{
    const GteContext camera = makeSkirrowCameraContext(arena);
    stampRecord(record, arena, camera);
    renderer.primitives.reset(record.scene);
    record.backdrop = {0, 0, 0};
    record.backdropFlag = 1;
    drawSkirrowGears(renderer, arena, camera);
    renderer.primitives.addTransform(recordKind(kSkirrowSceneRecord), 2,
                                     composeMatrix(camera.rotation, translation(0, -arena.camera.target.y, 0)));
    drawSkirrowEffects(renderer, arena, camera, true);
    renderer.primitives.emit();
}

} // namespace corvath
