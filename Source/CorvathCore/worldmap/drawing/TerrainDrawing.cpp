/*
 * Draws a grid of terrain blocks around the camera's focus as textured triangles in the depth
 * list. Blocks and their quadrants are first culled through masks; then buildQuadrant places the
 * vertices of each remaining quadrant, drawCell picks a cell's two triangles and
 * emitTerrainTriangle refuses or adds them. Mode 0 tests against the view planes, the screen, the
 * facing and a triangle budget, and projects vertices on demand. The other modes take their masks
 * from the tables, project whole quadrants and refuse triangles by depth alone. TerrainWork
 * carries the view, the list and the triangle count through one call.
 */
#include "worldmap/drawing/TerrainDrawing.h"

#include "graphics/scene/DepthPrimList.h"
#include "kernel/geometry/Trigonometry.h"
#include "worldmap/drawing/WorldMapDrawingTables.h"
#include "worldmap/terrain/TerrainBlocks.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr s32 kGridSide = 5;
// How many blocks lie before the focus's own block in a row or column of the grid.
constexpr s32 kHalfSide = 2;
// A block's mask holds a sixteen-bit word for each quadrant, quadrant 0 lowest: 1 for inside, 0
// for partly, kQuadrantCulled for not drawn.
constexpr u64 kEveryQuadrantInside = 0x0001000100010001;
constexpr u16 kQuadrantCulled = 0xFFFF;
/// Once more than this many triangles are in, the console's drawing skips the remaining cells.
constexpr s32 kTriangleBudget = 2045;

/// Texture pages by the vertex word's bits 8-10: 8-bit texels.
constexpr std::array<u16, 8> kTerrainPages{0x88, 0x8A, 0x8C, 0x8E, 0x96, 0x98, 0x9A, 0x88};

/// The cell's fields that this drawing reads from its top-left vertex word.
namespace cellword {
constexpr BitRange kPage{8, 3};
constexpr BitRange kPaletteGroup{11, 1};
constexpr BitRange kWaves{12, 1};
constexpr BitRange kFlip{13, 2};
constexpr BitRange kDiagonal{15, 1};
constexpr BitRange kTileColumn{16, 4};
constexpr BitRange kTileRow{20, 4};
} // namespace cellword

/// Palette row 432 is the first of the 64 fog levels.
constexpr u16 kFogPalettes = 0x6C00;
// 0x800 is 32 palette rows, so the first group's fog levels lie in rows 432 to 463 and the
// second's in 464 to 495.
constexpr u16 kSecondPaletteGroup = 0x800;

struct Texel {
    u8 u = 0, v = 0;
};

/// A corner of a cell's tile, also in floats, since every triangle takes both.
struct TileCorner {
    Texel texel;
    DepthPrimEntry::Texel exact;
};

/// The corners top left, top right, bottom left and bottom right once flipped, and the texels they span.
struct Tile {
    std::array<TileCorner, 4> corners;
    TexelBounds bounds;
};

// The 9 by 9 vertices of a quadrant, at index 9 * row + column. An index's projected and placed
// entries hold good once its done flag is set; the buffer is reused from quadrant to quadrant.
struct QuadrantVertices {
    std::array<ShortVector, kQuadrantVertices> vertices{};
    std::array<ProjectedVertex, kQuadrantVertices> projected{};
    /// In the view's space, in floats; filled with `projected`, since every triangle takes both.
    std::array<FloatVector, kQuadrantVertices> placed{};
    std::array<bool, kQuadrantVertices> done{};
};

// Initialised by position in drawWorldMapTerrain, so the order of the fields matters.
struct TerrainWork {
    const DrawCamera& camera;
    WorldMapDrawMode mode;
    DepthPrimList& list;
    GteContext view;
    FloatMatrix floatView;
    u16 farLimit = 0;
    s32 triangles = 0;
};

s32 wrapInto(s32 value, s32 size)
{
    // The remainder takes the sign of the value, so -2 in a map 8 wide gives -2 and then 6. The
    // size must not be 0.
    const s32 rest = value % size;
    return rest < 0 ? rest + size : rest;
}

