/*
 * Tests the leader's next place against every other actor that is not paused, and then settles his
 * move on the walkmesh. A Meeting object gathers the results over the whole loop: the height that
 * carries him, whether he rides, and the marks on those he met. An actor either carries him,
 * passes above or below him, or is bumped, which stops him and in time pushes the other. Who is
 * ridden is settled after the loop, and the carrying height then stands in for the walkmesh's
 * floor. A fault ends the pass at once and is turned into a failure.
 */
#include "field/actors/LeaderContacts.h"

#include "field/actors/ActorMovement.h"
#include "field/actors/ActorSprites.h"
#include "field/actors/FloorSettling.h"
#include "field/actors/ModelTop.h"
#include "field/map/LayerResults.h"
#include "field/state/FieldState.h"
#include "graphics/sprite/SpriteObject.h"

#include <algorithm>

namespace corvath {

namespace {

/// The leader steps onto what reaches less than this above his feet.
constexpr s32 kStepHeight = 16;

/// An actor gives way once it has been bumped for a while.
constexpr u8 kBumpsToGiveWay = 31;
constexpr u8 kMostBumps = 48;

/// The value that a sprite's script leaves for its owner when its jump is over.
constexpr s16 kLandedSignal = 1;

/// The heights that an actor fills. The head has the smaller y.
struct Extent {
    s32 head, feet;
};

Extent extentOf(const FieldActor& actor)
{
    return {actor.y() - actor.collisionSizes.height, actor.y()};
}

void stop(FieldActor& actor)
{
    actor.velocity = actor.push = {};
}

class Meeting {
public:
    // next_ and extent_ are fixed here, so a bump that stops the leader does not change how later
    // actors are tested. stoodOn_ keeps the actor from before this pass, because stepOnto
    // overwrites standingOnActor.
    Meeting(FieldState& state, FieldActor& leader)
        : state_(state), leader_(leader), next_((leader.position + leader.velocity) >> 16), extent_(extentOf(leader)),
          stoodOn_(leader.standingOnActor)
    {
    }

    void meet(u32 index);
    void settleRiding();
    // highest_ alone would not do, since compareHeights also lowers it for actors that are merely
    // below him.
    std::optional<s32> floor() const { return carried_ ? std::optional(highest_) : std::nullopt; }

private:
    bool canRide() const { return !leader_.flags.hasAny({ActorFlag::Action, ActorFlag::HeightByScript}); }
    bool meetModel(u32 index);
    bool meetBody(u32 index);
    bool overlaps(const FieldActor& other) const;
    void touch(u32 index, Extent extent);
    void compareHeights(u32 index, Extent extent);
    void stepOnto(u32 index, s32 height);
    void bump(FieldActor& other);

