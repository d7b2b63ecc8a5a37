/*
 * Holds the arithmetic and sprite lookups that movement instructions share. Steps are in 16.16,
 * while lengths are in the units of their components. A helper that fails raises a fault in the
 * field state and returns an empty result, on which its caller must stop.
 */
#include "fieldscript/run/MoveHelpers.h"

#include "field/actors/ActorSprites.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

void latchWaitOperand(Instruction& in, size_t operand)
{
    // A count that has run down to 0 is still a latched one, so it is not read again.
    if (in.thread().waitValue == kNoWaitValue)
        in.thread().waitValue = in.bits(operand);
}

s32 currentActorMoveFrames(const FieldState& state)
{
    const FieldActor& actor = *state.run.currentActor;
    // At speed 256 the step is 4 units, 0x40000; the Gear flag doubles it to 8.
    return static_cast<s32>(divideUnsigned(kStepAtSpeedOne << actor.flags.has(ActorFlag::Gear), actor.speed));
}

u16 facingFromVector(const FieldState& state, s32 x, s32 z)
{
    return static_cast<u16>(-ratan2(z, x, *state.links.atanTable) & kAngleMask);
}

s32 absoluteViaSquareRoot(s32 value)
{
    return squareRoot(wrap16(value) * wrap16(value));
}

std::optional<s32> vectorLength(FieldState& state, s32 x, s32 y, s32 z)
{
    const s32 sum = wrap16(x) * wrap16(x) + wrap16(y) * wrap16(y) + wrap16(z) * wrap16(z);
    if (sum >= 0)
        return squareRoot(sum);
    state.raiseFault(FieldFault::SquareRootRange, sum);
    return std::nullopt;
}

SpriteObject* requireActorSprite(FieldState& state, u32 actor)
{
    SpriteObject* const sprite = actorSpriteObject(state, actor);
    if (!sprite)
        state.raiseFault(FieldFault::ActorWithoutSprite, actor);
    return sprite;
}

SpriteObject* requireCurrentActorSprite(FieldState& state)
{
    return requireActorSprite(state, state.run.currentActorIndex);
}

u32 facingFromCode(FieldState& state, s32 code)
{
    if (static_cast<u32>(code) >= kTurnCodes)
        return state.raiseFault(FieldFault::IndexPastTable, code);
    // Bit 16 keeps a valid facing of 0 apart from the 0 of a fault.
    return facingOfTurnCode(code) | 1U << 16;
}

} // namespace corvath