bool outside(const LongVector& plane, const LongVector& corner)
{
    // The sum is formed unsigned so that it wraps at 32 bits, where signed overflow would be
    // undefined; its top bit is then read as the sign. A corner exactly on the plane is not
    // outside.
    const u32 sum = static_cast<u32>(plane.x) * static_cast<u32>(corner.x) +
                    static_cast<u32>(plane.y) * static_cast<u32>(corner.y) +
                    static_cast<u32>(plane.z) * static_cast<u32>(corner.z);
    return static_cast<s32>(sum) < 0;
}

/// Corners top left, top right, bottom left, bottom right in local units: inside, partly or wholly outside.
BlockVisibility testCorners(const WorldMapDrawingTables& tables, const Matrix& view, s32 x0, s32 x1, s32 zt, s32 zb)
{
    // The corners are taken at height 0, so the ground's relief plays no part in culling.
    const std::array<LongVector, 4> corners{rotateTranslate(view, {static_cast<s16>(x0), 0, static_cast<s16>(zt)}),
                                            rotateTranslate(view, {static_cast<s16>(x1), 0, static_cast<s16>(zt)}),
                                            rotateTranslate(view, {static_cast<s16>(x0), 0, static_cast<s16>(zb)}),
                                            rotateTranslate(view, {static_cast<s16>(x1), 0, static_cast<s16>(zb)})};
    // The block's four edges as pairs of corners: top, left, right and bottom.
    constexpr std::array<std::array<s32, 2>, 4> kSides{{{0, 1}, {0, 2}, {1, 3}, {2, 3}}};
    bool allClear = true;
    for (const LongVector& plane : tables.viewPlanes) {
        std::array<bool, 4> out{};
        for (size_t i = 0; i < 4; ++i)
            out[i] = outside(plane, corners[i]);
        s32 count = 0;
        // Counts edges with both ends outside. All four corners out give 4, two neighbours give 1
        // and make the block Partly, and a single corner gives 0, which still counts as clear.
        for (const auto& side : kSides)
            count += out[side[0]] && out[side[1]];
        // One plane with the whole block behind it is enough.
        if (count == 4)
            return BlockVisibility::Culled;
        allClear = allClear && count == 0;
    }
    return allClear ? BlockVisibility::Inside : BlockVisibility::Partly;
}

u16 quadrantWord(BlockVisibility visibility)
{
    return visibility == BlockVisibility::Culled ? kQuadrantCulled : visibility == BlockVisibility::Inside ? 1 : 0;
}

// Tests the block whole, and its quadrants one by one when the block is only partly in view. The
// mask comes in with the table's bits, and results are added with OR, so a quadrant the table has
// culled stays culled.
void cullBlock(const WorldMapDrawingTables& tables, const Matrix& view, s32 r, s32 c, s32 xin, s32 zin, s32& visibility,
               u64& mask)
{
    // Local units put the focus at the origin, with blocks 2048 wide. For column 2 and xin 300, x0
    // is 4096 - 4396 = -300. Local z falls as the row number grows.
    const s32 x0 = c * 2048 - (4096 + xin), x1 = x0 + 2048;
    const s32 zt = 4096 + zin - r * 2048, zb = zt - 2048;
    const BlockVisibility whole = testCorners(tables, view, x0, x1, zt, zb);
    visibility = static_cast<s32>(whole);
    if (whole == BlockVisibility::Culled) {
        // All ones makes each of the four words read as kQuadrantCulled.
        mask = ~u64{0};
        return;
    }
    if (whole == BlockVisibility::Inside) {
        mask |= kEveryQuadrantInside;
        return;
    }
    // Quadrants run top left, top right, bottom left, bottom right, the numbering buildQuadrant
    // also uses.
    const u64 q0 = quadrantWord(testCorners(tables, view, x0, x0 + 1024, zt, zt - 1024));
    const u64 q1 = quadrantWord(testCorners(tables, view, x0 + 1024, x1, zt, zt - 1024));
    const u64 q2 = quadrantWord(testCorners(tables, view, x0, x0 + 1024, zt - 1024, zb));
    const u64 q3 = quadrantWord(testCorners(tables, view, x0 + 1024, x1, zt - 1024, zb));
    mask |= q0 | q1 << 16 | q2 << 32 | q3 << 48;
}

FloatVector placed(const TerrainWork& work, const ShortVector& vertex)
{
    return work.floatView.apply(toFloatVector(vertex));
}

