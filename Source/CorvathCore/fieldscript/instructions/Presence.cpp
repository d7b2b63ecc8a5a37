// Stopping, freezing, showing and removing actors, and their animations and sounds.
#include "field/PositionalSounds.h"
#include "field/actors/ActorSprites.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldscript/run/Instruction.h"
#include "graphics/sprite/SpriteObject.h"

namespace corvath {

namespace {

/// With its speed cleared too, the next walk works its step out afresh.
void stopSprite(const Instruction& in)
{
    // An actor may have no sprite object, and then there is nothing to stop.
    if (SpriteObject* const sprite = actorSpriteObject(in.state, in.actorIndex()))
        sprite->stepX = sprite->stepZ = sprite->moveSpeed = 0;
}

// The requested direction is kept and kStandStill is added to its bits, so the direction itself is
// not lost.
void standStill(FieldActor& actor)
{
    actor.velocity = actor.push = {};
    actor.setDirection(actor.requestedDirection | kStandStill);
}

// Modes 1 and 2 each add their flag and leave the other one alone, so both can be set at once;
// mode 0 clears the two together. Any other number changes nothing, and the script still moves on.
void setMoveMode(Instruction& in)
{
    enum Mode : u8 { Plain, KeepsFacing, StepsByField };
    switch (in.byte(0)) {
    case Plain:
        // The flag has to be tested before it is cleared below, since it tells whether the sprite
        // may still carry a step from that mode.
        if (in.actor.flags.has(ActorFlag::StepsByField))
            stopSprite(in);
        in.actor.flags.clear({ActorFlag::FacingLocked, ActorFlag::StepsByField});
        break;
    case KeepsFacing:
        in.actor.flags.set(ActorFlag::FacingLocked);
        // The facing is taken at this moment, so giving the mode again later saves the facing the
        // actor has by then.
        in.actor.savedFacing = in.actor.facing;
        break;
    case StepsByField: in.actor.flags.set(ActorFlag::StepsByField); break;
    }
    in.next();
}

void setSpeed(Instruction& in)
{
    constexpr u16 kPaceMask = 0xFFF;
    in.actor.speed = in.bits(0);
    // The actor keeps all 16 bits while the sprite gets the low twelve: 0x1234 gives a pace of
    // 0x234.
    if (SpriteObject* const sprite = actorSpriteObject(in.state, in.actorIndex()))
        sprite->pace = in.actor.speed & kPaceMask;
    in.next();
}

// There is no call to next, so the script stays at this instruction and stops the actor anew
// whenever it is run. The stop handler adds that call for scripts that are to go on.
void stopAndHalt(Instruction& in)
{
    standStill(in.actor);
    stopSprite(in);
    in.yield();
}

void stop(Instruction& in)
{
    stopAndHalt(in);
    in.next();
}

template <u8 Mode>
void setActorSound(Instruction& in)
{
    in.actor.actorSound = in.bits(0);
    in.actor.actorSoundVolume = static_cast<u8>(in.value(1));
    // A sound of 0 means no sound, whichever of the two opcodes gave it.
    in.actor.actorSoundMode = in.actor.actorSound == 0 ? kNoActorSound : Mode;
    // The positional sound is let go on each such instruction, even if the same sound is named
    // again.
    releasePositionalSound(in.state, in.actorIndex());
    in.next();
}

/// The windows that close are those of the actor who runs the script, not of the one it names.
void closeOwnWindows(const Instruction& in)
{
    in.state.messageWindows->requestCloseOf(in.actorIndex());
}

// When the operand gives no actor, actorOrSkip has already dealt with the instruction, so next is
// called only inside the branch. The other handlers that name an actor follow the same pattern.
void freezeActor(Instruction& in)
{
    if (FieldActor* const actor = in.actorOrSkip(0)) {
        standStill(*actor);
        actor->flags.set(ActorFlag::Paused);
        closeOwnWindows(in);
        in.next();
    }
}

void unfreezeActor(Instruction& in)
{
    if (FieldActor* const actor = in.actorOrSkip(0)) {
        actor->flags.clear(ActorFlag::Paused);
        in.next();
    }
}

/// An actor that the map gives no slot is left as it is, and the instruction waits.
void removeActor(Instruction& in)
{
    FieldActor* const actor = in.actorOrSkip(0);
    // A missing actor is carried on as a missing slot, so one test covers both and nothing is
    // changed until both are found.
    ActorSlot* const slot = actor ? in.state.findSlot(in.actorNumber(0)) : nullptr;
    if (!slot)
        return;
    actor->flags.set({ActorFlag::Paused, ActorFlag::Removed});
    slot->status.set(SlotFlag::Hidden);
    closeOwnWindows(in);
    in.next();
}

void show(Instruction& in)
{
    in.slot().status.clear(SlotFlag::Hidden);
    in.actor.flags.clear(ActorFlag::SpriteHidden);
    // Unlike showActor, this also drops the current animation.
    in.actor.currentAnimation = kNoAnimation;
    in.next();
}

// Only the slot's flag is set here, although show clears the sprite's flag as well.
void hide(Instruction& in)
{
    in.slot().status.set(SlotFlag::Hidden);
    in.next();
}

void showActor(Instruction& in)
{
    FieldActor* const actor = in.actorOrSkip(0);
    if (!actor)
        return;
    // A removed actor stays hidden, but the script goes on as if it had been shown.
    if (!actor->flags.has(ActorFlag::Removed)) {
        in.state.actorSlots[in.actorNumber(0)].status.clear(SlotFlag::Hidden);
        actor->flags.clear(ActorFlag::SpriteHidden);
    }
    in.next();
}

void hideActor(Instruction& in)
{
    // This works on the slot alone, so it does not ask whether the actor was removed.
    if (ActorSlot* const slot = in.slotOrSkip(0)) {
        slot->status.set(SlotFlag::Hidden);
        in.next();
    }
}

void setMoveAnimation(Instruction& in)
{
    in.actor.flags.clear(ActorFlag::NoAnimations);
    in.actor.scriptAnimation = in.byte(0);
    in.next();
}

void playAnimation(Instruction& in)
{
    // The mark left by an earlier animation must go first, or a waitAnimation that follows would
    // pass at once. setMoveAnimation then does the rest, the call to next included.
    in.actor.flags.clear(ActorFlag::AnimationEnded);
    setMoveAnimation(in);
}

/// It does not yield: until the animation ends it spends each tick's budget.
void waitAnimation(Instruction& in)
{
    if (in.actor.flags.has(ActorFlag::AnimationEnded)) {
        // The script's animation is given up, but the ended flag stays set here, and playAnimation
        // clears it for the next one.
        in.actor.scriptAnimation = kNoAnimation;
        in.next();
    }
}

void setIdleAnimation(Instruction& in)
{
    in.actor.idleAnimation = in.byte(0);
    in.next();
}

void attachToActor(Instruction& in)
{
    // An operand that gives no actor leaves an earlier attachment as it is; detachFromActor is
    // what undoes one.
    if (const u32 carrier = in.actorNumber(0); carrier != kNoActor)
        in.actor.attachedTo = static_cast<u8>(carrier);
    in.next();
}

void detachFromActor(Instruction& in)
{
    in.actor.attachedTo = kNoActor;
    in.next();
}

// The two sound opcodes share one template and differ only in the mode that it stores for a sound
// other than 0.
constexpr HandlerRow kRows[] = {
    {Opcode::SetMoveMode, setMoveMode},
    {Opcode::SetSpeed, setSpeed},
    {Opcode::Stop, stop},
    {Opcode::StopAndHalt, stopAndHalt},
    {Opcode::SetActorSound, setActorSound<0x00>},
    {Opcode::SetActorSound2, setActorSound<0x80>},
    {Opcode::FreezeActor, freezeActor},
    {Opcode::UnfreezeActor, unfreezeActor},
    {Opcode::RemoveActor, removeActor},
    {Opcode::Show, show},
    {Opcode::Hide, hide},
    {Opcode::ShowActor, showActor},
    {Opcode::HideActor, hideActor},
    {Opcode::SetMoveAnimation, setMoveAnimation},
    {Opcode::PlayAnimation, playAnimation},
    {Opcode::WaitAnimation, waitAnimation},
    {Opcode::SetIdleAnimation, setIdleAnimation},
    {Opcode::AttachToActor, attachToActor},
    {Opcode::DetachFromActor, detachFromActor},
};

} // namespace

HandlerRows presenceInstructions()
{
    return kRows;
}

} // namespace corvath
