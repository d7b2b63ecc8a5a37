/*
 * Answers questions about the ground by turning a 20.12 position into a block, a quadrant and a
 * 128-unit cell, then reading that cell's words. Heights and normals come from the triangle under
 * the point: the cell's diagonal bit chooses how it is split, the split table chooses the side,
 * and two edges give the plane. The queries are const but share one mutable fault flag, which
 * blockIndex sets and which stays set until clearFault.
 */
#include "worldmap/terrain/TerrainView.h"

#include "kernel/geometry/Trigonometry.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/terrain/TerrainBlocks.h"

namespace corvath {

namespace {

/// Half of a world of 16 x 16 blocks: differences wrap past it whatever the world's size.
constexpr s32 kWrapBound = 1 << 26;
constexpr s32 kWrapBoundUnits = 1 << 14;

/// The low 32 bits of a product, as the console's multiply leaves them: the slopes come from the disc.
s32 wrappingProduct(s32 a, s32 b)
{
    return static_cast<s32>(static_cast<u32>(a) * static_cast<u32>(b));
}

struct Edges {
    LongVector a, b;
};

// The order of the factors fixes which way the normal points. The height queries divide by n.y, so
// the sign cancels there, but callers of normalAt see it.
LongVector normalOf(const Edges& edges)
{
    return normalizeVector(crossProduct(edges.b, edges.a));
}

/// The two edges of the triangle under the point, from its four corner heights and the cell's size in height units.
Edges triangleEdges(bool diagonal, bool first, s32 size, s32 h00, s32 h10, s32 h01, s32 h11)
{
    // This split runs from PlusX to PlusZ, and both triangles contain PlusX. The z parts of the
    // edges are negated, which is why the height formulas add n.z times the z offset but subtract
    // the x offset.
    if (!diagonal)
        return first ? Edges{{-size, h01 - h10, -size}, {-size, h00 - h10, 0}}
                     : Edges{{0, h11 - h10, -size}, {-size, h01 - h10, -size}};
    // The other split runs from TopLeft to PlusXZ, and both triangles contain TopLeft.
    return first ? Edges{{size, h11 - h00, -size}, {0, h01 - h00, -size}}
                 : Edges{{size, h10 - h00, 0}, {size, h11 - h00, -size}};
}

} // namespace

struct TerrainView::Cell {
    const TerrainBlock* block;
    s32 quadrant;
    s32 vertex; ///< the top-left vertex in the quadrant's grid
    s32 ux, uz; ///< inside the 128-unit cell, 0 to 65535