void project(const TerrainWork& work, QuadrantVertices& quadrant, s32 index)
{
    quadrant.projected[index] = projectVertex(work.view, quadrant.vertices[index]);
    quadrant.placed[index] = placed(work, quadrant.vertices[index]);
    quadrant.done[index] = true;
}

// Projects a vertex the first time it is asked for. Neighbouring cells share vertices, so later
// requests find the work done.
[[gnu::always_inline]] inline const ProjectedVertex& projected(const TerrainWork& work, QuadrantVertices& quadrant,
                                                               s32 index)
{
    if (!quadrant.done[index])
        project(work, quadrant, index);
    return quadrant.projected[index];
}

bool negative(const ProjectedVertex& vertex)
{
    return (vertex.flags & 0x80000000u) != 0;
}

/// A triangle of a cell: its vertices as steps from the cell's top-left one, and the tile corner each takes (top
/// left, top right, bottom left, bottom right).
struct CellTriangle {
    // A step of 1 is the next column, 9 the next row and 10 both. They pair with tile corners 1, 2
    // and 3, which keeps texels on the right vertices.
    std::array<s32, 3> steps;
    std::array<u8, 3> corners;
};

/// By the diagonal bit: the cell cut from top right to bottom left, or from top left to bottom right.
constexpr std::array<std::array<CellTriangle, 2>, 2> kCellTriangles{{
    {{{{0, 1, 9}, {0, 1, 2}}, {{1, 10, 9}, {1, 3, 2}}}},
    {{{{0, 10, 9}, {0, 3, 2}}, {{1, 10, 0}, {1, 3, 0}}}},
}};

/// Inline in both of its callers: a frame emits thousands.
[[gnu::always_inline]] inline void emitTerrainTriangle(TerrainWork& work, u32 word, s32 v, const CellTriangle& triangle,
                                                       const Tile& tile, const QuadrantVertices& quadrant)
{
    // Reads the projections directly, so they must be made beforehand: by drawCell in mode 0, by
    // buildQuadrant otherwise.
    const ProjectedVertex& a = quadrant.projected[v + triangle.steps[0]];
    const ProjectedVertex& b = quadrant.projected[v + triangle.steps[1]];
    const ProjectedVertex& c = quadrant.projected[v + triangle.steps[2]];
    if (work.mode == 0) {
        // Columns and rows are tested apart, so one vertex may satisfy the first and another the
        // second.
        const bool columnShown = withinScreen(a.x, 319) || withinScreen(b.x, 319) || withinScreen(c.x, 319);
        const bool rowShown = withinScreen(a.y, 215) || withinScreen(b.y, 215) || withinScreen(c.y, 215);
        if (!columnShown || !rowShown)
            return;
    }
    // The farthest vertex decides both the far limit and the order key.
    const u16 maxZ = std::max({a.z, b.z, c.z});
    if (maxZ >= work.farLimit)
        return;
    // Refuses triangles that face away and those with no area; the other modes keep both.
    if (work.mode == 0 && normalClip(a.x, a.y, b.x, b.y, c.x, c.y) <= 0)
        return;

    DepthPrimEntry& entry = work.list.addPrimitive(orderKeyOf(maxZ, work.camera));
    entry.kind = 0;
    entry.vertexCount = 3;
    // The wide drawing's ground, which no triangle test has trimmed to the screen, is left out of the renderer's
    // sorting by depth and drawn in the ordering table's order.
    entry.unsorted = work.mode != 0;
    entry.textured = true;
    entry.texturePage = kTerrainPages[cellword::kPage.of(word)];
    // The third vertex's depth cue sets the fog for the whole triangle. Each 128 of cue moves one
    // palette row on: a cue of 1000 gives 500, cut to 448, which is 7 rows. From 4096 up the last
    // row, 31, is used.
    const s32 cue = c.depthCue;
    const u16 fogRow = cue >= 4096 ? 31 * 64 : static_cast<u16>((cue >> 1) & ~63);
    entry.clut = static_cast<u16>(kFogPalettes + (cellword::kPaletteGroup.of(word) ? kSecondPaletteGroup : 0) + fogRow);
    const auto setCorner = [&](size_t i) {
        const s32 index = v + triangle.steps[i];
        const TileCorner& corner = tile.corners[triangle.corners[i]];
        entry.positions[i] = quadrant.placed[index];
        entry.extraA[i] = quadrant.projected[index].x;
        entry.extraB[i] = quadrant.projected[index].y;
        entry.u[i] = corner.texel.u;
        entry.v[i] = corner.texel.v;
        entry.texels[i] = corner.exact;
    };
    setCorner(0);
    setCorner(1);
    setCorner(2);
    entry.texelBounds = tile.bounds;
    // Refused triangles return earlier and do not use up the budget.
    ++work.triangles;
}

