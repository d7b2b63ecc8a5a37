// Swinging and sliding an actor that is a door. These never yield: a door moves one step each time its instruction
// is run, so as many in a tick as the budget allows.
#include "fieldscript/instructions/Appearance.h"
#include "fieldscript/instructions/SoundEffects.h"
#include "fieldscript/run/Instruction.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

constexpr s32 kDoorSound = 8;
constexpr s32 kDoorChannel = 3;

/// The value is the sign of the movement.
enum class DoorWay : s32 { Open = 1, Close = -1 };

enum class DoorPhase { AtRest, Starting, Moving };

DoorPhase phaseOf(const FieldActor& door, DoorWay way)
{
    if (door.flags.has(ActorFlag::DoorOpen) == (way == DoorWay::Open))
        return DoorPhase::AtRest;
    return door.doorMoving ? DoorPhase::Moving : DoorPhase::Starting;
}

void startDoor(Instruction& in)
{
    in.actor.doorMoving = true;
    in.actor.doorStep = 0;
    playEffectOnChannel(in.state, kDoorSound, kDoorChannel);
}

/// Counts a step, and says whether the door still moves in it.
bool stepDoor(Instruction& in, s32 stepOfArrival)
{
    if (++in.actor.doorStep < stepOfArrival)
        return true;
    in.actor.doorStep = 0;
    in.actor.doorMoving = false;
    in.actor.flags.toggle(ActorFlag::DoorOpen);
    in.next();
    return false;
}

template <DoorWay Way>
void swingDoor(Instruction& in)
{
    constexpr s32 kSwingSteps = 30;
    constexpr s32 kSwingPerStep = 32 * static_cast<s32>(Way);
    switch (phaseOf(in.actor, Way)) {
    case DoorPhase::AtRest: in.next(); break;
    case DoorPhase::Starting: startDoor(in); break;
    case DoorPhase::Moving:
        if (stepDoor(in, kSwingSteps + 1))
            in.slot().rotation.y += in.byte(0) == 0 ? kSwingPerStep : -kSwingPerStep;
        break;
    }
    rebuildActorMatrix(in.state, in.actorIndex());
}

/// Only the slot moves; the actor stays where the door was.
void slideOneStep(const Instruction& in, DoorWay way)
{
    // Two values past the angles. Unlike an angle they mean the same to a closing door.
    constexpr s32 kUp = 4096;
    constexpr s32 kDown = 4097;
    const s32 speed = in.value(0);
    const s32 direction = in.value(2);
    LongVector& place = in.actor.moveStart;
    LongVector& shown = in.slot().position();
    if (direction == kUp || direction == kDown) {
        place.y += speed * (direction == kUp ? -16 : 16);
        shown.y = place.y >> 16;
        return;
    }
    const s32 angle = direction + in.slot().rotation.y - kQuarterTurn;
    place.x += static_cast<s32>(way) * rcos(angle) * speed;
    place.z -= static_cast<s32>(way) * rsin(angle) * speed;
    shown.x = place.x >> 16;
    shown.z = place.z >> 16;
}

template <DoorWay Way>
void slideDoor(Instruction& in)
{
    switch (phaseOf(in.actor, Way)) {
    case DoorPhase::AtRest: in.next(); break;
    case DoorPhase::Starting:
        startDoor(in);
        in.actor.moveStart = in.actor.position;
        break;
    case DoorPhase::Moving:
        if (stepDoor(in, in.value(1)))
            slideOneStep(in, Way);
        break;
    }
    rebuildActorMatrix(in.state, in.actorIndex());
}

constexpr HandlerRow kRows[] = {
    {Opcode::DoorSwingOpen, swingDoor<DoorWay::Open>},
    {Opcode::DoorSwingClose, swingDoor<DoorWay::Close>},
    {Opcode::DoorSlideOpen, slideDoor<DoorWay::Open>},
    {Opcode::DoorSlideClose, slideDoor<DoorWay::Close>},
};

} // namespace

HandlerRows doorMotionInstructions()
{
    return kRows;
}

} // namespace corvath
