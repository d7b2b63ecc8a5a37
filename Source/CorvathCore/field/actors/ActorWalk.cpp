/*
 * Turns an actor's requested direction and gathered pushes into this tick's velocity, and picks
 * its animation. `walkActor` chooses the gait, lets `takeStep` add step and push and fit the sum
 * to the walkmesh, then animates, and at last stores the velocity and empties the push. Faults are
 * tested in the state between stages, because a false from the floor tests may mean only that the
 * way is barred.
 */
#include "field/actors/ActorWalk.h"

#include "field/actors/ActorMovement.h"
#include "field/actors/ActorSprites.h"
#include "field/actors/FloorWalking.h"
#include "field/control/FieldPad.h"
#include "field/state/FieldState.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

constexpr u8 kBumpsKept = 8;
constexpr s32 kFirstSlideSpeed = 1 << 16;

/// Times the sprite's gravity scale, the speed over the ground during a jump.
constexpr s32 kWalkingJumpSpeed = 48;
constexpr s32 kRunningJumpSpeed = 96;

/// A floor that bars one of the leader's followers bars him too.
constexpr ActorFlags kSharedKindFlags{ActorFlag::RidingGear, ActorFlag::PartyCharacter};

bool hasDirection(const FieldActor& actor)
{
    return !(actor.requestedDirection & kStandStill);
}

/// Walking or running, as its animation's number. An actor in the air keeps the one that it took off with.
s16 chooseGait(FieldState& state, u32 index, SpriteObject& sprite)
{
    const FieldActor& actor = state.actors[index];
    const bool steered = state.control.controlledSteered;
    // The run button reverses the default: held, it makes a walker run and a runner walk. An actor
    // that the pad does not steer never runs by this.
    const bool runs = steered && actor.flags.has(ActorFlag::PadControlled) &&
                      state.input.padHeld.has(kRunButton) != runsByDefault(state, actor);
    if (actor.flags.hasAny(kInTheAirFlags)) {
        if (actor.currentAnimation == kWalkAnimation || actor.currentAnimation == kRunAnimation)
            return actor.currentAnimation;
    } else if (steered && !runs && analogSteered(state, actor)) {
        state.control.analogPace = stickPace(state);
        scaleAnimationRate(state, index, sprite, state.control.analogPace);
    }
    return runs ? kRunAnimation : kWalkAnimation;
}

bool staysInBounds(const FieldActor& actor, const LongVector& move)
{
    if (!actor.moveBoundsOn)
        return true;
    const LongVector end = (actor.position + move) >> 16;
    // The end of the move must lie on the non-negative side of each edge, so the bounds have to be
    // convex and listed in one winding. The last corner joins to the first.
    for (size_t edge = 0; edge < actor.moveBounds.size(); ++edge) {
        const GroundPoint from = actor.moveBounds[edge];
        const GroundPoint to = actor.moveBounds[(edge + 1) % actor.moveBounds.size()];
        if (normalClip(from.x, from.z, to.x, to.z, end.x, end.z) < 0)
            return false;
    }
    return true;
}

/// False also without a fault, for an actor who is off its layer.
bool standsOnTriangle(FieldState& state, const FieldActor& actor)
{
    const Walkmesh* walkmesh = state.map.walkmesh;
    const auto layer = static_cast<size_t>(actor.walkmeshLayer);
    if (!walkmesh || layer >= walkmesh->layers.size() || layer >= actor.layerTriangles.size())
        return state.raiseFault(FieldFault::NoFloor, actor.walkmeshLayer);
    const s16 triangle = actor.layerTriangles[layer];
    if (triangle == kNoTriangle)
        return false;
    return walkmesh->layers[layer].holds(triangle) || state.raiseFault(FieldFault::NoFloor, triangle);
}

ActorFlags followersKinds(FieldState& state)
{
    ActorFlags kinds;
    for (const u8 member : std::span(state.party.partySlots).subspan(1))
        if (const FieldActor* follower = member == kNoActor ? nullptr : state.requireActor(member))
            kinds.set(follower->flags & kSharedKindFlags);
    return kinds;
}

/// Shortens `move` to what the walkmesh allows; false when it allows nothing.
bool fitMoveToFloor(FieldState& state, u32 index, LongVector& move)
{
    FieldActor& actor = state.actors[index];
    if (!staysInBounds(actor, move) || !standsOnTriangle(state, actor))
        return false;
    // The leader takes on his followers' kinds for this one test. Flags he has already are left
    // out, so that the clear below removes only borrowed ones: if he and a follower are both
    // `PartyCharacter`, he keeps it.
    const ActorFlags borrowed = index == state.party.leader ? followersKinds(state).without(actor.flags) : ActorFlags{};
    if (state.hasFault())
        return false;

    const bool moves = move.x != 0 || move.z != 0;
    // A zero move has no angle, so the facing stands in. `ratan2` is negated because angles grow
    // towards negative z.
    const s32 angle = (moves ? -ratan2(move.z, move.x, *state.links.atanTable) : actor.facing) & kAngleMask;
    const bool offFloor =
        actor.flags.hasAny(kInTheAirFlags | ActorFlag::HeightByScript) || actor.standingOnActor != kNoActor;
    FloorEdge edge;
    actor.flags.set(borrowed);
    const bool possible = (offFloor ? walkActorLevel : walkActorOnFloor)(state, actor, move, angle, edge);
    actor.flags.clear(borrowed);
    return possible;
}