Tile cellTile(u32 word)
{
    // Tiles are 16 texels square: column 3 and row 2 span u 48..63 and v 32..47. The largest,
    // column 15, ends at 255 and still fits the byte.
    const u8 u = static_cast<u8>(cellword::kTileColumn.of(word) * 16);
    const u8 v = static_cast<u8>(cellword::kTileRow.of(word) * 16);
    const u8 right = static_cast<u8>(u + 15), bottom = static_cast<u8>(v + 15);
    std::array<Texel, 4> corners{Texel{u, v}, Texel{right, v}, Texel{u, bottom}, Texel{right, bottom}};
    // 1 mirrors left to right, 2 top to bottom, 3 both. Swapping the texels leaves the vertices,
    // and so the facing test, untouched.
    const u32 flip = cellword::kFlip.of(word);
    if (flip == 1 || flip == 3) {
        std::swap(corners[0], corners[1]);
        std::swap(corners[2], corners[3]);
    }
    if (flip == 2 || flip == 3) {
        std::swap(corners[0], corners[2]);
        std::swap(corners[1], corners[3]);
    }
    Tile tile;
    for (size_t i = 0; i < 4; ++i)
        tile.corners[i] = {corners[i], {static_cast<float>(corners[i].u), static_cast<float>(corners[i].v)}};
    // Any three corners of the tile, whichever way it is flipped, span the whole of it.
    tile.bounds = {u, v, right, bottom};
    return tile;
}

/// In drawing mode 1 every triangle is drawn or refused by depth alone, so every vertex is needed.
void buildQuadrant(const TerrainWork& work, const TerrainBlock& block, s32 q, s32 r, s32 c, s32 xin, s32 zin,
                   QuadrantVertices& quadrant)
{
    // The same origin as in cullBlock, moved by 1024 for the right or lower quadrants; the two
    // must agree, or the wrong ground is culled.
    const s32 left = c * 2048 - (4096 + xin) + (q & 1) * 1024;
    const s32 top = (4096 + zin - r * 2048) - (q >= 2 ? 1024 : 0);
    // Eight cells need nine vertices a side, so the edge ones are shared with the neighbouring
    // quadrants' places.
    for (s32 k = 0; k <= 8; ++k) {
        for (s32 j = 0; j <= 8; ++j) {
            const u32 word = block.vertices[q][k * 9 + j];
            s32 y = 8 * TerrainBlock::height(word);
            // A column or row advances the wave by 512, an eighth of a turn, so vertex 8 has the
            // same phase as vertex 0 and the swell meets across quadrants. With sines up to 4096
            // the product shifted by 19 stays within 32 units either way.
            if (cellword::kWaves.of(word))
                y += (rsin(work.camera.frameClock + 512 * j) * rsin(work.camera.waveBase + 512 * k)) >> 19;
            quadrant.vertices[k * 9 + j] = {static_cast<s16>(left + 128 * j), static_cast<s16>(y),
                                            static_cast<s16>(top - 128 * k)};
        }
    }
    // Clearing the flags is essential: the projections still in the buffer belong to the previous
    // quadrant.
    if (work.mode == 0) {
        quadrant.done.fill(false);
        return;
    }
    projectVertices(work.view, quadrant.vertices, quadrant.projected);
    for (s32 index = 0; index < kQuadrantVertices; ++index)
        quadrant.placed[index] = placed(work, quadrant.vertices[index]);
    quadrant.done.fill(true);
}

