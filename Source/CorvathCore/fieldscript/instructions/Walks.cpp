// Walks, which steer the current actor and leave the rest to the field's mover, and moves, which fly it themselves.
#include "fieldscript/instructions/Walks.h"

#include "field/actors/ActorMovement.h"
#include "fieldscript/instructions/Placement.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>

namespace corvath {

namespace {

/// As the frames operand of a walk that has none.
constexpr size_t kUntimed = 0;

struct WalkTarget {
    s32 x, z;
    s32 extraReach = 0;
};

/// One tick of a walk. With `turnOnly` the actor sets off, and the script does not wait for it.
void walkStep(Instruction& in, const WalkTarget& target, bool turnOnly)
{
    FieldActor& actor = in.actor;
    SpriteObject* const sprite = requireCurrentActorSprite(in.state);
    if (!sprite)
        return;
    if (sprite->moveSpeed == 0 || actor.flags.has(ActorFlag::Gear))
        sprite->moveSpeed = currentActorMoveFrames(in.state);

    const s32 dx = target.x - actor.x();
    const s32 dz = target.z - actor.z();
    const std::optional<s32> distance = vectorLength(in.state, dx, dz, 0);
    if (!distance)
        return;
    actor.flags.set(ActorFlag::Moved);
    if (in.thread().waitValue != 0 && *distance > reachOfStep(sprite->moveSpeed) + target.extraReach) {
        --in.thread().waitValue;
        actor.setDirection(facingFromVector(in.state, dx, dz));
        return in.yield();
    }
    actor.setDirection(turnOnly ? facingFromVector(in.state, dx, dz) : actor.facingWord(actor.flags));
    in.thread().finishMove();
    actor.flags.clear(kArrivalFlags);
    in.next();
}

void walk(Instruction& in, const WalkTarget& target, size_t framesOperand)
{
    if (framesOperand == kUntimed)
        in.thread().waitValue = kNoWaitValue;
    else
        latchWaitOperand(in, framesOperand);
    walkStep(in, target, framesOperand != kUntimed && in.bits(framesOperand) == 0);
}

template <size_t FramesOperand>
void walkTo(Instruction& in)
{
    in.thread().moveKind = MoveKind::ToPoint;
    walk(in, {in.value(0), in.value(1)}, FramesOperand);
}

template <size_t FramesOperand>
void walkBy(Instruction& in)
{
    in.actor.latchMoveStart(MoveKind::ByOffset);
    const LongVector& start = in.actor.moveStart;
    walk(in, {start.x + in.value(0), start.z + in.value(1)}, FramesOperand);
}

template <size_t FramesOperand>
void walkToActor(Instruction& in)
{
    const FieldActor* const other = in.actorOrSkip(0);
    if (!other)
        return in.thread().finishMove();
    in.thread().moveKind = MoveKind::TowardActor;
    if (in.byte(0) == in.state.party.leader)
        in.actor.flags.set(ActorFlag::WalkingToLeader);
    const s32 radii = absoluteViaSquareRoot(in.actor.collisionSizes.radius + other->collisionSizes.radius);
    walk(in, {other->x(), other->z(), radii}, FramesOperand);
}

/// Toward a point 4,096 units away.
void walkDirectionTimed(Instruction& in)
{
    in.actor.latchMoveStart(MoveKind::AlongDirection);
    const s32 direction = in.value(0) & kAngleMask;
    const LongVector& start = in.actor.moveStart;
    walk(in, {start.x + rcos(direction), start.z - rsin(direction)}, 1);
}

// A move is two instructions of one opcode: a full form that names the target, and a short form that flies there.

constexpr s32 kFullFormLength = 9;

/// Of the full form that begins `start` bytes from the pc, in 16.16.
LongVector moveTarget(const Instruction& in, s32 start)
{
    constexpr u8 kXIsConstant = 0x80, kZIsConstant = 0x40, kYIsConstant = 0x20;
    const u8 flags = in.byteAt(start + 8);
    const s32 x = in.flagSelectedAt(start + 2, flags & kXIsConstant);
    const s32 z = in.flagSelectedAt(start + 4, flags & kZIsConstant);
    return LongVector{x, in.flagSelectedAt(start + 6, flags & kYIsConstant), z} << 16;
}

void moveSetup(Instruction& in, s32 unitsPerTick)
{
    FieldActor& actor = in.actor;
    const LongVector target = moveTarget(in, 0);
    const LongVector way = target - actor.position;
    const std::optional<s32> distance = vectorLength(in.state, way.x >> 16, way.y >> 16, way.z >> 16);
    if (!distance)
        return;
    const s16 frames = actor.wanderCounter = wrap16(std::max(*distance / unitsPerTick, 1));
    const LongVector step = actor.moveStart = {divide(way.x, frames), divide(way.y, frames), divide(way.z, frames)};
    if (target.x >> 16 != actor.x() || target.z >> 16 != actor.z())
        actor.setDirection(static_cast<u16>(-ratan2(step.z >> 16, step.x >> 16, *in.state.links.atanTable)));
    in.next();
}

/// A move whose frames have run out stops where it is.
void endMove(Instruction& in)
{
    if (in.pc < kFullFormLength)
        return in.fault(FieldFault::ReadPastBytecode, static_cast<u16>(in.pc - kFullFormLength));
    if (in.thread().waitValue != 0) {
        const LongVector target = moveTarget(in, -kFullFormLength);
        in.actor.velocity = target - in.actor.position;
        in.actor.position = target;
    }
    in.thread().waitValue = kNoWaitValue;
    in.next();
}

/// Gives the animation that goes with it.
s16 moveStep(Instruction& in)
{
    FieldActor& actor = in.actor;
    const bool flying = actor.wanderCounter > 0 && in.thread().waitValue != 0;
    if (flying) {
        actor.velocity = actor.moveStart;
        actor.position += actor.velocity;
        --in.thread().waitValue;
        in.yield();
    } else {
        endMove(in);
    }
    --actor.wanderCounter;
    moveBodyToActor(in);
    return flying ? kWalkAnimation : actor.idleAnimation;
}

void move(Instruction& in)
{
    FieldActor& actor = in.actor;
    if (!requireCurrentActorSprite(in.state))
        return;
    actor.flags.set(ActorFlag::Jumping);
    s16 animation = kWalkAnimation;
    // The frames are an unsigned quotient: an actor of speed 0, whose quotient is all ones, covers the way at once.
    if (in.byte(0) == 0)
        moveSetup(in, std::max(static_cast<s32>(static_cast<u32>(currentActorMoveFrames(in.state)) >> 16), 1));
    else
        animation = moveStep(in);

    if (actor.scriptAnimation != kNoAnimation)
        animation = actor.scriptAnimation;
    if (animation != actor.currentAnimation && !actor.flags.has(ActorFlag::AnimationLock)) {
        actor.currentAnimation = animation;
        playActorAnimation(in.state, in.actorIndex(), animation);
    }
    setActorStep(in.state, in.actorIndex(), actor.requestedDirection);
}

void moveTo(Instruction& in)
{
    in.thread().waitValue = kNoWaitValue;
    move(in);
}

/// The full form latches the frames, which are an operand of the short form behind it.
void moveToTimed(Instruction& in)
{
    if (in.thread().waitValue == kNoWaitValue)
        in.thread().waitValue = static_cast<u16>(in.valueAt(kFullFormLength + 2));
    move(in);
}

constexpr HandlerRow kRows[] = {
    {Opcode::WalkTo, walkTo<kUntimed>},
    {Opcode::WalkToTimed, walkTo<3>},
    {Opcode::WalkBy, walkBy<kUntimed>},
    {Opcode::WalkByTimed, walkBy<3>},
    {Opcode::WalkToActor, walkToActor<kUntimed>},
    {Opcode::WalkToActorTimed, walkToActor<1>},
    {Opcode::WalkDirectionTimed, walkDirectionTimed},
    {Opcode::MoveTo, moveTo},
    {Opcode::MoveToTimed, moveToTimed},
};

} // namespace

s32 reachOfStep(s32 step)
{
    return absoluteViaSquareRoot(step >> 15) + 1;
}

bool countStuckTick(FieldActor& actor)
{
    constexpr s16 kMostStuckTicks = 64;
    const bool stuck = toShortVector(actor.wholePosition()) == actor.previousPosition;
    actor.stuckCount = stuck ? wrap16(actor.stuckCount + 1) : 0;
    return actor.stuckCount > kMostStuckTicks;
}

HandlerRows walkInstructions()
{
    return kRows;
}

} // namespace corvath
