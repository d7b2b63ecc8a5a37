// Turning actors, letting them wander, and reading where they face and how far apart they are.
#include "base/Random.h"
#include "fieldscript/run/MoveHelpers.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

/// During the init scripts the shown facing is set too, so that the actor is drawn turned from the first frame.
void turnTo(const Instruction& in, FieldActor& actor, s32 direction)
{
    // The kStandStill bit is laid over the angle, which is why the instructions that report an
    // angle mask it with kAngleMask.
    actor.setDirection(static_cast<u16>(direction | kStandStill));
    if (!in.state.run.initDone)
        actor.modelFacing = actor.facing;
    // The script is advanced here, so callers must not do it again.
    in.next();
}

/// What a direction code is counted from.
enum class Frame { World, Screen };

// A screen direction is counted from the camera, hence the yaw is taken off. The mask brings a
// negative result back into the turn: angle 0 under a yaw of 1024 gives -1024, which becomes 3072.
s32 directionOfCode(const FieldState& state, s32 code, Frame frame)
{
    return (facingOfTurnCode(code) - (frame == Frame::Screen ? state.camera.cameraYaw : 0)) & kAngleMask;
}

template <Frame From>
void turn(Instruction& in)
{
    if (const s32 code = in.value(0); in.requireIndex(code, kTurnCodes))
        turnTo(in, in.actor, directionOfCode(in.state, code, From));
}

template <Frame From>
void turnActor(Instruction& in)
{
    // The code is checked before the actor is looked up, so a bad code is caught even where the
    // actor would be skipped.
    const s32 code = in.value(1);
    if (!in.requireIndex(code, kTurnCodes))
        return;
    if (FieldActor* const actor = in.actorOrSkip(0))
        turnTo(in, *actor, directionOfCode(in.state, code, From));
}

void setFacingCode(Instruction& in)
{
    // The codes are in an order of their own, and the table turns them into eighths of a turn:
    // code 1 gives 2, a quarter turn. The index check must come before the lookup.
    constexpr u8 kOctantOfCode[] = {6, 2, 4, 0, 5, 7, 3, 1};
    if (in.requireIndex(in.byte(0), std::size(kOctantOfCode)))
        turnTo(in, in.actor, kOctantOfCode[in.byte(0)] * kEighthTurn);
}

/// It reads the upper half of the codes.
void setFacingScreenDir(Instruction& in)
{
    // The check is made on the sum, so a byte too large for the upper half is refused.
    if (const s32 code = in.byte(0) + kOctants; in.requireIndex(code, kTurnCodes))
        turnTo(in, in.actor, directionOfCode(in.state, code, Frame::Screen));
}

template <s32 Sign>
void turnBy(Instruction& in)
{
    // The facing is first rounded to an eighth, so the result is always a whole number of eighths:
    // from 500, a turn by 1 rounds to 512 and ends at 1024. The mask is applied last and wraps
    // sums below 0 or past a full turn.
    turnTo(in, in.actor, (nearestOctant(in.actor.facing) + Sign * in.value(0)) * kEighthTurn & kAngleMask);
}

/// As in the game, it is not masked to twelve bits.
u16 directionToward(const FieldState& state, const FieldActor& from, const FieldActor& to)
{
    // The angle runs against z, hence the minus sign. A target straight along positive x gives 0;
    // one along positive z gives -1024, or 0xFC00 as an unsigned word, before kStandStill is
    // added. The arctangent table must be linked, as the pointer is not tested.
    const LongVector way = to.position - from.position;
    return static_cast<u16>(-ratan2(way.z, way.x, *state.links.atanTable) | kStandStill);
}

void faceActorNumber(const Instruction& in, u32 number)
{
    // Facing nobody is allowed: the actor keeps its direction and the script goes on.
    if (number == kNoActor)
        return in.next();
    if (const FieldActor* const target = in.state.requireActor(number)) {
        // Sets the direction without turnTo, so modelFacing is not brought along during the init
        // scripts, as it is in turnToActor.
        in.actor.setDirection(directionToward(in.state, in.actor, *target));
        in.next();
    }
}

void faceActor(Instruction& in)
{
    faceActorNumber(in, in.actorNumber(0));
}

void facePartyMember(Instruction& in)
{
    // Only the slot number is checked here. An empty slot holding kNoActor is passed on, and
    // faceActorNumber steps over it.
    if (in.requireIndex(in.byte(0), kPartySize))
        faceActorNumber(in, in.state.party.partySlots[in.byte(0)]);
}