void drawCell(TerrainWork& work, QuadrantVertices& quadrant, const TerrainBlock& block, s32 q, s32 j, s32 k)
{
    // The cell's top-left vertex, whose word also describes the cell. With j and k at most 7, v +
    // 10 reaches 80, the last vertex.
    const s32 v = 9 * k + j;
    const u32 word = block.vertices[q][v];
    const Tile tile = cellTile(word);
    const std::array<CellTriangle, 2>& triangles = kCellTriangles[cellword::kDiagonal.of(word)];
    if (work.mode != 0) {
        // Every vertex is projected already, and none is refused for its flags.
        for (const CellTriangle& triangle : triangles)
            emitTerrainTriangle(work, word, v, triangle, tile, quadrant);
        return;
    }
    for (size_t t = 0; t < 2; ++t) {
        const CellTriangle& triangle = triangles[t];
        bool faulty = false;
        for (const s32 step : triangle.steps)
            faulty = negative(projected(work, quadrant, v + step)) || faulty;
        if (faulty) {
            // A fault in the first triangle drops the whole cell; one in the second drops that
            // triangle alone.
            if (t == 0)
                return;
            continue;
        }
        emitTerrainTriangle(work, word, v, triangle, tile, quadrant);
    }
}

} // namespace

void drawWorldMapTerrain(const TerrainBlocks& terrain, const WorldMapDrawingTables& tables, const DrawCamera& camera,
                         WorldMapDrawMode mode, DepthPrimList& list, std::vector<s32>* visibility)
{
    // The focus has 12 fraction bits, and the next 11 are its place within a block.
    const s32 xin = (camera.focusX >> 12) & 2047, zin = (camera.focusZ >> 12) & 2047;
    // The tables hold one set for each quarter of the block the focus may stand in: xin 1500 with
    // zin 200 picks set 1, the reverse picks set 2.
    const s32 tableSet = 2 * (zin >= 1024) + (xin >= 1024);
    std::array<s32, kGridSide * kGridSide> seen{};
    std::array<u64, kGridSide * kGridSide> masks{};
    for (s32 b = 0; b < kGridSide * kGridSide; ++b) {
        seen[b] = 1;
        masks[b] = kEveryQuadrantInside;
        if (mode != 0)
            masks[b] |= tables.cullingMasks[tableSet][b];
        else {
            masks[b] = tables.cullingMasks[tableSet][b];
            cullBlock(tables, camera.view, b / kGridSide, b % kGridSide, xin, zin, seen[b], masks[b]);
        }
    }
    // Handed out before the test for empty terrain, so the caller gets its 25 values, row by row,
    // even when nothing is drawn.
    if (visibility)
        visibility->assign(seen.begin(), seen.end());

    list.addTransform(RecordKind::Scrolling, 0, camera.view);
    // The far limit grows with the camera's zoom distance, so that zooming out does not cut the
    // ground short.
    TerrainWork work{camera, mode, list, initTerrainView(camera, 1), {}, static_cast<u16>(3840 + camera.zoomDistance)};
    work.floatView = toFloatMatrix(work.view.rotation);
    // Also keeps wrapInto from dividing by zero below.
    if (terrain.width <= 0 || terrain.height <= 0 || terrain.blocks.empty())
        return;
    QuadrantVertices quadrant;
    for (s32 r = 0; r < kGridSide; ++r) {
        for (s32 c = 0; c < kGridSide; ++c) {
            const s32 b = r * kGridSide + c;
            if (seen[b] == static_cast<s32>(BlockVisibility::Culled))
                continue;
            // Shifting by 23 drops the 12 fraction bits and the 11 within the block, leaving the
            // block number. Wrapping makes the map repeat past its edges.
            const s32 bx = wrapInto((camera.focusX >> 23) - kHalfSide + c, terrain.width);
            const s32 bz = wrapInto((camera.focusZ >> 23) - kHalfSide + r, terrain.height);
            const size_t index = static_cast<size_t>(bx + bz * terrain.width);
            // The block list may be shorter than width times height; places past its end are left
            // empty.
            if (index >= terrain.blocks.size())
                continue;
            const TerrainBlock& block = terrain.blocks[index];
            for (s32 q = 0; q < 4; ++q) {
                if (static_cast<u16>(masks[b] >> (16 * q)) == kQuadrantCulled)
                    continue;
                buildQuadrant(work, block, q, r, c, xin, zin, quadrant);
                for (s32 k = 0; k < 8; ++k) {
                    for (s32 j = 0; j < 8; ++j) {
                        // Tested before each cell, so a count of 2045 still admits two more
                        // triangles and 2047 is the most mode 0 can add. The break leaves one row
                        // of cells, and the later rows stop at the same test.
                        if (mode == 0 && work.triangles > kTriangleBudget)
                            break;
                        drawCell(work, quadrant, block, q, j, k);
                    }
                }
            }
        }
    }
}

} // namespace corvath
