/*
 * Makes party members retrace the leader's steps. Recording stores the leader's state in a ring
 * that fills downward, so a higher index, going round, is an older entry, and trailWrite is the
 * slot to be filled next. Followers read the same way, a set number of entries behind, and copy
 * what they find into the actor, its slot and its sprite. Resetting fills the whole ring with the
 * leader's present state, which gathering the party does last.
 */
#include "field/party/Followers.h"

#include "field/actors/ActorMovement.h"
#include "field/actors/ActorSprites.h"
#include "field/actors/FloorSettling.h"
#include "field/control/FieldPad.h"
#include "field/state/FieldState.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>

namespace corvath {

namespace {

/// How many entries each party slot walks behind the leader.
constexpr std::array<u32, kPartySize> kLags{20, 10, 20};

// Stepping down from 0 wraps to 4294967295, which lands on the last entry as long as kLength is a
// power of two.
constexpr u32 ringIndex(u32 index)
{
    return index % LeaderTrail::kLength;
}

void switchAnimation(FieldState& state, u32 index, s16 animation)
{
    FieldActor& actor = state.actors[index];
    // Leaving early keeps a running animation from starting over on each update.
    if (actor.currentAnimation == animation)
        return;
    // A negative number plays animation 0.
    actor.currentAnimation = std::max<s16>(animation, 0);
    playActorAnimation(state, index, actor.currentAnimation);
}

void takeEntry(FieldState& state, u32 index, SpriteObject& sprite, u32& read)
{
    FieldActor& actor = state.actors[index];
    const TrailEntry& entry = state.trail.entries[ringIndex(read)];
    actor.flags.set(ActorFlag::Action, entry.flags.has(ActorFlag::Action));
    switchAnimation(state, index, entry.animation);
    scaleAnimationRate(state, index, sprite, entry.analogPace);

    actor.layerTriangles = entry.layerTriangles;
    actor.walkmeshLayer = entry.layer;
    actor.floorNormal = entry.floorNormal;
    // Entries hold whole units and actors 16.16 fixed point, so the follower's position has no
    // fraction.
    actor.position = toLongVector(entry.position) << 16;
    actor.setDirection(entry.facing);
    state.actorSlots[index].position() = toLongVector(entry.position);
    sprite.setVelocity(entry.steps);
    sprite.setPosition(actor.position);
    sprite.ground = entry.floorY;
    // Down is towards newer entries, the way trailWrite moves.
    read = ringIndex(read - 1);
}

/// A follower on firm ground keeps its distance, and stands when the leader does.
bool waitsForLeader(FieldState& state, u32 index, const SpriteObject& sprite, u32 read, u32 lag)
{
    FieldActor& actor = state.actors[index];
    actor.flags.clear(ActorFlag::FloorAnimationRest);
    // On a sliding floor the follower goes on through the trail even if the leader stands.
    if (actor.floorWord.hasAny(kSlidingFloor))
        return false;
    // The follower moves when it is exactly `lag` entries behind. After a reset both indices are
    // 0; with a lag of 10, trailWrite has to step down ten times before trailWrite + 10 comes
    // round to 0. From then on both move by one and the gap holds.
    if (state.trail.trailWritten)
        return ringIndex(state.trail.trailWrite + lag) != read;
    // A follower in the air keeps taking entries, so that it comes down before it stands.
    if (sprite.ground != actor.y())
        return false;
    if (actor.currentAnimation == kFloorAnimation)
        actor.flags.set(ActorFlag::FloorAnimationRest);
    else
        switchAnimation(state, index, actor.idleAnimation);
    return true;
}

void follow(FieldState& state, u32 index, SpriteObject& sprite, u32 partySlot)
{
    LeaderTrail& trail = state.trail;
    FieldActor& actor = state.actors[index];
    // The first member follows only while someone else leads, and has no place of his own on the trail.
    u32& read = partySlot == 0 ? trail.trailWrite : trail.trailRead[partySlot - 1];
    // Looked up before `read` can change below, so the step's direction and the Action test use
    // the entry the follower was already at.
    const TrailEntry& entry = trail.entries[ringIndex(read)];
    setActorStep(state, index, entry.facing);

    if (state.party.followTight) {
        // trailWrite + 1 is the newest entry. For the first member `read` is trailWrite itself,
        // and takeEntry's step down puts it back where it was.
        read = ringIndex(trail.trailWrite + 1);
    } else if (!entry.flags.has(ActorFlag::Action) && waitsForLeader(state, index, sprite, read, kLags[partySlot])) {
        return;
    } else if (read == trail.trailWrite) {
        actor.flags.clear(ActorFlag::Action);
        return switchAnimation(state, index, actor.idleAnimation);
    }
    takeEntry(state, index, sprite, read);
}

bool locateForGathering(FieldState& state, u32 index, bool withLayerStep)
{
    const FieldActor* actor = state.findActor(index);
    return actor && locateActorOnWalkmesh(state, index, withLayerStep ? std::optional<s32>(actor->y()) : std::nullopt);
}

} // namespace

// Does nothing, and still reports success, for an actor who does not lead or while the party is
// paused; false means that the leader has no sprite.
bool recordLeaderTrail(FieldState& state, u32 index)
{
    if (index != state.party.leader || state.party.partyActorsPaused)
        return true;
    const SpriteObject* sprite = actorSpriteObject(state, index);
    if (!sprite)
        return false;

    const FieldActor& leader = state.actors[index];
    LeaderTrail& trail = state.trail;
    trail.entries[ringIndex(trail.trailWrite)] = {.flags = leader.flags,
                                                  .position = toShortVector(leader.wholePosition()),
                                                  .floorY = sprite->ground,
                                                  .animation = leader.currentAnimation,
                                                  .facing = static_cast<u16>(leader.facing & kAngleMask),
                                                  .layerTriangles = leader.layerTriangles,
                                                  .steps = sprite->velocity(),
                                                  .floorNormal = leader.floorNormal,
                                                  .floorWord = leader.floorWord,
                                                  .layer = static_cast<u8>(leader.walkmeshLayer),
                                                  .analogPace = state.control.analogPace};
    trail.trailWritten = true;
    // Moves on after writing, so the newest entry is always at trailWrite + 1.
    trail.trailWrite = ringIndex(trail.trailWrite - 1);
    return true;
}

bool resetLeaderTrail(FieldState& state)
{
    state.trail.trailWrite = 0;
    state.trail.trailRead = {};
    // Going once round the ring overwrites every old entry and brings trailWrite back to 0, level
    // with the followers' places.
    for (u32 entry = 0; entry < LeaderTrail::kLength; ++entry)
        if (!recordLeaderTrail(state, state.party.leader))
            return false;
    return true;
}

bool updateFollowers(FieldState& state)
{
    if (!state.links.spriteSystem)
        return false;
    for (u32 index = 0; index < state.actors.size(); ++index) {
        const FieldActor& actor = state.actors[index];
        if (!actor.flags.has(ActorFlag::FollowsTrail) || index == state.party.leader ||
            state.actorSlots[index].isHidden())
            continue;
        // Standing leaves the follower's place on the trail untouched.
        if (state.party.followersStand) {
            switchAnimation(state, index, actor.idleAnimation);
        } else if (const s32 partySlot = state.party.partySlotOf(actor.character); partySlot >= 0) {
            SpriteObject* sprite = actorSpriteObject(state, index);
            if (!sprite)
                return false;
            follow(state, index, *sprite, static_cast<u32>(partySlot));
        }
    }
    return true;
}

// Returns nothing on success, or else the index of the actor that could not be placed. The leader
// goes first, as the others are put at his position; the first party slot and actors outside the
// party are passed over.
std::optional<u32> gatherPartyAtLeader(FieldState& state, bool withLayerStep)
{
    const u32 leader = state.party.leader;
    if (!locateForGathering(state, leader, withLayerStep))
        return leader;
    for (u32 index = 0; index < state.actors.size(); ++index) {
        if (!state.actorSlots[index].isPresent() || state.party.partySlotOf(state.actors[index].character) < 1)
            continue;
        if (!locateForGathering(state, index, withLayerStep))
            return index;
        actorSpriteObject(state, index)->setPosition(actorSpriteObject(state, leader)->position());
        state.actorSlots[index].position() = state.actorSlots[leader].position();
    }
    // Without the reset, the followers would walk off along the trail from before the gathering.
    return resetLeaderTrail(state) ? std::nullopt : std::optional(leader);
}

} // namespace corvath
