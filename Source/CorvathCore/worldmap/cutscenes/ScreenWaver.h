// The screen waver of scene 16: a task that shifts each of the picture's 192 rows sideways by a random amount within
// the row's range every tick, and a task that steers the ranges on the director's signals.
#pragma once

#include "base/Types.h"

namespace corvath {

struct WorldMapState;

inline constexpr s32 kWaverRows = 192;

u16 startScreenWaver(WorldMapState& state, s32 slot);   ///< 139
u16 runScreenWaver(WorldMapState& state, s32 slot);     ///< 140
u16 startWaverSteering(WorldMapState& state, s32 slot); ///< 141
u16 runWaverSteering(WorldMapState& state, s32 slot);   ///< 142

} // namespace corvath
