// A playback: one fighter's action, from the rules' start to their end. A sprite performer walks the route the
// rules laid out, stops beside its target, performs one record for each ended animation and walks home; a gear
// fighter plays its model's sequences instead.
#include "battle/session/BattleKernel.h"
#include "battleview/BattleMachine.h"
#include "battleview/objects/ObjectOperations.h"
#include "kernel/geometry/SquareRoot.h"

namespace corvath {

namespace {

// Offset along x only; the z of the stopping point is the target's own.
constexpr s32 kBesideTarget = 80;
// Bound for `waypointIndex`. Walking begins at entry 1, so entries 1 to 8 can be used and index 9
// latches an error.
constexpr u32 kRouteLength = 9;
/// Bit 0 of the flags, bit 16 of the packed value: the performer acts where it stands.
constexpr s32 kPackedNoWalk = 1 << 16;
// Tested in the entry's flag byte: set picks animation 3 for that stretch, clear picks animation
// 2.
constexpr u8 kRunFlag = 0x80;

/// Sequences of a gear fighter's playback.
constexpr s32 kSequenceEnd = 31, kSequenceStart = 26, kSequenceAdvance = 2;

// The route ends where both coordinates are -1. A single -1 is an ordinary coordinate.
struct Waypoint {
    s16 x, z;
    bool run;
    bool endsRoute() const { return x == -1 && z == -1; }
};

// The packed position holds x in its low half and z in its high half, both signed: 0x0032FFF6
// gives x = -10, z = 50, and 0xFFFFFFFF gives the end mark. The index isn't checked here, so
// callers compare it with `kRouteLength` first.
Waypoint waypointOf(const BattleKernel& kernel, u32 index)
{
    const PathRecord::Entry& entry = kernel.enemyScripts.path.entries[index];
    return {static_cast<s16>(entry.position & 0xFFFF), static_cast<s16>(entry.position >> 16),
            (entry.flag & kRunFlag) != 0};
}

// Sprite positions carry 16 fraction bits and the goal has none, so the position is shifted down
// first. Height is left out. With dx = 30 and dz = 40 the root is taken of 2500.
s32 distanceToWalkTarget(const SpriteObject& sprite)
{
    const ShortVector goal = sprite.variables.targetPoint();
    const s32 dx = goal.x - (sprite.x >> 16), dz = goal.z - (sprite.z >> 16);
    return squareRoot(dx * dx + dz * dz);
}

// Removes the overshoot of a walk and drops the fraction bits; y is left alone.
void putAtGoal(SpriteObject& sprite)
{
    const ShortVector goal = sprite.variables.targetPoint();
    sprite.x = goal.x << 16;
    sprite.z = goal.z << 16;
}

} // namespace

// Queues `PlaybackStart` on the request stack and runs it at once. That routine yields twice
// before it sets anything up, so `playbackActive` is not yet true when a successful call returns.
void BattleShow::startPlayback(u8 flags, u32 slot, u8 tag, u8 end)
{
    machine->camera.returnMode = 0;
    if (playbackActive) {
        latchError(StopCode::ShowFault, "a playback begins while one plays");
        return;
    }
    // Three bytes travel in one argument: flags 1, tag 2 and end 3 become 0x010203. Flag bit 0
    // thereby lands on `kPackedNoWalk`.
    runRoutine(ShowRoutineKind::PlaybackStart, static_cast<s32>(slot), flags << 16 | tag << 8 | end);
}

// Does nothing when no playback is active. A gear fighter gets its closing sequence; a sprite is
// put straight onto its home position, wherever its walk left it.
void BattleShow::endPlayback()
{
    if (!playbackActive)
        return;
    BattleSlots& slots = machine->slots;
    releasePerformer(playbackSlot);
    actorSlot = playbackSlot;
    SpriteObject* sprite = playbackSlot < kBattleSlotCount ? slotSprite(playbackSlot) : nullptr;
    slots.selectedObject = sprite;
    if (sprite && isInGear(playbackSlot)) {
        playSequence(*machine, static_cast<s32>(playbackSlot), 0, kSequenceEnd);
    } else if (sprite) {
        const ShortVector home = slots.homeOf(playbackSlot);
        sprite->x = home.x << 16;
        sprite->z = home.z << 16;
        // Must stand between setting x and z and reading `ground`, as y is taken from the ground
        // found for the home position.
        slots.updateGround(*sprite);
        sprite->y = sprite->ground << 16;
        startIdle(*sprite);
        removeListener(*sprite);
    }
    playbackActive = false;
    machine->numbers.enabled = false;
    clearPending();
}

// Fills the list in ascending slot order and points each collected sprite back at the performer.
// Mask 0b101 with both sprites present gives slot 0, slot 2, then a null, and returns 2. Slots
// without a sprite are skipped, so the count can be lower than the number of mask bits.
s32 BattleShow::collectTargets(u16 mask, std::array<SpriteObject*, 12>& list, SpriteObject* performer)
{
    s32 count = 0;
    for (u32 slot = 0; slot < kBattleSlotCount; ++slot) {
        SpriteObject* sprite = slotSprite(slot);
        if ((mask & 1u << slot) == 0 || !sprite)
            continue;
        sprite->target = performer;
        list[static_cast<size_t>(count++)] = sprite;
    }
    // The closing null needs one entry beyond the collected sprites.
    list[static_cast<size_t>(count)] = nullptr;
    return count;
}

// Makes sure `targets[0]` is never null afterwards: with nobody collected the performer becomes
// its own target, while `targetCount` stays 0. The later steps read `targets[0]` for the approach
// and the reaction.
void BattleShow::pickTargets(SpriteObject& performer)
{
    BattleSlots& slots = machine->slots;
    slots.targetMask = currentRecord().targetMask;
    slots.targetCount = collectTargets(slots.targetMask, slots.targets, &performer);
    if (slots.targetCount == 0)
        slots.targets[0] = &performer;
    SpriteObject& target = *slots.targets[0];
    performer.target = &target;
    target.target = &performer;
    faceEachOther(performer, target);
}

// Turns `a` in any case, but leaves `b` as it is when it lies down. A performer that targets
// itself keeps its facing, since there is no direction from a point to itself.
void BattleShow::faceEachOther(SpriteObject& a, SpriteObject& b)
{
    if (&a == &b)
        return;
    SpriteEngine& engine = machine->sprites;
    const s32 toB = angleToward(a, b.x >> 16, b.z >> 16);
    engine.setFacing(a, toB);
    engine.setMoveDirection(a, toB);
    if (liesDown(b))
        return;
    const s32 toA = angleToward(b, a.x >> 16, a.z >> 16);
    engine.setFacing(b, toA);
    engine.setMoveDirection(b, toA);
}

void BattleShow::faceDefault(u32 slot)
{
    SpriteObject* sprite = slot < kBattleSlotCount ? slotSprite(slot) : nullptr;
    if (!sprite || liesDown(*sprite))
        return;
    const s32 angle = machine->kernel->places[slot].facing != 0 ? 2048 : 0;
    machine->sprites.setFacing(*sprite, angle);
    machine->sprites.setMoveDirection(*sprite, angle);
}

// The target point must be set before the call, because distance and angle are both worked out
// from it. The starting distance is stored so that `watchDistance` has something to compare its
// first step with.
void BattleShow::startWalk(SpriteObject& performer, s32 animation)
{
    lastDistance = distanceToWalkTarget(performer);
    const ShortVector goal = performer.variables.targetPoint();
    const s32 angle = angleToward(performer, goal.x, goal.z);
    machine->sprites.setMoveDirection(performer, angle);
    machine->sprites.setFacing(performer, angle);
    startAnimation(performer, animation);
    walkMode = WalkMode::AlongRoute;
}

// Starts the walk to the current entry, or hands over to `approachTarget` at the end mark. The
// index isn't advanced on the end mark, so `approachTarget` finds the same mark and doesn't call
// back here; that is what ends the mutual calls.
void BattleShow::nextWaypoint(SpriteObject& performer)
{
    if (waypointIndex >= kRouteLength) {
        latchError(StopCode::ShowFault, "a walk goes past the route's last waypoint");
        return;
    }
    const Waypoint waypoint = waypointOf(*machine->kernel, waypointIndex);
    if (waypoint.endsRoute()) {
        // `approachTarget` first snaps the performer to its target point. Making that the present
        // position keeps it in place when the route has no waypoint left.
        performer.variables.setTargetPoint(
            {static_cast<s16>(performer.x >> 16), 0, static_cast<s16>(performer.z >> 16)});
        approachTarget(performer, performer.target);
        return;
    }
    performer.variables.setTargetPoint({waypoint.x, 0, waypoint.z});
    startWalk(performer, waypoint.run ? 3 : 2);
    // Advanced only once the walk has begun, so the next arrival looks at the entry after this
    // one.
    ++waypointIndex;
}

// Called at each waypoint reached: it goes on along the route while entries remain, and only at
// the end mark heads for the target.
void BattleShow::approachTarget(SpriteObject& performer, SpriteObject* target)
{
    if (waypointIndex >= kRouteLength) {
        latchError(StopCode::ShowFault, "a walk goes past the route's last waypoint");
        return;
    }
    if (!waypointOf(*machine->kernel, waypointIndex).endsRoute()) {
        nextWaypoint(performer);
        return;
    }
    if (!target) {
        latchError(StopCode::ShowFault, "a walk has no target to go to");
        return;
    }
    putAtGoal(performer);
    const ShortVector old = performer.variables.targetPoint();
    const s16 targetX = static_cast<s16>(target->x >> 16), targetZ = static_cast<s16>(target->z >> 16);
    // Stops on the side the performer comes from. With the target at x = 300, a performer at 100
    // goes to 220 and one at 400 goes to 380; equal x counts as the higher side.
    const s16 x = static_cast<s16>(old.x >= targetX ? targetX + kBesideTarget : targetX - kBesideTarget);
    performer.variables.setTargetPoint({x, 0, targetZ});
    // Already at the stopping point, so there is no distance to cover and the arrival is handled
    // directly.
    if (x == old.x && targetZ == old.z) {
        arrive(performer, target);
        return;
    }
    startWalk(performer, 3);
    // Has to follow `startWalk`, which sets `AlongRoute`.
    walkMode = WalkMode::Approaching;
}

// `AtTarget` together with `animationDone` is the condition on which `playback` pushes
// `RecordPerformance`, so both are set here.
void BattleShow::arrive(SpriteObject& performer, SpriteObject* target)
{
    putAtGoal(performer);
    animationDone = true;
    walkMode = WalkMode::AtTarget;
    startIdle(performer);
    if (target)
        faceEachOther(performer, *target);
}

// States 0 and 1 each wait one run, and state 2 leaves the switch for the set-up below. The set-up
// then continues in state 3 for a sprite or state 4 for a gear fighter, in some cases after a
// pushed routine has ended.
ShowStepResult BattleShow::playbackStart(ShowRoutineFrame& frame)
{
    BattleSlots& slots = machine->slots;
    const u32 slot = static_cast<u32>(frame.argA);
    switch (frame.state) {
    case 0:
    case 1: ++frame.state; return ShowStepResult::Yield;
    case 2: break;
    case 3: {
        // No walk is started, and `animationDone` is still true from `restartPlaybackState`, so
        // the first playback step can perform a record at once.
        if (frame.argB & kPackedNoWalk) {
            walkMode = WalkMode::AtTarget;
            return ShowStepResult::Done;
        }
        SpriteObject* performer = slots.selectedObject;
        if (!performer) {
            latchError(StopCode::ShowFault, "a playback's actor has neither sprite nor model");
            return ShowStepResult::Done;
        }
        hook(*performer, stepListener);
        nextWaypoint(*performer);
        return ShowStepResult::Done;
    }
    case 4:
        machine->ensureSecondSoundBank();
        walkMode = WalkMode::GearActs;
        playSequence(*machine, frame.argA, static_cast<u16>((frame.argB >> 8) & 0xFF), kSequenceStart);
        machine->camera.pitch = 192;
        if (frame.argB & kPackedNoWalk)
            walkMode = WalkMode::GearNextRecord;
        else
            playSequence(*machine, frame.argA, currentRecord().targetMask, kSequenceAdvance);
        return ShowStepResult::Done;
    default: return ShowStepResult::Done;
    }

    slots.scriptsEnded = 0;
    // Clears the actor's own bit: slot 3 keeps 0xFFF7 of the mask. The `& 15` holds the shift
    // within the 16 bits.
    machine->kernel->presentation.keepStandingMask &= static_cast<u16>(~(1u << (slot & 15)));
    // Must come before `playbackActive` is set, because it clears that flag along with the walk
    // and step counters.
    restartPlaybackState();
    playbackActive = true;
    slots.actionNumber = 0;
    machine->numbers.enabled = true;
    startPending();
    endArgument = static_cast<u32>(frame.argB) & 0xFF;
    playbackSlot = actorSlot = slot;
    SpriteObject* performer = slot < kBattleSlotCount ? slotSprite(slot) : nullptr;
    slots.selectedObject = performer;
    if (!performer) {
        latchError(StopCode::ShowFault, "a playback's actor has neither sprite nor model");
        return ShowStepResult::Done;
    }
    pickTargets(*performer);
    slots.effectVariant = 0;
    if (isInGear(slot))
        return push(frame, 4, ShowRoutineKind::Settle);
    machine->releaseSecondBank();
    slots.effectMark = 0;
    machine->camera.pitch = 192;
    if (animationAsksForSecondSet(*performer)) {
        if (slots.voiceGate == 0)
            machine->loadAlternateSecondBank();
        slots.voiceGate = 1;
    } else {
        slots.voiceGate = 0;
        // Only a party member has an attack file of his own: an enemy's would be read as a character's.
        if (isPartySlot(slot) && attackFileSlot != static_cast<s32>(slot))
            return push(frame, 3, ShowRoutineKind::LoadAttackFile, frame.argA);
    }
    // `Again` enters state 3 in the same run; the attack file path reaches the same state once its
    // pushed routine is done.
    frame.state = 3;
    return ShowStepResult::Again;
}

// Pushed afresh by `root` while a playback is active, so each pass begins in state 0 and
// `walkMode` carries the progress between passes. Many pushes below resume in state 2, which has
// no case: the pass simply ends when the pushed routine does.
ShowStepResult BattleShow::playback(ShowRoutineFrame& frame)
{
    BattleSlots& slots = machine->slots;
    switch (frame.state) {
    case 0: {
        playbackPerformer = slots.selectedObject;
        playbackTarget = slots.targets[0];
        SpriteObject* performer = playbackPerformer;
        if (!performer) {
            latchError(StopCode::ShowFault, "a playback's step has no performer");
            return ShowStepResult::Done;
        }
        // Cleared on use, so the effect is bound once for each pick.
        if (slots.lastPicked) {
            slots.lastPicked = nullptr;
            if (bindAttackEffect()) {
                hook(*performer, stepListener);
            } else if (!hasStopped()) {
                if (isPartySlot(BattleSlots::slotOf(*performer)))
                    startAnimation(*performer, std::exchange(poseFlag, u8{0}) == 1 ? 19 : 18);
                if (performer->primaryFile)
                    walkMode = WalkMode::AwaitingEffect;
            }
            if (hasStopped())
                return ShowStepResult::Done;
        }
        // State 4 skips the decrement that state 3 makes after `PlaybackRecord`, so `pendingSteps`
        // doesn't drop below 0 here.
        if (pendingSteps == 0) {
            frame.state = 4;
            return ShowStepResult::Again;
        }
        return push(frame, 3, ShowRoutineKind::PlaybackRecord);
    }
    case 3: --pendingSteps; [[fallthrough]];
    case 4: break;
    default: return ShowStepResult::Done;
    }

    // Read from the member, since locals of state 0 are gone when the routine resumes after a
    // push.
    SpriteObject* performer = playbackPerformer;
    if (!performer) {
        latchError(StopCode::ShowFault, "a playback's step has no performer");
        return ShowStepResult::Done;
    }
    frame.argA = static_cast<s32>(arrivalCode);
    if (frame.argA != 0)
        arrivalCode = 0;
    if (takeArrival(frame, *performer))
        return ShowStepResult::Pushed;
    // A push that finds no room makes `takeArrival` return false with an error latched, so this
    // check comes before `walkMode` is acted on.
    if (hasStopped())
        return ShowStepResult::Done;

    // `takeArrival` may just have changed the mode. An arrival beside the target therefore pushes
    // its `RecordPerformance` in this same step.
    switch (walkMode) {
    case WalkMode::Approaching:
    case WalkMode::AlongRoute: return watchDistance(*performer);
    case WalkMode::AtTarget:
        if (animationDone)
            return push(frame, 2, ShowRoutineKind::RecordPerformance);
        return ShowStepResult::Done;
    case WalkMode::AwaitingEffect:
        if (machine->numbers.ownPending() == 0) {
            walkMode = WalkMode::AtTarget;
            animationDone = true;
            return push(frame, 2, ShowRoutineKind::AwaitImages);
        }
        return ShowStepResult::Done;
    case WalkMode::GearActs:
        if (transformMode != 0 && machine->numbers.ownPending() == 0 && slots.scriptsEnded == 1) {
            // Mode 1 adds a step, so the next pass finds `pendingSteps` above 0 and pushes
            // `PlaybackRecord`.
            if (transformMode == 1)
                ++pendingSteps;
            return push(frame, 2, ShowRoutineKind::RefreshPartyGears);
        }
        return ShowStepResult::Done;
    case WalkMode::GearNextRecord: return push(frame, 2, ShowRoutineKind::PlaybackRecord);
    case WalkMode::Home:
        if (machine->numbers.ownPending() == 0)
            return push(frame, 2, ShowRoutineKind::TurnShow);
        return ShowStepResult::Done;
    default: return ShowStepResult::Done;
    }
}

/// What the ended animation or walk leaves the performer doing; true when a party target answers with its
/// reaction animation and `WaitReaction` is pushed. The arrival code is taken before, so that the reaction is not
/// looked at again for the same record.
bool BattleShow::takeArrival(ShowRoutineFrame& frame, SpriteObject& performer)
{
    BattleSlots& slots = machine->slots;
    switch (frame.argA) {
    case WalkMode::Approaching: arrive(performer, performer.target); break;
    case WalkMode::AtTarget: {
        SpriteObject* target = slots.targets[0];
        const u32 slot = target ? BattleSlots::slotOf(*target) : kBattleSlotCount;
        // With `actionNumber` 0 this wraps to 0xFFFFFFFF, which the queue size test below rejects:
        // no record has been performed yet.
        const u32 previousNumber = static_cast<u32>(slots.actionNumber - 1);
        if (!target || !isPartySlot(slot) || isInGear(slot) || previousNumber >= kActionQueueSize)
            break;
        const PerformanceRecord& previous = machine->kernel->queue[previousNumber];
        if (static_cast<u8>(previous.outcomes[slot]) != 7)
            break;
        slots.actorObject = target;
        startAnimation(*target, 27);
        // `waitReaction` finds its sprite through this member, so it is set before the push.
        reactionSlot = slot;
        return pushShowRoutine(frame, 1, ShowRoutineKind::WaitReaction);
    }
    case WalkMode::WalkingHome:
        // A withdrawn fighter isn't put into its idle animation, but still turns to its default
        // facing and counts as home.
        if (!isWithdrawn(BattleSlots::slotOf(performer)))
            startIdle(performer);
        faceDefault(actorSlot);
        walkMode = WalkMode::Home;
        break;
    case WalkMode::AlongRoute: approachTarget(performer, performer.target); break;
    default: break;
    }
    return false;
}

// Arrival shows as the distance growing again: after 12, 5, 3 a reading of 8 means the goal was
// passed, and the snap to the goal takes back the overshoot. An equal distance counts as still
// walking, so a check right after the start of a walk doesn't end it.
ShowStepResult BattleShow::watchDistance(SpriteObject& performer)
{
    const s32 distance = distanceToWalkTarget(performer);
    if (distance <= lastDistance) {
        lastDistance = distance;
        return ShowStepResult::Done;
    }
    if (walkMode == WalkMode::Approaching)
        arrive(performer, playbackTarget);
    else
        approachTarget(performer, playbackTarget);
    return ShowStepResult::Done;
}

// Waits as long as the sprite still plays animation 27, which `takeArrival` started. The slot is
// looked up anew on each run, so a sprite that has gone latches an error instead of being read.
ShowStepResult BattleShow::waitReaction(ShowRoutineFrame&)
{
    SpriteObject* sprite = reactionSlot < kBattleSlotCount ? slotSprite(reactionSlot) : nullptr;
    if (!sprite) {
        latchError(StopCode::MissingSlotObject);
        return ShowStepResult::Done;
    }
    return sprite->animation == 27 ? ShowStepResult::Yield : ShowStepResult::Done;
}

} // namespace corvath
