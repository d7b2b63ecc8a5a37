/*
 * Computes single moves over a terrain whose edges join, handing results back through arguments
 * and keeping no state of its own. stepOverTerrain and flyOverTerrain write the full step to the
 * output first, then call moveWithSlide, which leaves it alone if crossTerrainCells finds the path
 * free and otherwise replaces it with a direction to slide along. walkTowards makes no such
 * passability test. The obstacle functions stand apart: touchObstacle finds only what addObstacle
 * has put in the list before.
 */
#include "worldmap/travel/TerrainMoves.h"

#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/SquareRoot.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/terrain/TerrainView.h"

#include <cstdlib>

namespace corvath {
namespace {

// Positions have 12 fraction bits and a cell is 128 units wide, so the cell index starts at bit 12
// + 7 = 19.
constexpr s32 kCellShift = 19;
constexpr s32 kCellMask = (1 << kCellShift) - 1;
/// Where a walk has arrived: within 4 units.
constexpr s32 kArrived = 5;

// With a direction of 4096 for a full axis, speed is in the position's own 20.12 scale: 0x1000
// moves one unit.
s32 advance(s32 from, s32 speed, s32 direction)
{
    return from + ((speed * direction) >> 12);
}

bool crossable(const TerrainView& terrain, s32 x, s32 z, s32 kind)
{
    return terrain.passable(kind, terrain.groundKind(x, z));
}

// Zero counts as positive, so a move straight at a boundary still gets a direction to slide in.
s32 unitSign(s32 value)
{
    return value < 0 ? -kFixedOne : kFixedOne;
}

/// One boundary: the point just before it and the point just past it on the straight path.
struct BoundaryProbe {
    const TerrainView& terrain;
    s32 x, z, dx, dz, kind;

