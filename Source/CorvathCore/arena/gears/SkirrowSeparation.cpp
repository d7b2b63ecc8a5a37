// Two gears never stand inside each other: after both have moved, the bout measures their bodies on the ground and
// pushes them apart along the line between where they stood.
#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowRing.h"
#include "arena/state/SkirrowArena.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {
namespace {

constexpr s32 kSeparateWithin = 768;

struct GroundPoint {
    s32 x = 0, z = 0;
};

GroundPoint onGround(const LongVector& v)
{
    return {v.x, v.z};
}

s32 squaredDistance(GroundPoint a, GroundPoint b)
{
    const s32 dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

bool spansOverlap(const SkirrowGear& a, const SkirrowGear& b)
{
    const auto span = [](const SkirrowGear& gear) {
        return std::pair{std::min(gear.bodyPoint.y, gear.centrePoint.y),
                         std::max(gear.bodyPoint.y, gear.centrePoint.y)};
    };
    const auto [aTop, aBottom] = span(a);
    const auto [bTop, bBottom] = span(b);
    return aTop <= bBottom && bTop <= aBottom;
}

/// The line through the middle of the two gears' last places, square to the line between them.
struct Divide {
    GroundPoint middle;
    GroundPoint direction;

    s32 side(GroundPoint p) const
    {
        const s32 across = direction.x * (p.z - middle.z) - direction.z * (p.x - middle.x);
        return (across > 0) - (across < 0);
    }

    bool crossed(GroundPoint from, GroundPoint to) const { return side(from) * side(to) < 0; }
};

Divide divideBetween(const SkirrowGear& gear0, const SkirrowGear& gear1)
{
    const LongVector& a = gear0.previousPosition;
    const LongVector& b = gear1.previousPosition;
    return {{(a.x + b.x) / 2, (a.z + b.z) / 2}, {a.z - b.z, b.x - a.x}};
}

/// Of the body and centre points, the one that crossed the divide; with both, the farther from its middle; with
/// neither, the nearer.
GroundPoint nearestBodyPoint(const SkirrowGear& gear, const Divide& divide)
{
    const GroundPoint from = onGround(gear.previousPosition);
    const GroundPoint body = onGround(gear.bodyPoint), centre = onGround(gear.centrePoint);
    const bool bodyCrossed = divide.crossed(from, body), centreCrossed = divide.crossed(from, centre);
    if (bodyCrossed != centreCrossed)
        return bodyCrossed ? body : centre;
    const bool centreFarther = squaredDistance(centre, divide.middle) > squaredDistance(body, divide.middle);
    return centreFarther == bodyCrossed ? centre : body;
}

GroundPoint movedBy(GroundPoint p, const SkirrowGear& gear)
{
    return {p.x + gear.position.x - gear.previousPosition.x, p.z + gear.position.z - gear.previousPosition.z};
}

s32 groundSpeed(const SkirrowGear& gear)
{
    return squareRoot(gear.velocity.x * gear.velocity.x + gear.velocity.z * gear.velocity.z);
}

s32 bodyRadius(const SkirrowGear& gear)
{
    return gear.file != nullptr ? gear.file->body.radius : 0;
}

/// Moves the gear on the ground by `push`, held inside the ring as its own movement is: a gear standing at the
/// ring's edge would otherwise be pushed off the field and stop the bout.
void pushOnGround(SkirrowGear& gear, s32 pushX, s32 pushZ)
{
    LongVector push{pushX, 0, pushZ};
    keepInsideRing(gear.position, push, kSkirrowRingRadius, 0);
    gear.position.x += push.x;
    gear.position.z += push.z;
}

} // namespace

void SkirrowArena::separateGears()
{
    SkirrowGear& gear0 = gears[0];
    SkirrowGear& gear1 = gears[1];
    if (bout.groundDistance > kSeparateWithin || !spansOverlap(gear0, gear1))
        return;
    const Divide divide = divideBetween(gear0, gear1);
    const GroundPoint point0 = movedBy(nearestBodyPoint(gear0, divide), gear0);
    const GroundPoint point1 = movedBy(nearestBodyPoint(gear1, divide), gear1);
    const s32 apart = squareRoot(squaredDistance(point0, point1));
    const s32 reach = bodyRadius(gear0) + bodyRadius(gear1);
    if (apart >= reach)
        return;
    // A gear whose point has passed the other's is pushed back the whole way round.
    const GroundPoint from0 = onGround(gear0.previousPosition);
    const bool passed = squaredDistance(point1, from0) < squaredDistance(point0, from0);
    const s32 overlap = (passed ? reach + apart : reach - apart) * 256;
    const s32 speed0 = groundSpeed(gear0), speed1 = groundSpeed(gear1);
    const s32 share0 = speed0 + speed1 == 0 ? overlap / 2 : overlap * speed1 / (speed0 + speed1);
    const s32 share1 = speed0 + speed1 == 0 ? overlap / 2 : overlap * speed0 / (speed0 + speed1);
    const s32 a = ratan2(gear0.previousPosition.x - gear1.previousPosition.x,
                         gear0.previousPosition.z - gear1.previousPosition.z, data.program.arctangents);
    pushOnGround(gear0, share0 * rsin(a) >> 20, share0 * rcos(a) >> 20);
    pushOnGround(gear1, -(share1 * rsin(a) >> 20), -(share1 * rcos(a) >> 20));
}

} // namespace corvath
