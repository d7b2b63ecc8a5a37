// What all sprite objects of the field have in common, an actor's own and its mirror alike.
#pragma once

#include "base/Types.h"

namespace corvath {

inline constexpr s32 kFieldSpriteCoordinateShift = 3;
inline constexpr s16 kFieldSpriteGravityScale = 0x2000;
inline constexpr s32 kPartySpritePartLimit = 32;

/// A party member's cells take a column of VRAM this wide.
inline constexpr s32 kPartySpriteColumn = 32;

} // namespace corvath
