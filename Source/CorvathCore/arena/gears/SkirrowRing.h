// The ring that keeps the gears in the arena: a circle of radius 16,000 about the arena's centre. A gear that would
// leave it loses the outward part of its velocity and keeps the part along the ring, so it slides round the edge.
#pragma once

#include "kernel/geometry/Vector.h"

namespace corvath {

inline constexpr s32 kSkirrowRingRadius = 16000;

/// Changes `velocity` so that `position` + `velocity` lies within `radius` of the centre on x and z. `groundNormalY`
/// tilts the outward direction as the ground under the gear does.
void keepInsideRing(const LongVector& position, LongVector& velocity, s32 radius, s32 groundNormalY);

} // namespace corvath
