/*
 * Works out, once per call, which door the leader is walking against, from geometry alone.
 * updateTouchTarget checks that the leader is being steered, asks findDoorAhead for the nearest
 * door that passes the height, heading and held-back tests, and keeps the push's progress in
 * TouchState between ticks. The previous leader position in that state must still be the one from
 * before this tick's movement, or the held-back test compares the wrong points.
 */
#include "field/control/WalkInto.h"

#include "field/state/FieldState.h"
#include "kernel/geometry/Trigonometry.h"

#include <cstdlib>

namespace corvath {

namespace {

constexpr s16 kNobody = -1;

/// A vector on the ground plan, wide enough for products of products.
struct Ground {
    s64 x = 0, z = 0;

    Ground operator-(const Ground& other) const { return {x - other.x, z - other.z}; }
    s64 dot(const Ground& other) const { return x * other.x + z * other.z; }
    s64 cross(const Ground& other) const { return x * other.z - z * other.x; }
};

struct Walk {
    Ground heading;  ///< Where the pad points, 4.12.
    Ground movement; ///< What came of it in this tick, 20.12.

    // The sideways part may be a quarter of the forward part, so the movement may stray about 14
    // degrees from the heading. A leader who did not move has a forward part of 0 and is not free.
    bool isFree() const
    {
        const s64 forward = movement.dot(heading);
        return forward > 0 && 4 * std::abs(movement.cross(heading)) <= forward;
    }
};

Ground interactionPoint(const FieldActor& actor)
{
    return {actor.x() + actor.interactOffset.x, actor.z() + actor.interactOffset.z};
}

/// The leader's line of walking meets the door's own line, close ahead and near its middle.
bool headsInto(const FieldActor& leader, const Walk& walk, const FieldActor& door)
{
    constexpr s64 kReach = 32;
    constexpr s64 kOffsetLength = 36;

    const Ground along{door.interactOffset.x, door.interactOffset.z};
    const Ground toDoor = interactionPoint(door) - Ground{leader.x(), leader.z()};
    // Zero means that the two lines are parallel and have no single crossing.
    const s64 crossing = walk.heading.cross(along);
    if (crossing == 0)
        return false;
    // The distance to the crossing is this product divided by `crossing`. Both sides stay
    // multiplied by its size, which avoids the division, and the factor makes up for the 4.12
    // heading. A negative result lies behind the leader.
    const s64 ahead = toDoor.cross(along) * (crossing < 0 ? -kFixedOne : kFixedOne);
    const s64 radius = leader.collisionSizes.radius;
    if (ahead < 0 || ahead > std::abs(crossing) * (door.collisionSizes.radius + radius + kReach))
        return false;
    // The crossing may lie 1 + radius / 36 offset lengths from the interaction point: one and a
    // half for a radius of 18.
    return kOffsetLength * std::abs(toDoor.cross(walk.heading)) <= std::abs(crossing) * (radius + kOffsetLength);
}

/// Little of this tick's movement has brought the leader nearer to the door's line.
bool isHeldBack(const FieldActor& leader, const Walk& walk, const FieldActor& door)
{
    constexpr s64 kLeastProgress = 9;

    const Ground along{door.interactOffset.x, door.interactOffset.z};
    const Ground point = interactionPoint(door);
    const Ground now{(leader.position.x >> 4) - point.x * kFixedOne, (leader.position.z >> 4) - point.z * kFixedOne};
    // The fall in distance to the door's line, multiplied by the offset's length. It is negative
    // when the leader moved away.
    const s64 progress = std::abs((now - walk.movement).cross(along)) - std::abs(now.cross(along));
    const s64 share = progress / kLeastProgress;
    // With an offset 36 long, 9 / 36 lets a quarter of the movement count as held back. The first
    // test also catches negative progress, whose square would look large.
    return progress < kLeastProgress || share * share <= walk.movement.dot(walk.movement);
}

s16 findDoorAhead(const FieldState& state, const FieldActor& leader)
{
    const s32 direction = leader.requestedDirection & kAngleMask;
    const Walk walk{
        {rcos(direction), -rsin(direction)},
        {(leader.position.x - state.touch.leaderPrevX) >> 4, (leader.position.z - state.touch.leaderPrevZ) >> 4}};
    if (walk.isFree())
        return kNobody;

    s16 nearest = kNobody;
    s64 nearestDistance = 0;
    for (size_t index = 0; index < state.actors.size(); ++index) {
        const FieldActor& door = state.actors[index];
        const bool hasOffset = door.interactOffset.x != 0 || door.interactOffset.z != 0;
        if (&door == &leader || !hasOffset || door.flags.hasAny({ActorFlag::Paused, ActorFlag::NoTalkScript}))
            continue;
        if (!overlapsInHeight(leader, door) || !headsInto(leader, walk, door) || !isHeldBack(leader, walk, door))
            continue;
        const Ground toDoor = interactionPoint(door) - Ground{leader.x(), leader.z()};
        // Squared distances are enough for comparing; on a tie the lower index stays.
        if (const s64 distance = toDoor.dot(toDoor); nearest == kNobody || distance < nearestDistance) {
            nearest = static_cast<s16>(index);
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace

bool overlapsInHeight(const FieldActor& leader, const FieldActor& actor)
{
    // Heights grow downward, so a body spans from y - height to y.
    const s32 foot = actor.y() + actor.interactOffset.y;
    return foot >= leader.y() - leader.collisionSizes.height && leader.y() >= foot - actor.collisionSizes.height;
}

s32 updateTouchTarget(FieldState& state, const FieldActor& leader)
{
    TouchState& touch = state.touch;
    const bool steering = !(leader.requestedDirection & kStandStill) && leader.flags.has(ActorFlag::PadControlled);
    // The candidate is a door that is not reported while it stays set; letting go or turning lifts
    // that.
    if (!steering || leader.requestedDirection != touch.touchDirection)
        touch.touchCandidate = kNobody;

    const s16 door = steering && state.options.walkIntoDoors ? findDoorAhead(state, leader) : kNobody;
    if (door != touch.touchTarget) {
        touch.touchTarget = door;
        touch.touchFrames = 0;
    }
    if (door == kNobody)
        return kNobody;
    // A new door starts at 0 frames, so its first tick returns -1 and its second returns the door.
    const bool pushedBefore = touch.touchFrames > 0;
    touch.touchFrames = pushedBefore ? 2 : 1;
    return pushedBefore && door != touch.touchCandidate ? door : kNobody;
}

} // namespace corvath
