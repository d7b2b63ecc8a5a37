/*
 * Checks the leader against the actors once a tick and starts at most one script entry for each.
 * runTalkAndTouchChecks finds the leader and the actor walked into, then runs a Meeting for each
 * actor that is neither paused nor carrying the leader. A Meeting picks its test by the actor's
 * shape, notes a talk or touch entry, and starts the thread at the end. The Pass is shared between
 * meetings, so that one tick starts no more than one talk.
 */
#include "fieldrunner/TalkAndTouch.h"

#include "field/actors/ActorMovement.h"
#include "field/actors/ActorSprites.h"
#include "field/control/WalkInto.h"
#include "field/state/FieldState.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldscript/run/Scheduler.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

constexpr ActorFlags kNoTalkFlags{ActorFlag::TalkOff, ActorFlag::WalkingToLeader};
constexpr ActorFlags kNoTouchFlags = kNoTalkFlags | ActorFlag::TouchOff;

// How far beyond the two bodies each reaches.
constexpr s32 kTalkReach = 32;
constexpr s32 kTouchReach = 8;
constexpr s32 kBoxReach = 16;

/// To either side of where the leader faces.
constexpr s32 kTalkAngle = 700;

/// What one tick's pass shares among the actors.
struct Pass {
    FieldState& state;
    const FieldActor& leader;
    s32 touchTarget;
    bool talked = false;
};

/// The leader's meeting with one actor.
class Meeting {
public:
    Meeting(Pass& pass, s32 index)
        : pass_(pass), state_(pass.state), leader_(pass.leader), actor_(pass.state.actors[index]), index_(index),
          dx_(actor_.x() + actor_.interactOffset.x - leader_.x()),
          dz_(actor_.z() + actor_.interactOffset.z - leader_.z())
    {
    }

    void run()
    {
        // The model check comes before the shape check and both may set entry_; the later one
        // decides what is started.
        if (actor_.flags.hasAny({ActorFlag::SolidModel, ActorFlag::LeaderOverModel}))
            checkModel();
        if (&actor_ != &leader_ && overlapsInHeight(leader_, actor_)) {
            if (actor_.flags.has(ActorFlag::Box))
                checkBox();
            else
                checkRound();
        }
        if (entry_ == kNoEntry)
            return;
        // The actor is made to stand still only if its thread really started.
        if (startActorThread(state_, index_, entry_, entry_ == kTalkEntry ? kTalkPriority : kTouchPriority))
            actor_.setDirection(actor_.facing | kStandStill);
    }

private:
    void checkModel()
    {
        // Leaving the model clears the latch, so that stepping onto it again can latch anew.
        if (!actor_.flags.has(ActorFlag::LeaderOverModel))
            state_.touch.talkLatch = false;
        else if (isAddressed())
            talk();
        else if (touch() && actor_.flags.has(ActorFlag::TouchLatches))
            latch();
    }

    void checkBox()
    {
        if (!insideActorBox(actor_, leader_.x(), leader_.z(), kBoxReach))
            return;
        // An addressed actor that needs facing and isn't faced gets neither a talk nor a touch.
        if (!isAddressed())
            touch();
        else if (!actor_.flags.has(ActorFlag::TalkNeedsFacing) || isFaced())
            talk();
    }

    void checkRound()
    {
        if (!isWithin(kTalkReach))
            return;
        // Addressing from out of the facing range doesn't fall back to a touch, even within touch
        // reach.
        if (isAddressed()) {
            if (isFaced())
                talk();
        } else if (isWithin(kTouchReach)) {
            touch();
        }
    }

    bool isWalkedInto() const { return index_ == pass_.touchTarget; }

    bool isAddressed() const
    {
        // Walking into an actor counts like the confirm button. After one talk in the pass, later
        // actors can only be touched, so the lower index wins.
        return (state_.input.pressed().has(kConfirmButton) || isWalkedInto()) && !pass_.talked &&
               !actor_.flags.has(ActorFlag::NoTalkScript);
    }

    bool isWithin(s32 reach) const
    {
        // With radii of 40 and 30 the talk limit is 102, so an offset of 60 and 80 (distance 100)
        // is within it, but beyond the touch limit of 78. The squares are 64 bits wide because two
        // offsets of -32768 add up to 2^31.
        const s64 x = wrap16(dx_), z = wrap16(dz_);
        const s64 limit = wrap16(actor_.collisionSizes.radius + leader_.collisionSizes.radius + reach);
        return x * x + z * z < limit * limit;
    }

    s32 angle() const { return ratan2(dz_, dx_, *state_.links.atanTable) & kAngleMask; }

    /// Facings turn the other way round than angles do, so the two cancel out.
    bool isFaced() const
    {
        // The sum is 0 when the leader looks straight at the actor. An off of 699 still counts as
        // faced and 700 doesn't; the second test covers the other side of 0.
        const s32 off = (leader_.facing + angle()) & kAngleMask;
        return isWalkedInto() || off < kTalkAngle || off > kFullTurn - kTalkAngle;
    }

    void talk()
    {
        if (actor_.flags.hasAny(kNoTalkFlags) || state_.messageWindows->openMask != 0)
            return;
        if (isWalkedInto()) {
            state_.touch.touchCandidate = state_.touch.touchTarget;
            state_.touch.touchDirection = leader_.requestedDirection;
        }
        // Negating before the shift rounds differently from touch(): an angle of 1 gives the
        // highest octant here and 0 there.
        actor_.talkOctant = (-angle() >> kOctantShift) & kOctantMask;
        entry_ = kTalkEntry;
        // Set only when a talk goes through, so a refused one leaves the chance to later actors.
        pass_.talked = true;
    }

    bool touch()
    {
        if (actor_.flags.hasAny(kNoTouchFlags))
            return false;
        actor_.talkOctant = -(angle() >> kOctantShift) & kOctantMask;
        entry_ = kTouchEntry;
        return true;
    }

    void latch()
    {
        // The leader's sprite counter restarts once per latching, not on every tick spent on the
        // model.
        if (state_.touch.talkLatch)
            return;
        state_.touch.talkLatch = true;
        if (SpriteObject* sprite = actorSpriteObject(state_, state_.party.leader))
            sprite->counter = 0;
    }

    Pass& pass_;
    FieldState& state_;
    const FieldActor& leader_;
    FieldActor& actor_;
    s32 index_;
    s32 dx_, dz_; ///< From the leader to the actor's interaction point.
    u8 entry_ = kNoEntry;
};

} // namespace

bool runTalkAndTouchChecks(FieldState& state)
{
    const FieldActor* leader = state.findActor(state.party.leader);
    if (!leader || !state.links.atanTable)
        return false;

    // The touch target is worked out once, before any meeting, so that all of them judge by the
    // same one.
    Pass pass{state, *leader, updateTouchTarget(state, *leader)};
    for (s32 index = 0; index < std::ssize(state.actors); ++index)
        if (!state.actors[index].flags.has(ActorFlag::Paused) && index != leader->attachedTo)
            Meeting(pass, index).run();
    return true;
}

} // namespace corvath
