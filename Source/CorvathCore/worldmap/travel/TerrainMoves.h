// How the party and the vehicles move over the wrapping terrain: straight towards a point, one step at a time over
// the 128-unit cells so that a cell the travel kind may not cross stops or deflects the move, flying within the
// vehicle's height limits, and the frame's obstacles that a move bumps into.
#pragma once

#include "kernel/geometry/Vector.h"
#include "worldmap/travel/ObstacleEntry.h"

#include <array>

namespace corvath {

class TerrainView;
struct WorldMapProgramTables;

/// x, y, z in 20.12 and a fourth word.
using MovePosition = std::array<s32, 4>;

/// What a step across cells met.
enum class CellCrossing : s32 { Free = 0, BlockedInCell = 1, BlockedAtZ = 2, BlockedAtX = 3 };

/// The ground a move reads: the terrain, and the slide directions of the program's tables.
struct MoveGround {
    const TerrainView& terrain;
    const WorldMapProgramTables& tables;
};

/// Bit 0: x was already within 4 units of the goal; bit 1: z was.
s32 walkTowards(const TerrainView& terrain, MovePosition& position, const LongVector& direction, s16 speed, s32 goalX,
                s32 goalZ);

/// 1 moved (`out` the new position), 0 blocked (`out` the direction to slide along).
s32 stepOverTerrain(const MoveGround& ground, const MovePosition& position, const LongVector& direction,
                    MovePosition& out, s32 speed, s32 kind);
s32 flyOverTerrain(const MoveGround& ground, const MovePosition& position, const LongVector& direction,
                   MovePosition& out, s32 speed, s32 kind);
s32 moveWithSlide(const MoveGround& ground, const MovePosition& position, const LongVector& direction,
                  MovePosition& out, s32 speed, s32 kind);
CellCrossing crossTerrainCells(const TerrainView& terrain, const MovePosition& position, const LongVector& direction,
                               s32 speed, s32 kind, LongVector& blocked);

/// Appends an entry; the list starts again from its first after 32. Answers the new count.
s32 addObstacle(ObstacleList& list, s32 owner, const MovePosition& position, s32 radius, s32 height);

inline constexpr u16 kTouchNear = 1;
inline constexpr u16 kTouching = 2;

/// 0, or the owner << 8 with `kTouchNear` or `kTouching`: the first entry that the mover reaches.
u16 touchObstacle(const ObstacleList& list, const TerrainView& terrain, const MovePosition& position, s32 radius,
                  s32 height);

constexpr s32 touchCode(u16 touch)
{
    return touch & 0xFF;
}

constexpr s32 touchOwner(u16 touch)
{
    return touch >> 8;
}

} // namespace corvath
