// Moving an actor in a straight line through the air. A glide is run again every tick until the actor arrives or
// its frames are spent; each run only sets the tick's push, facing and height, and the field moves the actor.
#include "fieldscript/run/MoveHelpers.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

struct GlideGoal {
    LongVector point;
    /// How much short of the point counts as there.
    s32 radius = 0;
};

/// The operands x, z, flags, y.
LongVector readGlidePoint(const Instruction& in)
{
    const s32 x = in.value(0);
    const s32 z = in.value(1);
    return {x, in.value(3), z};
}

std::optional<GlideGoal> toPoint(Instruction& in)
{
    return GlideGoal{readGlidePoint(in)};
}

std::optional<GlideGoal> byOffset(Instruction& in)
{
    in.actor.latchMoveStart(MoveKind::ByOffset);
    return GlideGoal{in.actor.moveStart + readGlidePoint(in)};
}

/// The other actor's place is taken anew each tick, so the glide follows it.
std::optional<GlideGoal> towardActor(Instruction& in)
{
    in.thread().moveKind = MoveKind::TowardActor;
    const FieldActor* const other = in.actorOrSkip(0);
    if (!other)
        return std::nullopt;
    in.actor.moveStart = other->wholePosition();
    return GlideGoal{{other->x(), in.value(1), other->z()},
                     absoluteViaSquareRoot(in.actor.collisionSizes.radius + other->collisionSizes.radius)};
}

std::optional<GlideGoal> alongDirection(Instruction& in)
{
    constexpr s32 kDistance = 32;
    in.actor.latchMoveStart(MoveKind::AlongDirection);
    const s32 direction = in.value(0);
    const LongVector way{kDistance * rcos(direction) >> kFixedShift, in.value(1),
                         -kDistance * rsin(direction) >> kFixedShift};
    return GlideGoal{in.actor.moveStart + way};
}

/// A move of less than a unit on both axes does not turn the actor; the game tests that without regard to sign.
bool turnsTheActor(const LongVector& push)
{
    return static_cast<u32>(push.x) > UINT16_MAX || static_cast<u32>(push.z) > UINT16_MAX;
}

/// One tick of the glide; true when it is over.
bool glideStep(Instruction& in, const GlideGoal& goal, bool turnOnly)
{
    FieldActor& actor = in.actor;
    SpriteObject* const sprite = requireCurrentActorSprite(in.state);
    if (!sprite)
        return false;
    const s32 step = sprite->moveSpeed = currentActorMoveFrames(in.state);
    const LongVector away = actor.wholePosition() - goal.point;
    const std::optional<s32> remaining = vectorLength(in.state, away.x, away.y, away.z);
    if (!remaining)
        return false;

    const LongVector unit = normalizeVector(away);
    const auto along = [&](s32 component) { return -(component * (step >> 8) >> 4); };
    actor.push = {along(unit.x), 0, along(unit.z)};
    actor.heightWord = wrap16((actor.position.y + along(unit.y)) >> 16);
    actor.flags.set(ActorFlag::Moved);

    ThreadSlot& thread = in.thread();
    const bool goesOn = thread.waitValue != 0 && *remaining > absoluteViaSquareRoot(step >> 15) + goal.radius + 1;
    if (turnsTheActor(actor.push)) {
        const u16 heading = facingFromVector(in.state, actor.push.x, actor.push.z) | kStandStill;
        actor.setDirection(goesOn || turnOnly ? heading : actor.facingWord(actor.flags));
    }
    if (!goesOn) {
        thread.finishMove();
        return true;
    }
    actor.flags.set(ActorFlag::HeightByScript);
    --thread.waitValue;
    in.yield();
    return false;
}

using GoalReader = std::optional<GlideGoal> (*)(Instruction&);

template <GoalReader ReadGoal>
void glide(Instruction& in)
{
    const std::optional<GlideGoal> goal = ReadGoal(in);
    if (!goal)
        return;
    in.thread().waitValue = kNoWaitValue;
    if (glideStep(in, *goal, false))
        in.next();
}

/// With no frames at all it only turns the actor.
template <GoalReader ReadGoal, size_t FramesOperand>
void glideTimed(Instruction& in)
{
    const std::optional<GlideGoal> goal = ReadGoal(in);
    if (!goal)
        return;
    latchWaitOperand(in, FramesOperand);
    if (glideStep(in, *goal, in.value(FramesOperand) == 0))
        in.next();
}

constexpr HandlerRow kRows[] = {
    {Opcode::GlideTo, glide<toPoint>},
    {Opcode::GlideToTimed, glideTimed<toPoint, 4>},
    {Opcode::GlideBy, glide<byOffset>},
    {Opcode::GlideByTimed, glideTimed<byOffset, 4>},
    {Opcode::GlideToActor, glide<towardActor>},
    {Opcode::GlideToActorTimed, glideTimed<towardActor, 3>},
    {Opcode::GlideDirectionTimed, glideTimed<alongDirection, 2>},
};

} // namespace

HandlerRows glideInstructions()
{
    return kRows;
}

} // namespace corvath