    u32 word(CellCorner corner = CellCorner::TopLeft) const
    {
        return block->vertices[quadrant][vertex + static_cast<s32>(corner)];
    }
    s32 height(CellCorner corner) const { return TerrainBlock::height(word(corner)); }
};

Outcome TerrainView::fault() const
{
    if (faulted())
        return failure("the world map read terrain outside its blocks");
    return {};
}

s32 TerrainView::blockIndex(s32 x, s32 z) const
{
    // The shift and the division together take off 23 bits: 12 of fraction and 11 for the 2,048
    // units of a block.
    const s32 bx = (x >> 20) / 8;
    const s32 bz = (z >> 20) / 8;
    const s32 index = static_cast<s16>(bz * blocks_->width + bx);
    // The check is on the combined index, not on column and row apart, so callers bring a position
    // into the world with wrapPosition first.
    if (index < 0 || index >= blocks_->width * blocks_->height) {
        fault_ = 1;
        return 0;
    }
    return index;
}

TerrainView::Cell TerrainView::cellAt(s32 x, s32 z) const
{
    const s32 lx = (x >> 12) & 2047;
    const s32 lz = (z >> 12) & 2047;
    // Adds 1 for the far half in x and 2 for the far half in z. With lx 1300 and lz 300 the
    // quadrant is 1, the column 276 >> 7 = 2, the row 2 and the vertex 2 * 9 + 2 = 20.
    const s32 quadrant = (lx >= 1024 ? 1 : 0) + (lz >= 1024 ? 2 : 0);
    const s32 vertex = ((lz % 1024) >> 7) * 9 + ((lx % 1024) >> 7);
    // A cell is 2^19 in 20.12, so dividing by 8 stretches it over 65,536 steps.
    return {&blocks_->blocks[blockIndex(x, z)], quadrant, vertex, (x / 8) & 0xFFFF, (z / 8) & 0xFFFF};
}

bool TerrainView::inFirstTriangle(const Cell& cell) const
{
    const auto& split = tables_->cellSplit;
    // Without the diagonal bit x is measured from the right edge, where that split starts. The
    // products are taken in 64 bits, and a point exactly on the line belongs to the second
    // triangle.
    if (!TerrainBlock::diagonal(cell.word()))
        return s64(cell.ux - 65536) * split[0] - s64(cell.uz) * split[1] < 0;
    return s64(cell.ux) * split[2] - s64(cell.uz) * split[3] < 0;
}

u32 TerrainView::vertexWord(s32 block, s32 quadrant, s32 column, s32 row) const
{
    return blocks_->blocks[block].vertices[quadrant][row * 9 + column];
}

u32 TerrainView::vertexWordAt(s32 x, s32 z, CellCorner corner) const
{
    return cellAt(x, z).word(corner);
}

u16 TerrainView::cellWord(s32 x, s32 z) const
{
    // These are cells across the whole block, 0 to 15, not within a quadrant.
    const s32 cx = (x >> 19) & 15;
    const s32 cz = (z >> 19) & 15;
    return blocks_->blocks[blockIndex(x, z)].cells[cz * 16 + cx];
}

s32 TerrainView::groundKind(s32 x, s32 z) const
{
    const u16 word = cellWord(x, z);
    const GroundSlope& slope = tables_->groundSlopes[word & 15];
    const s32 ux = (x / 8) & 0xFFFF;
    const s32 uz = (z / 8) & 0xFFFF;
    const s32 side =
        (wrappingProduct(ux - slope.q0, slope.p0) >> 12) + (wrappingProduct(uz - slope.q1, slope.p1) >> 12);
    return side > 0 ? (word >> 4) & 7 : (word >> 7) & 7;
}

s32 TerrainView::regionAt(s32 x, s32 z) const
{
    return TerrainBlock::region(vertexWordAt(x, z));
}

bool TerrainView::passable(s32 row, s32 kind) const
{
    return tables_->passability[row][kind] != 0;
}

// At most one world size is added or taken away, so a position must not lie further out than that.
void TerrainView::wrapPosition(s32& x, s32& z) const
{
    const s32 w = blocks_->width << 23;
    const s32 h = blocks_->height << 23;
    x = x >= w ? x - w : x < 0 ? x + w : x;
    z = z >= h ? z - h : z < 0 ? z + h : z;
}

void TerrainView::wrapDelta(s32& x, s32& z) const
{
    const s32 w = blocks_->width << 23;
    const s32 h = blocks_->height << 23;
    // In a world 16 blocks wide, a difference of 15 blocks becomes -1 block, the short way round.
    x = x < -kWrapBound ? x + w : x > kWrapBound ? x - w : x;
    z = z < -kWrapBound ? z + h : z > kWrapBound ? z - h : z;
}

void TerrainView::wrapDeltaUnits(s32& x, s32& z) const
{
    const s32 w = blocks_->width << 11;
    const s32 h = blocks_->height << 11;
    x = x < -kWrapBoundUnits ? x + w : x > kWrapBoundUnits ? x - w : x;
    z = z < -kWrapBoundUnits ? z + h : z > kWrapBoundUnits ? z - h : z;
}

LongVector TerrainView::normalAt(s32 x, s32 z) const
{
    const Cell cell = cellAt(x, z);
    using enum CellCorner;
    // The size is 16 because heights count in steps of 8 units, and 128 / 8 = 16 keeps all three
    // axes to one scale.
    return normalOf(triangleEdges(TerrainBlock::diagonal(cell.word()), inFirstTriangle(cell), 16, cell.height(TopLeft),
                                  cell.height(PlusX), cell.height(PlusZ), cell.height(PlusXZ)));
}

s32 TerrainView::heightAt(s32 x, s32 z) const
{
    const Cell cell = cellAt(x, z);
    const bool diagonal = TerrainBlock::diagonal(cell.word());
    const s32 base = diagonal ? 0 : 65536;
    // The reference must be a corner that both triangles share, at the x given by base.
    const s32 reference = cell.height(diagonal ? CellCorner::TopLeft : CellCorner::PlusX);
    const LongVector n = normalAt(x, z);
    // A normal without a y part would divide by zero, so the corner's own height is the answer.
    if (n.y == 0)
        return reference << 15;
    // The sum is in height steps with 12 fraction bits, and the last shift turns steps into units.
    // Flat ground of height 5 gives 20,480 << 3 = 163,840, which is 40 units.
    return ((n.x * (base - cell.ux) + n.z * cell.uz) / n.y + (reference << 12)) << 3;
}

s32 TerrainView::wavyHeightAt(s32 x, s32 z, s32 phase) const
{
    const Cell cell = cellAt(x, z);
    // Each cell adds 512 to the angle. The sines for the far corners are one cell further on, so
    // neighbouring cells in a quadrant lift their shared vertices alike and the surface has no
    // gaps.
    const s32 ax = ((x >> 19) & 7) << 9;
    const s32 az = ((z >> 19) & 7) << 9;
    const s32 sx0 = rsin(ax + phase);
    const s32 sx1 = rsin(ax + phase + 512);
    const s32 sz1 = rsin(az + 1024);
    const s32 sz2 = rsin(az + 1536);
    using enum CellCorner;
    const s32 h00 = 8 * cell.height(TopLeft) + (2 * sz1 * sx0 >> 20);
    const s32 h10 = 8 * cell.height(PlusX) + (2 * sz1 * sx1 >> 20);
    const s32 h01 = 8 * cell.height(PlusZ) + (2 * sz2 * sx0 >> 20);
    const s32 h11 = 8 * cell.height(PlusXZ) + (2 * sz2 * sx1 >> 20);
    const bool diagonal = TerrainBlock::diagonal(cell.word());
    // Heights are already in units here, so the cell's size is 128 and not 16.
    const LongVector n = normalOf(triangleEdges(diagonal, inFirstTriangle(cell), 128, h00, h10, h01, h11));
    const s32 fx = (x >> 12) & 127;
    const s32 fz = (z >> 12) & 127;
    const s32 base = diagonal ? 0 : 128;
    const s32 reference = diagonal ? h00 : h10;
    if (n.y == 0)
        return reference << 12;
    // The offsets are whole units, so unlike heightAt the result has no fraction.
    return ((n.x * (base - fx) + n.z * fz) / n.y + reference) << 12;
}

} // namespace corvath