LongVector takeStep(FieldState& state, u32 index, SpriteObject& sprite)
{
    FieldActor& actor = state.actors[index];
    LongVector move = actor.push;
    if (hasDirection(actor)) {
        setActorStep(state, index, actor.requestedDirection);
        move += {sprite.stepX, 0, sprite.stepZ};
        actor.facing = actor.requestedDirection;
    }
    if (fitMoveToFloor(state, index, move))
        return move;

    // An actor with a direction has turned to it even when barred. Its slide speed goes back to
    // one unit, which `slideDownhill` rounds to no move on the next slide.
    actor.fallSpeed = kFirstSlideSpeed;
    sprite.stepX = sprite.stepZ = 0;
    actor.facing |= kStandStill;
    return {};
}

s16 actionAnimation(const FieldState& state, SpriteObject& sprite, s16 gait)
{
    // In mode 0 the sprite has a move speed only while it is off its `ground` height: 48 times the
    // gravity scale when walking, 96 times when running.
    if (state.control.action.actionMode == 0) {
        const s32 speed = gait == kRunAnimation ? kRunningJumpSpeed : kWalkingJumpSpeed;
        sprite.moveSpeed = sprite.wholePosition().y == sprite.ground ? 0 : speed * sprite.gravityScale;
    }
    return state.control.action.actionAnimation;
}

s16 groundAnimation(FieldState& state, FieldActor& actor, const SpriteObject& sprite, s16 gait)
{
    const bool onLadder = readFloorWord(state, actor) && actor.floorWord.has(FloorFlag::Ladder);
    // Animations count from 0, so a table of exactly `kFloorAnimation` entries does not hold that
    // one.
    if (!onLadder || (state.options.fixes.ladderOnlyWithItsAnimation &&
                      sprite.view().animationTable().count() <= static_cast<u32>(kFloorAnimation)))
        return hasDirection(actor) ? gait : actor.idleAnimation;
    // The rest flag waits until the floor animation is already playing, so an actor that steps on
    // to a ladder starts it first.
    if (!hasDirection(actor) && actor.currentAnimation == kFloorAnimation)
        actor.flags.set(ActorFlag::FloorAnimationRest);
    return kFloorAnimation;
}

void animate(FieldState& state, u32 index, SpriteObject& sprite, s16 gait)
{
    FieldActor& actor = state.actors[index];
    actor.flags.clear(ActorFlag::FloorAnimationRest);
    // Worked out even when the script's choice wins, because these calls also set the sprite's
    // move speed, the floor word and the rest flag.
    const s16 natural = actor.flags.has(ActorFlag::Action) ? actionAnimation(state, sprite, gait)
                                                           : groundAnimation(state, actor, sprite, gait);
    const s16 animation = actor.scriptAnimation == kNoAnimation ? natural : actor.scriptAnimation;
    if (animation == actor.currentAnimation || actor.flags.has(ActorFlag::AnimationLock))
        return;
    actor.currentAnimation = animation;
    playActorAnimation(state, index, animation);
}

} // namespace

bool readFloorWord(FieldState& state, FieldActor& actor)
{
    const auto floor = state.map.walkmesh ? actor.floorAttribute(*state.map.walkmesh) : std::nullopt;
    if (!floor)
        return state.raiseFault(FieldFault::NoFloor, actor.walkmeshLayer);
    actor.floorWord = *floor;
    return true;
}

bool walkActor(FieldState& state, u32 index)
{
    SpriteObject* sprite = actorSpriteObject(state, index);
    if (!sprite)
        return state.raiseFault(FieldFault::NoSpriteSystem, index);
    FieldActor& actor = state.actors[index];
    if (actor.flags.has(ActorFlag::FollowsTrail))
        return true;

    const s16 gait = chooseGait(state, index, *sprite);
    if (actor.bumpCount > kBumpsKept)
        --actor.bumpCount;

    // A resting actor skips the walkmesh search. `canSettle` looks at the velocity left by the
    // last tick, so an actor that was moving needs a tick without movement before it can rest.
    const bool rests = !hasDirection(actor) && actor.push == LongVector{} && canSettle(state, actor) &&
                       !actor.flags.has(ActorFlag::HeightByScript);
    const LongVector move = rests ? LongVector{} : takeStep(state, index, *sprite);
    if (state.hasFault())
        return false;
    animate(state, index, *sprite, gait);
    // Halves the pushes as well as the step: 0x3000 becomes 0x1800. The push is then emptied,
    // since `applyPushes` only ever adds to it.
    actor.velocity = actor.floorWord.has(FloorFlag::HalfSpeed) ? move >> 1 : move;
    actor.push = {};
    return !state.hasFault();
}

} // namespace corvath
