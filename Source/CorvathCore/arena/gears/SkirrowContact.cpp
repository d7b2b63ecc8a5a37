/*
 * Splits the way to the circle's centre into parts along and across the segment, using a direction
 * scaled to 4096, then steps back half a chord to the entry point.
 */
#include "arena/gears/SkirrowContact.h"

#include "kernel/geometry/SquareRoot.h"

namespace corvath {

std::optional<SkirrowContact> segmentTouchesCircle(s32 ax, s32 az, s32 bx, s32 bz, s32 cx, s32 cz, s32 radius)
{
    // The game takes the segment's extent as 16-bit values.
    const s32 dx = static_cast<s16>(bx - ax), dz = static_cast<s16>(bz - az);
    const s32 length = squareRoot(dx * dx + dz * dz);
    if (length == 0)
        return std::nullopt;
    const s32 ux = (dx << 12) / length, uz = (dz << 12) / length;
    const s32 along = (ux * (cx - ax) + uz * (cz - az)) / 4096;
    // A centre behind the start never counts, even when the start lies inside the circle.
    if (along < 0)
        return std::nullopt;
    const s32 across = ((cz - az) * ux - (cx - ax) * uz) / 4096;
    if (across * across >= radius * radius || along > length + radius)
        return std::nullopt;
    const s32 entry = along - squareRoot(radius * radius - across * across);
    return SkirrowContact{ax + ux * entry / 4096, az + uz * entry / 4096};
}

} // namespace corvath