    CellCrossing probeCellBoundary(bool acrossX, bool upward, LongVector& blocked) const
    {
        const s32 along = acrossX ? x : z;
        s32 near = 0, far = 0;
        // Going up from 0x7F000, the boundary at 0x80000 gives far = 0x1000 and near = 0xFFF.
        // Going down from 0x81000, near = -0x1000 lands on 0x80000, which still belongs to this
        // cell, and far = -0x1001 is the first point of the next.
        if (upward) {
            far = (((along >> kCellShift) + 1) << kCellShift) - along;
            near = far - 1;
        } else {
            near = -(along & kCellMask);
            far = near - 1;
        }
        // The other coordinate follows the slope of the direction; the product needs 64 bits. The
        // divisor cannot be zero, because a boundary is probed only on an axis where the step
        // changes cell.
        const auto pointAt = [&](s32 distance) {
            s32 px = 0, pz = 0;
            if (acrossX) {
                px = x + distance;
                pz = z + static_cast<s32>((s64{distance} * (s64{dz} * kFixedOne / dx)) >> 12);
            } else {
                pz = z + distance;
                px = x + static_cast<s32>((s64{distance} * (s64{dx} * kFixedOne / dz)) >> 12);
            }
            terrain.wrapPosition(px, pz);
            return LongVector{px, 0, pz};
        };
        // The near point can lie in a different cell from the start when the other axis was
        // crossed earlier, so it is tested too. Only this result fills blocked.
        const LongVector nearPoint = pointAt(near);
        if (!crossable(terrain, nearPoint.x, nearPoint.z, kind)) {
            blocked = nearPoint;
            return CellCrossing::BlockedInCell;
        }
        const LongVector farPoint = pointAt(far);
        if (!crossable(terrain, farPoint.x, farPoint.z, kind))
            return acrossX ? CellCrossing::BlockedAtX : CellCrossing::BlockedAtZ;
        return CellCrossing::Free;
    }
};

} // namespace

s32 walkTowards(const TerrainView& terrain, MovePosition& position, const LongVector& direction, s16 speed, s32 goalX,
                s32 goalZ)
{
    // Unlike the step functions, this one takes its speed in whole units and moves half of it per
    // call: speed 8 along a full axis adds 4 * 4096, or 4 units. Each axis stops by itself, so the
    // walk may end along one axis.
    const s32 half = speed / 2;
    s32 reached = 0;
    if (std::abs((position[0] >> 12) - goalX) >= kArrived)
        position[0] += half * direction.x;
    else
        reached |= 1;
    if (std::abs((position[2] >> 12) - goalZ) >= kArrived)
        position[2] += half * direction.z;
    else
        reached |= 2;
    terrain.wrapPosition(position[0], position[2]);
    position[1] = terrain.heightAt(position[0], position[2]);
    return reached;
}

s32 stepOverTerrain(const MoveGround& ground, const MovePosition& position, const LongVector& direction,
                    MovePosition& out, s32 speed, s32 kind)
{
    out[0] = advance(position[0], speed, direction.x);
    out[2] = advance(position[2], speed, direction.z);
    ground.terrain.wrapPosition(out[0], out[2]);
    // y grows downwards, so subtracting 0x4000 puts the mover 4 units above the ground.
    out[1] = ground.terrain.heightAt(out[0], out[2]) - 0x4000;
    return moveWithSlide(ground, position, direction, out, speed, kind);
}

s32 flyOverTerrain(const MoveGround& ground, const MovePosition& position, const LongVector& direction,
                   MovePosition& out, s32 speed, s32 kind)
{
    out[0] = advance(position[0], speed, direction.x);
    out[1] = advance(position[1], speed, direction.y);
    out[2] = advance(position[2], speed, direction.z);
    ground.terrain.wrapPosition(out[0], out[2]);
    const s32 height = ground.terrain.heightAt(out[0], out[2]);
    // The lowest flight is 32 units above the ground, and never lower than y = 0x20000 however
    // deep the ground lies.
    const s32 floor = height < 0x40000 ? height - 0x20000 : 0x20000;
    // Ground above 608 units pins the height to the floor, since 32 units over it would already
    // pass the ceiling of 640. For ground at -0x270000 the floor is -0x290000, beyond the ceiling
    // of -0x280000.
    if (height < -0x260000 || out[1] > floor)
        out[1] = floor;
    if (out[1] < -0x280000 && height >= -0x25FFFF)
        out[1] = -0x280000;
    return moveWithSlide(ground, position, direction, out, speed, kind);
}

// The caller must have put the new position in out, since a free path returns 1 without touching
// it. The fourth word is kept in every case.
s32 moveWithSlide(const MoveGround& ground, const MovePosition& position, const LongVector& direction,
                  MovePosition& out, s32 speed, s32 kind)
{
    LongVector blocked;
    switch (crossTerrainCells(ground.terrain, position, direction, speed, kind, blocked)) {
    case CellCrossing::Free: return 1;
    case CellCrossing::BlockedInCell: {
        const PointXZ slide = ground.tables.slideDirections[ground.terrain.cellWord(blocked.x, blocked.z) & 15];
        // The sign of the dot product picks the way along the slide line that agrees with the
        // move; a move square to it gives a zero direction.
        const s32 along = slide.x * direction.x + slide.z * direction.z;
        if (along == 0)
            out = {0, 0, 0, out[3]};
        else if (along < 0)
            out = {-slide.x, out[1], -slide.z, out[3]};
        else
            out = {slide.x, out[1], slide.z, out[3]};
        return 0;
    }
    // Blocked at a z boundary, the mover can still go along x, and the other way round: direction
    // (-2896, 0, 2896) becomes (-4096, 0, 0).
    case CellCrossing::BlockedAtZ: out = {unitSign(direction.x), 0, 0, out[3]}; return 0;
    case CellCrossing::BlockedAtX: out = {0, 0, unitSign(direction.z), out[3]}; return 0;
    }
    return 0;
}

CellCrossing crossTerrainCells(const TerrainView& terrain, const MovePosition& position, const LongVector& direction,
                               s32 speed, s32 kind, LongVector& blocked)
{
    const s32 x = position[0], z = position[2];
    // The target stays unwrapped for the cell comparison, so a step over the terrain's edge still
    // counts as one cell up or down. Only the first boundary on each axis is probed, which suits
    // steps shorter than a cell.
    const s32 tx = advance(x, speed, direction.x), tz = advance(z, speed, direction.z);
    const s32 cellX = x >> kCellShift, cellZ = z >> kCellShift;
    const s32 targetCellX = tx >> kCellShift, targetCellZ = tz >> kCellShift;
    const bool acrossX = targetCellX != cellX, acrossZ = targetCellZ != cellZ;
    const bool upX = targetCellX > cellX, upZ = targetCellZ > cellZ;
    const BoundaryProbe probe{terrain, x, z, direction.x, direction.z, kind};

    bool xFirst = true;
    if (acrossX && acrossZ) {
        const s32 cornerX = (upX ? cellX + 1 : cellX) << kCellShift;
        const s32 cornerZ = (upZ ? cellZ + 1 : cellZ) << kCellShift;
        // The area wraps at 32 bits as the program's does, so a long step can take the later boundary first.
        const s32 cross = normalClip(0, 0, x - cornerX, z - cornerZ, tx - cornerX, tz - cornerZ);
        // The sign tells on which side of the corner the path passes. From (-1, -3) to (3, 1)
        // around a corner at (0, 0) it is -1 * 1 - 3 * -3 = 8, so x comes first; the mixed
        // directions mirror this, hence the negation.
        const s32 facing = (upX == upZ) ? cross : -cross;
        // Exactly through the corner only the x boundary is looked at.
        if (facing == 0) {
            const CellCrossing r = probe.probeCellBoundary(true, upX, blocked);
            if (r != CellCrossing::Free)
                return r;
        } else {
            xFirst = facing > 0;
            for (const bool overX : {xFirst, !xFirst}) {
                const CellCrossing r = probe.probeCellBoundary(overX, overX ? upX : upZ, blocked);
                if (r != CellCrossing::Free)
                    return r;
            }
        }
    } else if (acrossX || acrossZ) {
        const CellCrossing r = probe.probeCellBoundary(acrossX, acrossX ? upX : upZ, blocked);
        if (r != CellCrossing::Free)
            return r;
    }
    // The end point is tested even when no boundary was crossed, and after a corner this is what
    // checks the diagonal cell.
    s32 wx = tx, wz = tz;
    terrain.wrapPosition(wx, wz);
    if (!crossable(terrain, wx, wz, kind)) {
        blocked = {wx, 0, wz};
        return CellCrossing::BlockedInCell;
    }
    return CellCrossing::Free;
}

s32 addObstacle(ObstacleList& list, s32 owner, const MovePosition& position, s32 radius, s32 height)
{
    list.entries[list.count] = {static_cast<s16>(owner), position[0], position[1], position[2], height, radius};
    // Masking wraps the count only while the capacity is a power of two.
    list.count = (list.count + 1) & (ObstacleList::kCapacity - 1);
    return list.count;
}

// The first entry in list order that is near enough decides, even if a later one is closer. The
// owner must fit in 8 bits to survive the shift; owner 0 still gives a nonzero answer through the
// touch code.
u16 touchObstacle(const ObstacleList& list, const TerrainView& terrain, const MovePosition& position, s32 radius,
                  s32 height)
{
    for (s32 i = 0; i < list.count; ++i) {
        const ObstacleEntry& entry = list.entries[i];
        const s32 y = position[1];
        // Both bodies reach upwards from their y: if the mover is higher, the gap is measured
        // against the entry's height, otherwise against the mover's own.
        const bool overlaps =
            (y < entry.y && (entry.y - y) >> 12 < entry.height) || (y >= entry.y && (y - entry.y) >> 12 < height);
        if (!overlaps)
            continue;
        // Whole units keep the squares small, and the wrapped difference finds obstacles across
        // the terrain's edge.
        s32 dx = (entry.x >> 12) - (position[0] >> 12);
        s32 dz = (entry.z >> 12) - (position[2] >> 12);
        terrain.wrapDeltaUnits(dx, dz);
        const s32 distance = squareRoot(dx * dx + dz * dz);
        const u16 owner = static_cast<u16>(entry.owner << 8);
        if (distance < radius + entry.radius)
            return owner | kTouching;
        // With radii 10 and 20, distances up to 29 touch and 30 to 45 are near.
        if (distance < radius + entry.radius + 16)
            return owner | kTouchNear;
    }
    return 0;
}

} // namespace corvath
