/*
 * Carries one actor through its tick, and turns what is shown afterwards. `moveActorFrame` reads
 * the floor, gathers pushes and walks the actor, in that order, because each stage uses what the
 * one before left in the actor; a stage that fails stops the rest. Walking calls back into
 * `setActorStep` and `playActorAnimation`. An actor is drawn with `modelFacing`, which
 * `updateActorFacings` lets catch up with its `facing`.
 */
#include "field/actors/ActorMovement.h"

#include "field/actors/ActorPushes.h"
#include "field/actors/ActorSprites.h"
#include "field/actors/ActorWalk.h"
#include "field/camera/CameraGeometry.h"
#include "field/gears/FieldGears.h"
#include "field/map/Walkmesh.h"
#include "field/sprites/FieldSpriteInterface.h"
#include "field/state/FieldState.h"
#include "graphics/sprite/SpriteEngine.h"

#include <algorithm>

namespace corvath {

namespace {

/// Divided by an actor's speed, these give the length of its step and its sprite's move speed.
constexpr s32 kStepDividend = 0x40000;
constexpr s32 kGearStepDividend = 0x80000;
constexpr s32 kMoveSpeedDividend = 0x4000000;
constexpr s32 kStepFractionMask = 0xFFF;

constexpr s32 kLadderTurnSpeed = 512;
constexpr s32 kCompassTurnSpeed = 64;

// Speed is a divisor, so a greater `speed` makes a shorter step. At speed 256 `kStepDividend`
// gives 1024, and 1024 >> 3 is a length of 128; the mask keeps lengths to multiples of 32. z is
// negated because angles grow towards negative z.
void setScaledStep(SpriteObject& sprite, const FieldActor& actor, s32 direction, s32 dividend)
{
    const s32 length = divide(dividend, actor.speed) >> 3 & ~31;
    sprite.stepX = (rcos(direction) * length >> kFixedShift) * actor.scale.x;
    sprite.stepZ = (-rsin(direction) * length >> kFixedShift) * actor.scale.z;
}

void startSpriteAnimation(FieldState& state, u32 index, s32 animation)
{
    if (SpriteObject* sprite = actorSpriteObject(state, index))
        state.links.spriteSystem->engine().startAnimation(*sprite, animation);
}

void animateHeldActor(FieldState& state, u32 index)
{
    FieldActor& actor = state.actors[index];
    if (actor.currentAnimation == actor.scriptAnimation)
        return;
    if (actor.flags.has(ActorFlag::NoAnimations) && !actor.flags.has(ActorFlag::Jumping)) {
        // Both numbers are set alike so that the run animation starts once and not on each tick.
        // The sprite is started directly, because `playActorAnimation` passes over the sprites of
        // actors with `NoAnimations`.
        actor.currentAnimation = actor.scriptAnimation = kRunAnimation;
        startSpriteAnimation(state, index, kRunAnimation);
    } else if (actor.flags.has(ActorFlag::OffFloor)) {
        actor.currentAnimation = actor.scriptAnimation;
        playActorAnimation(state, index, actor.currentAnimation);
    }
}

void turnShownFacing(const FieldState& state, FieldActor& actor)
{
    s32 target = actor.facing;
    s32 rate = actor.flags.has(ActorFlag::Gear) ? state.movement.modelTurnSpeed : actor.turnSpeed;
    // On a ladder the floor's octant sets the shown facing, whatever way the actor moves: octant 3
    // gives an eighth of a turn. The mask brings the negative results of octants 0 and 1 back into
    // range.
    if (!actor.flags.hasAny(kInTheAirFlags) && actor.floorWord.has(FloorFlag::Ladder)) {
        target = (static_cast<s32>(floorOctant(actor.floorWord)) * kEighthTurn - kQuarterTurn) & kAngleMask;
        rate = kLadderTurnSpeed;
    }
    actor.modelFacing =
        static_cast<u16>(state.input.inputBlocked ? target : turnToward(actor.modelFacing, target, rate));
}

bool isTurned(const ActorSlot& slot, const FieldActor& actor)
{
    return !slot.isHidden() && slot.status.hasAny({SlotFlag::Scripted, SlotFlag::Sprite}) && !actor.isDormant() &&
           !actor.flags.has(ActorFlag::Removed);
}

} // namespace

Outcome moveActorFrame(FieldState& state, u32 index)
{
    FieldActor* actor = state.findActor(index);
    if (!actor || !state.actorSlots[index].isPresent())
        return {};

    if (actor->flags.hasAny({ActorFlag::Paused, ActorFlag::Jumping}))
        animateHeldActor(state, index);
    else if (!actor->isDormant() && readFloorWord(state, *actor) && applyPushes(state, index))
        walkActor(state, index);

    if (state.hasFault())
        return failure("field map ", state.map.mapNumber12, ", moving actor ", index, ": ", takeFieldFault(state));
    return {};
}

// A gear with root motion must be caught before the plain gear test, which it would also pass.
// When `gearRootStep` gives nothing, the old step stays.
void setActorStep(FieldState& state, u32 index, u16 direction)
{
    SpriteObject* sprite = actorSpriteObject(state, index);
    if (!sprite)
        return;
    const FieldActor& actor = state.actors[index];
    if (direction & kStandStill) {
        sprite->stepX = sprite->stepZ = 0;
    } else if (!state.actorSlots[index].isSprite()) {
        setScaledStep(*sprite, actor, direction, kStepDividend);
    } else if (actor.flags.hasAll({ActorFlag::Gear, ActorFlag::RootMotion})) {
        if (const std::optional<LongVector> step = gearRootStep(state, index)) {
            sprite->stepX = step->x;
            sprite->stepZ = step->z;
        }
    } else if (actor.flags.has(ActorFlag::Gear)) {
        setScaledStep(*sprite, actor, direction, kGearStepDividend);
    } else if (actor.flags.has(ActorFlag::StepsByField)) {
        setScaledStep(*sprite, actor, direction, kStepDividend);
        sprite->moveSpeed = divide(kMoveSpeedDividend, actor.speed);
    } else {
        state.links.spriteSystem->engine().setMoveDirection(*sprite, direction);
    }
    // Clears the low 12 bits, so a 16.16 step is a multiple of a sixteenth of a unit: 0x12345
    // becomes 0x12000. Negative steps round away from zero, -1 to -0x1000.
    sprite->stepX &= ~kStepFractionMask;
    sprite->stepZ &= ~kStepFractionMask;
}

void playActorAnimation(FieldState& state, u32 index, s32 animation)
{
    FieldActor* actor = state.findActor(index);
    if (!actor || !state.actorSlots[index].isSprite())
        return;

    const PlayerAction& action = state.control.action;
    const s32 played = animation == kNoAnimation ? 0 : animation;
    // The actor leaves its action as soon as any other animation is asked for. With `actionMode` 0
    // the action's own number is not enough; the request must also be for the jump animation.
    if ((animation != kJumpAnimation && action.actionMode == 0) || played != action.actionAnimation)
        actor->flags.clear(ActorFlag::Action);

    if (actor->flags.has(ActorFlag::Gear)) {
        playGearActorAnimation(state, index, animation);
        if (state.hasFault())
            return;
    }
    // A gear actor's sprite object follows the requested number too.
    if (!actor->flags.has(ActorFlag::NoAnimations))
        startSpriteAnimation(state, index, played);
}

bool canSettle(const FieldState& state, const FieldActor& actor)
{
    if (actor.floorWord.hasAny(kSlidingFloor) || actor.velocity != LongVector{} || !state.touch.checksRan ||
        actor.standingOnActor != kNoActor || actor.flags.hasAny(kInTheAirFlags | ActorFlag::Moved))
        return false;
    // The flag is looked up for layers 0 to 2 only. A negative layer becomes a large unsigned
    // number and settles like the others from 3 up.
    const auto layer = static_cast<u32>(actor.walkmeshLayer);
    return layer >= 3 || !actor.flags.has(ignoresLayerFlag(layer));
}

void updateActorFacings(FieldState& state)
{
    for (u32 index = 0; index < std::min(state.actors.size(), state.actorSlots.size()); ++index) {
        FieldActor& actor = state.actors[index];
        if (!isTurned(state.actorSlots[index], actor))
            continue;
        // A locked facing stops the turning only; the sprite is still told its direction, as the
        // view may have turned.
        if (!actor.flags.has(ActorFlag::FacingLocked))
            turnShownFacing(state, actor);

        SpriteObject* sprite = actorSpriteObject(state, index);
        if (!sprite || state.movement.spriteFacingsFrozen)
            continue;
        SpriteEngine& engine = state.links.spriteSystem->engine();
        if (actor.flags.has(ActorFlag::NoAnimations))
            engine.setMoveDirection(*sprite, actor.modelFacing);
        else
            engine.setFacing(*sprite, state.input.viewTurn + state.camera.viewYaw + actor.modelFacing);
    }
}

// Blocked input hides the compass and also snaps its angle to the target, so it need not swing
// round when shown again. Without a camera actor the last angle stays.
void updateCompass(FieldState& state)
{
    FieldVramRequests& screen = state.vramRequests;
    const bool blocked = state.input.inputBlocked != 0;
    screen.compassShown = (state.control.compassHidden & 1) == 0 && !blocked;
    const FieldActor* actor = state.findActor(state.camera.cameraActor);
    if (!actor)
        return;
    const s32 target = (actor->facing + state.camera.viewYaw + state.input.viewTurn + kQuarterTurn) & kAngleMask;
    screen.compassAngle =
        static_cast<u16>(blocked ? target : turnToward(screen.compassAngle, target, kCompassTurnSpeed));
}

bool insideActorBox(const FieldActor& actor, s32 x, s32 z, s32 margin)
{
    return absolute(x - actor.x()) <= actor.collisionSizes.halfWidth + margin &&
           absolute(z - actor.z()) <= actor.collisionSizes.halfDepth + margin;
}

s32 actorDistance(const FieldActor& a, const FieldActor& b)
{
    return vectorLength2d(b.x() - a.x(), b.z() - a.z());
}

// The half turn bit of `angle - target` tells on which side the angle lies, and a change of side
// after the step means that the target was reached or passed. With 4096 to a turn, 4000 going to
// 100 by 64 gives 4064, 32 and 96; then 160 lies on the other side, so the result is 100. An angle
// on the target steps off it and is put back. Steps must stay below a half turn.
s32 turnToward(s32 current, s32 target, s32 step)
{
    const auto isBehind = [target](s32 angle) { return ((angle - target) & kHalfTurn) != 0; };
    const s32 next = isBehind(current) ? current + step : current - step;
    return (isBehind(next) == isBehind(current) ? next : target) & kAngleMask;
}

} // namespace corvath
