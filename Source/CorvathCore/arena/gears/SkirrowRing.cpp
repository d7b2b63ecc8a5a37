#include "arena/gears/SkirrowRing.h"

#include "arena/state/SkirrowArena.h"
#include "kernel/geometry/SquareRoot.h"

namespace corvath {
namespace {

/// How far `position` + `velocity` lies from the ring's centre on x and z.
s32 distanceFromCentre(const LongVector& position, const LongVector& velocity)
{
    const s32 dx = position.x + velocity.x - kSkirrowRingCentre;
    const s32 dz = position.z + velocity.z - kSkirrowRingCentre;
    return squareRoot(dx * dx + dz * dz);
}

/// The turn about the vertical that lays the outward direction `n` on the third axis.
struct RingTurn {
    s32 nx, nz;

    /// Along the ring, up, outward.
    LongVector toRing(const LongVector& v) const
    {
        return {(nz * v.x - nx * v.z) >> 12, v.y, (nx * v.x + nz * v.z) >> 12};
    }

    LongVector fromRing(const LongVector& v) const
    {
        return {(nz * v.x + nx * v.z) >> 12, v.y, (nz * v.z - nx * v.x) >> 12};
    }
};

} // namespace

void keepInsideRing(const LongVector& position, LongVector& velocity, s32 radius, s32 groundNormalY)
{
    s32 distance = distanceFromCentre(position, velocity);
    if (distance <= radius)
        return;
    const LongVector outward = normalizeVector(
        {position.x + velocity.x - kSkirrowRingCentre, groundNormalY, position.z + velocity.z - kSkirrowRingCentre});
    const RingTurn turn{outward.x, outward.z};
    LongVector along = turn.toRing(velocity);
    along.z = 0;
    // The normal's x and z are never small against its y (the ground's normal is at most 32,767 and the gear lies
    // past the radius), so each round draws the gear a few units further in.
    for (;;) {
        velocity = turn.fromRing(along);
        distance = distanceFromCentre(position, velocity);
        if (distance <= radius)
            return;
        along.z += radius + 8 - distance;
    }
}

} // namespace corvath
