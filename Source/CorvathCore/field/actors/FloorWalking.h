// Tries a move against the walkmesh before it is made: walls stop it or turn it aside, and slopes tilt it.
// Moves are 16.16.
#pragma once

#include "field/map/TriangleWalk.h"

namespace corvath {

struct FieldActor;
struct FieldState;

struct MoveProbe {
    s16 x = 0, z = 0;
    s16 floorHeight = 0;
    FloorEdge edge;      ///< Where a trace was last stopped.
    FloorWord attribute; ///< The last one met by a trace that checks heights.
};

/// Whether the actor's layer lets it reach the end of `move`.
bool traceActorMove(const FieldState& state, const FieldActor& actor, const LongVector& move, bool checkHeights,
                    bool skipFloor, MoveProbe& probe);

/// Feels four units past the move in three directions, and slides it along what they meet.
LongVector probeMove(const FieldState& state, const FieldActor& actor, const LongVector& move, s32 angle,
                     const std::array<s32, 3>& angles, bool checkHeights, MoveProbe& probe);

/// A move that is nearly head-on becomes none.
void slideAlongEdge(const FieldState& state, s32 angle, const FloorEdge& edge, LongVector& move);

/// These shorten `move` to what is possible, and are false when nothing is. The first follows slopes; the second is
/// for an actor whose feet are off the floor.
bool walkActorOnFloor(const FieldState& state, FieldActor& actor, LongVector& move, s32 angle, FloorEdge& edge);
bool walkActorLevel(const FieldState& state, FieldActor& actor, LongVector& move, s32 angle, FloorEdge& edge);

} // namespace corvath
