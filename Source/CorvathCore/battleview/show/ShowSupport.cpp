// What the show's routines share: the three end-of-animation listeners, the slots' sprites and the kernel's
// bytes about them, and the pending mark of the sprite engine's tasks.
#include "battle/session/BattleKernel.h"
#include "battleview/BattleMachine.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

void ShowListener::scriptEvent(SpriteObject& object, u32 code)
{
    // Any code but kEnded is ignored, so a script may report other events without setting off the
    // end of an animation.
    if (code == kEnded)
        onAnimationEnd(object);
}

void ShowListener::onAnimationEnd(SpriteObject& object)
{
    switch (kind_) {
    case Kind::Step:
        // arrivalCode takes the walkMode that holds at this moment, so walkMode must not be
        // changed before the animation has ended.
        show_.animationDone = true;
        show_.arrivalCode = show_.walkMode;
        break;
    case Kind::Count: ++show_.endedAnimations; break;
    case Kind::Done:
        if (BattleKernel* kernel = show_.machine->kernel)
            kernel->clearPendingPerformance(static_cast<u8>(BattleSlots::slotOf(object)));
        // By now the sprite may have been given another listener. It is removed only if it is
        // still this one, or the newer listener would miss its end event.
        if (object.scriptCallback == this)
            object.scriptCallback = nullptr;
        break;
    }
}

SpriteObject* BattleShow::slotSprite(u32 slot) const
{
    return machine->slots.slotObject(slot);
}

// A missing sprite latches an error but still comes back as null, so callers must test the result,
// as changeFormStep() does.
SpriteObject* BattleShow::neededSprite(u32 slot)
{
    SpriteObject* sprite = slotSprite(slot);
    if (!sprite)
        latchError(StopCode::MissingSlotObject);
    return sprite;
}

bool BattleShow::isWithdrawn(u32 slot) const
{
    const BattleKernel* kernel = machine->kernel;
    // The range test must come before the index into places. Without a kernel, or for a slot past
    // the combatants, the answer is false.
    return kernel && slot < kCombatantCount && kernel->places[slot].hidden != 0;
}

bool BattleShow::isInGear(u32 slot) const
{
    const BattleKernel* kernel = machine->kernel;
    return kernel && slot < kCombatantCount && kernel->inGear(slot);
}

void BattleShow::startAnimation(SpriteObject& sprite, s32 animation)
{
    machine->sprites.startAnimation(sprite, animation);
}

/// An idle animation of 255 (negative here) is none.
void BattleShow::startIdle(SpriteObject& sprite)
{
    if (sprite.chainedAnimation >= 0)
        startAnimation(sprite, sprite.chainedAnimation);
}

void BattleShow::removeListener(SpriteObject& sprite)
{
    sprite.scriptCallback = nullptr;
}

bool BattleShow::liesDown(const SpriteObject& sprite)
{
    return sprite.animation == 21;
}

s32 BattleShow::angleToward(const SpriteObject& from, s32 x, s32 z) const
{
    const ArctangentTable* table = machine->slots.arctangents;
    if (!table)
        return 0;
    // The mask brings the negated angle into 0 to 4095: a ratan2 of 1024 becomes -1024 and then
    // 3072.
    return -ratan2(z - (from.z >> 16), x - (from.x >> 16), *table) & 4095;
}

/// Bit 7 of the options byte of the animation the sprite plays, the byte after its header's first.
bool BattleShow::animationAsksForSecondSet(const SpriteObject& sprite)
{
    return sprite.animFile && (SpriteAnimationHeader{sprite.animFile, sprite.animHeader}.options() & 0x80) != 0;
}

void BattleShow::clearPending()
{
    machine->sprites.markedTasks = 0;
    machine->sprites.taskMark = false;
}

// Marking stays on until clearPending(), so a routine that calls this must reach clearPending() on
// its way out, as hitNumbersStep() does.
void BattleShow::startPending()
{
    machine->sprites.markedTasks = 0;
    machine->sprites.taskMark = true;
}

void BattleShow::releasePerformer(u32 slot)
{
    SpriteObject* old = machine->slots.selectedObject;
    // The former performer goes back to his idle animation unless he is performing again or is
    // withdrawn from view.
    if (old && actorSlot != slot && !isWithdrawn(BattleSlots::slotOf(*old)))
        startIdle(*old);
}

} // namespace corvath