    FieldState& state_;
    FieldActor& leader_;
    const LongVector next_; ///< In whole units.
    const Extent extent_;
    const u8 stoodOn_;
    s32 highest_ = kNoFloor;
    bool carried_ = false;
    bool riding_ = false;
};

void Meeting::meet(u32 index)
{
    FieldActor& other = state_.actors[index];
    // InContact and Underfoot are kept for now, because compareHeights still reads Underfoot from
    // an earlier tick. They go once nothing is met.
    other.flags.clear({ActorFlag::LeaderOverModel, ActorFlag::Touched, ActorFlag::StoodOn});
    const bool met = other.flags.has(ActorFlag::SolidModel) ? meetModel(index) : meetBody(index);
    if (!met && !state_.hasFault())
        other.flags.clear({ActorFlag::InContact, ActorFlag::Underfoot});
}

bool Meeting::meetModel(u32 index)
{
    const ModelTop top = modelTopUnder(state_, index, next_.x, next_.z);
    if (!top.found || state_.hasFault())
        return false;
    FieldActor& other = state_.actors[index];
    other.flags.set(ActorFlag::LeaderOverModel);
    if (index == stoodOn_) {
        leader_.floorNormal = top.normal;
        other.flags.set(ActorFlag::Touched);
    }
    // The surface at his place counts as the head, and the collision height reaches down from it.
    touch(index, {top.height, top.height + other.collisionSizes.height});
    return true;
}

bool Meeting::meetBody(u32 index)
{
    const FieldActor& other = state_.actors[index];
    if (!overlaps(other))
        return false;
    const bool passes = leader_.floorWord.has(FloorFlag::Steep) ||
                        (leader_.flags | other.flags).has(ActorFlag::NoContacts) || state_.party.partyActorsPaused;
    if (!passes)
        touch(index, extentOf(other));
    // An overlap counts as a meeting even when contact is waived, so InContact and Underfoot stay
    // as they were.
    return true;
}

bool Meeting::overlaps(const FieldActor& other) const
{
    if (other.flags.has(ActorFlag::Box))
        return insideActorBox(other, next_.x, next_.z, 0);
    const LongVector apart = (other.position + other.velocity - (next_ << 16)) >> 16;
    const s32 reach = wrap16(other.collisionSizes.radius + leader_.collisionSizes.radius);
    // Circles that just touch do not overlap: radii 20 and 30 with the other actor at (30, 40)
    // compare 2500 with 2500.
    return apart.x * apart.x + apart.z * apart.z < reach * reach;
}

void Meeting::touch(u32 index, Extent extent)
{
    // The actor that he already stands on goes on carrying him without a height test, so he
    // follows it up and down.
    if (index == stoodOn_ && canRide())
        stepOnto(index, extent.head);
    else
        compareHeights(index, extent);
    state_.actors[index].flags.set(ActorFlag::InContact);
}

void Meeting::compareHeights(u32 index, Extent extent)
{
    FieldActor& other = state_.actors[index];
    // With his feet at 100, a head at 101 is underfoot, one at 85 is stepped onto and one at 84 is
    // bumped. A mark of Underfoot from before lets him step onto a higher one too.
    if (extent_.feet < extent.head) {
        other.flags.set(ActorFlag::Underfoot);
        other.flags.clear(ActorFlag::LeaderOverModel);
        highest_ = std::min(highest_, extent.head);
    } else if (extent.feet < extent_.head) {
        other.flags.clear({ActorFlag::Underfoot, ActorFlag::LeaderOverModel});
    } else if (extent.head > extent_.feet - kStepHeight || other.flags.has(ActorFlag::Underfoot)) {
        stepOnto(index, extent.head);
    } else {
        bump(other);
    }
}

void Meeting::stepOnto(u32 index, s32 height)
{
    FieldActor& other = state_.actors[index];
    other.flags.set(ActorFlag::Underfoot);
    leader_.push = other.velocity;
    carried_ = true;
    highest_ = height;
    // While canRide is false he still gets the height and the push, but no ride is recorded.
    if (canRide()) {
        leader_.standingOnActor = static_cast<u8>(index);
        riding_ = true;
    }
}

void Meeting::bump(FieldActor& other)
{
    const bool immovable = other.flags.has(ActorFlag::Immovable);
    // With a count that starts at 0 and is not lowered in between, sixteen bumps stop the other
    // actor. The next finds 32 and pushes it with a quarter of the leader's velocity.
    if (immovable || other.bumpCount < kBumpsToGiveWay)
        stop(other);
    else
        other.push += {leader_.velocity.x / 4, 0, leader_.velocity.z / 4};
    if (!immovable && other.bumpCount < kMostBumps)
        other.bumpCount += 2;
    // Comes last, because the push above is taken from the leader's velocity.
    stop(leader_);
}

void Meeting::settleRiding()
{
    if (!riding_) {
        leader_.standingOnActor = kNoActor;
        return;
    }
    FieldActor& ridden = state_.actors[leader_.standingOnActor];
    ridden.flags.set(ActorFlag::StoodOn);
    // The rotation and distance at the start of a ride are taken only if he stood on no actor
    // before, so they hold while it lasts.
    if (stoodOn_ == kNoActor)
        leader_.riding = {true, state_.actorSlots[leader_.standingOnActor].rotation,
                          wrap16(actorDistance(leader_, ridden))};
}

/// False after a fault.
bool moveLeader(FieldState& state, u32 index)
{
    FieldActor* leader = state.requireActor(index);
    const SpriteObject* sprite = actorSpriteObject(state, index);
    if (!leader || !sprite)
        return state.raiseFault(FieldFault::NoSpriteSystem, index);

    Meeting meeting(state, *leader);
    for (u32 other = 0; other < state.actors.size(); ++other) {
        if (other != index && !state.actors[other].flags.has(ActorFlag::Paused))
            meeting.meet(other);
        // meet returns nothing, so a fault inside it has to be looked for here.
        if (state.hasFault())
            return false;
    }
    // Must come before the move, since locateActorOnWalkmesh may clear standingOnActor when the
    // ridden actor is barely above the ground.
    meeting.settleRiding();

    if (!leader->flags.hasAny({ActorFlag::Jumping, ActorFlag::OffFloor}) &&
        !locateActorOnWalkmesh(state, index, meeting.floor()))
        return state.raiseFault(FieldFault::NoFloor, leader->walkmeshLayer);
    // Once Action is cleared, canRide holds again unless the height is set by script.
    if (sprite->ownerValue == kLandedSignal) {
        state.touch.leaderOnActor = true;
        leader->flags.clear(ActorFlag::Action);
    }
    return true;
}

} // namespace

Outcome meetOthers(FieldState& state)
{
    if (moveLeader(state, state.party.leader))
        return {};
    return failure("field map ", state.map.mapNumber12, ", actor ", state.party.leader,
                   " meeting the others: ", takeFieldFault(state));
}

} // namespace corvath
