// Whether a moving point or a blade's edge, a segment on the ground, touches a gear's body circle, and where it
// first does. Both the projectiles and the blows are tested so.
#pragma once

#include "base/Types.h"

#include <optional>

namespace corvath {

struct SkirrowContact {
    s32 x = 0, z = 0;
};

/// The segment from (ax, az) to (bx, bz) against the circle of radius `radius` about (cx, cz): the point where the
/// segment enters it, or nothing. The segment's far end may lie up to a radius short of the circle.
std::optional<SkirrowContact> segmentTouchesCircle(s32 ax, s32 az, s32 bx, s32 bz, s32 cx, s32 cz, s32 radius);

} // namespace corvath