void turnToActor(Instruction& in)
{
    // If either number is kNoActor, nothing turns and the script goes on. Otherwise the first
    // operand names the actor that turns and the second the one it looks at.
    if (in.actorNumber(0) == kNoActor || in.actorNumber(1) == kNoActor)
        return in.next();
    const FieldActor* const target = in.state.requireActor(in.actorNumber(1));
    FieldActor* const turning = in.state.requireActor(in.actorNumber(0));
    if (target && turning)
        turnTo(in, *turning, directionToward(in.state, *turning, *target));
}

enum class Rests : bool { Never, Mostly };

/// Walks on, and every sixteenth time veers by an eighth of a turn or comes to rest.
template <Rests Habit>
void wander(Instruction& in)
{
    constexpr s32 kRestBits = 0x30;
    FieldActor& actor = in.actor;
    // Asking for the direction it already faces keeps the actor walking straight on between the
    // turns.
    actor.requestedDirection = actor.facing;
    if ((++actor.wanderCounter & 15) == 0) {
        // Drawn only on every sixteenth run, so the shared random sequence is not advanced by the
        // steps between.
        const s32 random = nextRandom(*in.state.links.randomSeed);
        // Rest needs either of two bits, so three of their four combinations stop the actor and
        // the fourth lets it veer. With Rests::Never it veers each time, and the lowest bit picks
        // the side.
        if (Habit == Rests::Mostly && (random & kRestBits))
            actor.setDirection(actor.facing | kStandStill);
        else
            actor.requestedDirection = (actor.facing + (random & 1 ? -kEighthTurn : kEighthTurn)) & kAngleMask;
    }
    // Each run is a single step: the script gives up its turn and is already past the instruction
    // when it resumes.
    in.yield();
    in.next();
}

void getFacing(Instruction& in)
{
    in.store(0, turnCodeOfFacing(in.actor.facing));
    in.next();
}

void getFacingAngle(Instruction& in)
{
    in.store(0, in.actor.facing & kAngleMask);
    in.next();
}

void getActorFacing(Instruction& in)
{
    if (const FieldActor* const actor = in.actorOrSkip(0)) {
        in.store(1, actor->facing & kAngleMask);
        in.next();
    }
}

void ifActorWithinDistance(Instruction& in)
{
    const FieldActor* const other = in.actorOrJump(0);
    if (!other)
        return;
    // Height counts here, unlike in groundDistance. The comparison below is strict, so an actor at
    // exactly the given distance is not within it.
    const LongVector apart = in.actor.wholePosition() - other->wholePosition();
    if (const std::optional<s32> distance = vectorLength(in.state, apart.x, apart.y, apart.z))
        in.branch(*distance < in.value(1));
}

std::optional<s32> groundDistance(FieldState& state, u32 firstNumber, u32 secondNumber)
{
    // A missing actor counts as no distance at all and is no fault, so a script that asks whether
    // two actors are close gets 0.
    if (firstNumber == kNoActor || secondNumber == kNoActor)
        return 0;
    const FieldActor* const first = state.requireActor(firstNumber);
    const FieldActor* const second = state.requireActor(secondNumber);
    if (!first || !second)
        return std::nullopt;
    // The height difference is left out, so actors on different floors can be 0 apart. A gap of 30
    // in x and 40 in z gives about 50.
    return vectorLength(state, first->x() - second->x(), first->z() - second->z(), 0);
}

void getActorDistance(Instruction& in)
{
    if (const std::optional<s32> distance = groundDistance(in.state, in.actorNumber(1), in.actorNumber(2))) {
        in.store(0, *distance);
        in.next();
    }
}

constexpr HandlerRow kRows[] = {
    {Opcode::Turn, turn<Frame::World>},
    {Opcode::TurnScreen, turn<Frame::Screen>},
    {Opcode::TurnActor, turnActor<Frame::World>},
    {Opcode::TurnActorScreen, turnActor<Frame::Screen>},
    {Opcode::SetFacingCode, setFacingCode},
    {Opcode::SetFacingScreenDir, setFacingScreenDir},
    {Opcode::TurnBy, turnBy<1>},
    {Opcode::TurnByNeg, turnBy<-1>},
    {Opcode::FaceActor, faceActor},
    {Opcode::FacePartyMember, facePartyMember},
    {Opcode::TurnToActor, turnToActor},
    {Opcode::WanderStep, wander<Rests::Mostly>},
    {Opcode::RandomTurn, wander<Rests::Never>},
    {Opcode::GetFacing, getFacing},
    {Opcode::GetFacingAngle, getFacingAngle},
    {Opcode::GetActorFacing, getActorFacing},
    {Opcode::IfActorWithinDistance, ifActorWithinDistance},
    {Opcode::GetActorDistance, getActorDistance},
};

} // namespace

HandlerRows facingInstructions()
{
    return kRows;
}

} // namespace corvath
