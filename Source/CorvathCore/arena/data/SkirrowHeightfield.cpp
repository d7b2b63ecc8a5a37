/*
 * Unpacks the arena's height cells and finds the ground plane under a point. Parsing scales each
 * height once and packs it with its word into one u32. A lookup reads four neighbouring cells,
 * picks the triangle under the point and solves its plane for y; `contains` must pass first, since
 * the lookup tests no index itself.
 */
#include "arena/data/SkirrowHeightfield.h"

#include "base/ByteReader.h"
#include "kernel/geometry/SquareRoot.h"

#include <cstdlib>

namespace corvath {

namespace {

/// The cell and its right, lower and lower-right neighbours lie inside the field below this index.
constexpr u32 kInnerCells = 16255;
constexpr s32 kWaterDepth = 64;
constexpr s32 kEdgeDepth = 256;

s64 dot(const ShortVector& n, s32 x, s32 y, s32 z)
{
    return s64{n.x} * x + s64{n.y} * y + s64{n.z} * z;
}

} // namespace

bool SkirrowHeightfield::contains(s32 x, s32 z) const
{
    // A negative index becomes a huge u32 and fails too. The last to pass, 16254, is row 126,
    // column 126; its lower-right neighbour is 16383, the last cell.
    return static_cast<u32>(cellIndex(x, z)) < kInnerCells;
}

SkirrowGroundPoint SkirrowHeightfield::groundAt(s32 x, s32 y, s32 z, bool kinds) const
{
    const s32 c = cellIndex(x, z);
    const auto heightOf = [&](s32 cell) {
        s32 value = static_cast<s32>(cells[cell]);
        if (kinds && groundKind(cell) == SkirrowGround::Water)
            value += kWaterDepth;
        if (kinds && groundKind(cell) == SkirrowGround::Edge)
            value += kEdgeDepth;
        // Drops the ground word and restores the height's sign.
        return s32{static_cast<s16>(value)};
    };
    const s32 x0 = x & 0xFF00, z0 = z & 0xFF00;
    const s32 h00 = heightOf(c);
    const s32 h10 = heightOf(c + 1);
    const s32 h01 = heightOf(c + kSkirrowFieldSide);
    const s32 h11 = heightOf(c + kSkirrowFieldSide + 1);
    // The cell is split along its diagonal.
    const bool upper = z - z0 < x - x0;
    const LongVector a = upper ? LongVector{kSkirrowCellUnits, h10 - h00, 0}
                               : LongVector{kSkirrowCellUnits, h11 - h00, kSkirrowCellUnits};
    const LongVector b = upper ? LongVector{kSkirrowCellUnits, h11 - h00, kSkirrowCellUnits}
                               : LongVector{0, h01 - h00, kSkirrowCellUnits};
    // Both triangles order their edges so that y comes out as -256 * 256: the normal points up,
    // and is not zero.
    LongVector n = crossProduct(a, b);
    const s32 k = squareRoot(std::abs(largestComponent(n)));
    n = {n.x / k, n.y / k, n.z / k};
    const ShortVector unit = normalizeVectorShort(n);
    const s64 d = dot(unit, x0, h00, z0) - dot(unit, x, y, z);
    // The division truncates, so the result is rounded towards the y passed in.
    const s32 height = unit.y == 0 ? y : static_cast<s32>(y + d / unit.y);
    return {height, n.y, unit};
}

Result<SkirrowHeightfield> parseSkirrowHeightfield(ByteSpan file)
{
    if (file.size() < kSkirrowHeightfieldBytes)
        return failure("Skirrow's heightfield is shorter than its 128 x 128 cells");
    SkirrowHeightfield field;
    field.cells.resize(kSkirrowCells);
    for (s32 c = 0; c < kSkirrowCells; ++c) {
        const auto cell = loadAt<SkirrowCellRecord>(file, sizeof(SkirrowCellRecord) * c);
        // u16 keeps a negative height's sign bits out of the word: -100 becomes -1200, stored as
        // 0xFB50.
        const u16 height = static_cast<u16>(cell.height * kSkirrowHeightScale);
        field.cells[c] = height | u32{cell.word} << 16;
    }
    return field;
}

Result<SkirrowHeightfield> readSkirrowHeightfield(const DiscImage& disc, const DiscFileIndex& index)
{
    CORVATH_TRY(file, readSkirrowFile(disc, index, kSkirrowDirectory, kSkirrowHeightfieldFile));
    return parseSkirrowHeightfield(file);
}

} // namespace corvath
