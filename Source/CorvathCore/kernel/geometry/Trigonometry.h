// The console's table-driven sine, cosine and arctangent. Angles are in 4096ths of a turn.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

constexpr s32 kFullTurn = 4096;
constexpr s32 kHalfTurn = kFullTurn / 2;
constexpr s32 kQuarterTurn = kFullTurn / 4;
constexpr s32 kAngleMask = kFullTurn - 1;

/// Actors and the camera turn by eighths of a turn, which an angle's bits from `kOctantShift` up count.
constexpr s32 kEighthTurn = kFullTurn / 8;
constexpr int kOctantShift = 9;
constexpr s32 kOctants = kFullTurn / kEighthTurn;
constexpr s32 kOctantMask = kOctants - 1;

/// The eighth of a turn nearest `angle`, from 0 to 7, for any angle.
constexpr s32 nearestOctant(s32 angle)
{
    return (angle + kEighthTurn / 2) >> kOctantShift & kOctantMask;
}

/// The eighth half a turn from `octant`, from 0 to 7, for any count of eighths.
constexpr s32 oppositeOctant(s32 octant)
{
    return (octant & kOctantMask) ^ (kOctants / 2);
}

/// In 4.12 fixed point, for any angle.
s32 rsin(s32 angle);
s32 rcos(s32 angle);

/// Entry i is the angle whose tangent is i / 1024. The game's own table is used, for its rounding.
struct ArctangentTable : std::array<s16, 1025> {};

/// The angle of (x, y), from -2048 to 2048; 0 for the origin.
s32 ratan2(s32 y, s32 x, const ArctangentTable& table);

} // namespace corvath
