// The console's table-driven sine, cosine and arctangent. Angles are in 4096ths of a turn.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

constexpr s32 kFullTurn = 4096;
constexpr s32 kHalfTurn = kFullTurn / 2;
constexpr s32 kQuarterTurn = kFullTurn / 4;
constexpr s32 kAngleMask = kFullTurn - 1;

/// In 4.12 fixed point, for any angle.
s32 rsin(s32 angle);
s32 rcos(s32 angle);

/// Entry i is the angle whose tangent is i / 1024. The game's own table is used, for its rounding.
struct ArctangentTable : std::array<s16, 1025> {};

/// The angle of (x, y), from -2048 to 2048; 0 for the origin.
s32 ratan2(s32 y, s32 x, const ArctangentTable& table);

} // namespace corvath
