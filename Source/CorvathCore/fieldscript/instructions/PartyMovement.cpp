// Handing the party between the player and the scripts, and walking its members to their places.
#include "field/actors/ActorPlacement.h"
#include "field/control/FieldPad.h"
#include "field/party/Followers.h"
#include "fieldscript/instructions/Walks.h"
#include "graphics/sprite/SpriteObject.h"

namespace corvath {

namespace {

// Handlers that give the player control or take it away, choose the actor he steers, and walk the
// party to set places. Walks go through walkParty, which moves each slot's member by one tick with
// partyMemberWalkStep and keeps the pc on the instruction until all have arrived. The handlers
// share flags in state.party: partyActorsPaused holds the members' scripts during a walk,
// followersOff stops the following, and snapParty cuts a walk short. PartyWalkTo leaves the
// following off; PartyGather and PartyFollowReset turn it on again through resumeFollowing, which
// also restarts the leader's trail.
constexpr s32 kKeepFacing = 255;

enum class WalkProgress { Walking, Arrived, Failed };

struct MemberGoal {
    s32 x, z, facingCode;
};

// Steers the actor whose script is running, which need not be the one in party.leader.
void steer(const Instruction& in)
{
    if (!steerControlledActor(in.state, in.actorIndex()))
        in.fault(FieldFault::EncounterSchedule, in.state.encounter.count);
}

// Never steps on, so the script stays here and its actor is steered again each time it runs.
void playerControl(Instruction& in)
{
    steer(in);
    in.yield();
}

// Steers once and goes on without yielding, so the script can do more around it in a loop of its
// own.
void playerControlStep(Instruction& in)
{
    steer(in);
    in.next();
}

void enableControls(Instruction& in)
{
    // exitArea doubles as the switch for the controls: 0 is on, kControlOff is off.
    in.state.control.exitArea = 0;
    in.next();
}

void disableControls(Instruction& in)
{
    // Waits while a battle or a world map exit is pending, and switches the controls off only
    // after that.
    if (in.state.departures.battlePending || in.state.departures.worldMapExitPending)
        return in.yield();
    in.state.control.exitArea = FieldControl::kControlOff;
    in.next();
}

void setPadMask(Instruction& in)
{
    in.state.input.scriptPadMask = GameButtons::fromBits(in.word(0));
    in.next();
}

void setReverseControls(Instruction& in)
{
    in.state.input.reverseControls = in.byte(0) != 0;
    in.next();
}

void setPlayerActionMode(Instruction& in)
{
    in.state.control.action = {in.signedBits(0), in.signedBits(1), in.signedBits(2), 0};
    in.next();
}

void setPlayerActor(Instruction& in)
{
    const u8 chosen = static_cast<u8>(in.actorNumber(0));
    if (chosen == kNoActor)
        return in.next();
    FieldState& state = in.state;
    // The followers stand when the player steers someone other than the actor in slot 0.
    state.party.followersStand = chosen != state.party.partySlots[0];
    state.camera.cameraActor = state.party.leader = chosen;
    // Cleared on every actor before one gets it, so that no two are controlled by the pad at once.
    for (FieldActor& actor : state.actors)
        actor.flags.clear({ActorFlag::PadControlled, ActorFlag::FollowsTrail});
    if (FieldActor* const actor = state.requireActor(chosen)) {
        actor->flags.set(ActorFlag::PadControlled);
        in.next();
    }
}

WalkProgress standOnGoal(FieldState& state, FieldActor& member, const MemberGoal& goal)
{
    u32 facing = member.facingWord(member.flags);
    // The present facing is kept if it is locked or if the code is kKeepFacing; otherwise the
    // goal's code decides.
    if (!member.flags.has(ActorFlag::FacingLocked) && goal.facingCode != kKeepFacing)
        facing = facingFromCode(state, goal.facingCode);
    // A facing word of 0 counts as failure, and the member has not been moved by then.
    if (facing == 0)
        return WalkProgress::Failed;
    member.setDirection(static_cast<u16>(facing));
    // Positions have 16 fraction bits: a goal of 10 is stored as 655360. The height is not touched
    // here.
    member.position.x = goal.x << 16;
    member.position.z = goal.z << 16;
    member.stuckCount = 0;
    member.flags.clear(kArrivalFlags);
    return WalkProgress::Arrived;
}

/// A member who is stuck for too long is put on his goal.
WalkProgress partyMemberWalkStep(FieldState& state, u32 partySlot, const MemberGoal& goal)
{
    const u8 index = state.party.partySlots[partySlot];
    // An empty slot counts as arrived, as does a hidden member below, or the others would wait for
    // him without end.
    if (index == kNoActor)
        return WalkProgress::Arrived;
    FieldActor* const member = state.requireActor(index);
    if (member && state.actorSlots[index].isHidden())
        return WalkProgress::Arrived;
    SpriteObject* const sprite = member ? requireActorSprite(state, index) : nullptr;
    if (!sprite)
        return WalkProgress::Failed;
    // A sprite without a step length gets one from the actor's speed, which is a divisor here:
    // double the speed value halves the step.
    if (sprite->moveSpeed == 0)
        sprite->moveSpeed = static_cast<s32>(divideUnsigned(kStepAtSpeedOne, member->speed));

    const s32 dx = goal.x - member->x();
    const s32 dz = goal.z - member->z();
    const std::optional<s32> distance = vectorLength(state, dx, dz, 0);
    if (!distance)
        return WalkProgress::Failed;
    member->flags.set(ActorFlag::Moved);
    // Within reach of one step the member goes straight onto the goal, so he cannot overshoot it
    // and turn back and forth.
    if (*distance > reachOfStep(sprite->moveSpeed)) {
        member->setDirection(facingFromVector(state, dx, dz));
        // The tick is counted first, even when snapParty is set. A set snapParty ends the walk on
        // its first tick.
        if (!countStuckTick(*member) && state.party.snapParty == 0)
            return WalkProgress::Walking;
        // placeActor goes first so that the floor fits the new place; standOnGoal then sets the
        // exact position and the facing.
        if (!placeActor(state, index, goal.x, goal.z, false))
            return WalkProgress::Failed;
    }
    return standOnGoal(state, *member, goal);
}

/// One tick for each slot, toward `goalOf(slot)`. The members' own scripts rest until all have arrived.
template <typename GoalOf>
WalkProgress walkParty(Instruction& in, GoalOf goalOf)
{
    bool arrived = true;
    for (u32 slot = 0; slot < kPartySize; ++slot) {
        const WalkProgress progress = partyMemberWalkStep(in.state, slot, goalOf(slot));
        // Returns with neither yield nor next, leaving the members' scripts in whatever pause
        // state they had.
        if (progress == WalkProgress::Failed)
            return progress;
        // Gathered with &= after the step, so one member still walking does not keep the later
        // slots from moving in this tick.
        arrived &= progress == WalkProgress::Arrived;
    }
    in.yield();
    in.state.party.partyActorsPaused = !arrived;
    if (!arrived)
        return WalkProgress::Walking;
    // A snap request holds for one walk only.
    in.state.party.snapParty = 0;
    in.next();
    return WalkProgress::Arrived;
}

void stopParty(Instruction& in)
{
    in.next();
    in.state.party.followersOff = true;
    for (const u8 index : in.state.party.partySlots) {
        // Adds the standing bit to the facing he has, so he stops without turning.
        if (FieldActor* const member = index == kNoActor ? nullptr : in.state.requireActor(index))
            member->setDirection(member->facing | kStandStill);
    }
}

void partyWalkTo(Instruction& in)
{
    constexpr s32 kStopInstead = 0x7FFF;
    constexpr size_t kFirstFacingOperand = 7;
    if (in.value(0) == kStopInstead)
        return stopParty(in);
    const auto goalOf = [&](u32 slot) {
        // Operands hold x and z in pairs, with the facings from 7 on: slot 1 uses 2, 3 and 8. They
        // are read again on each tick, so a goal kept in a variable may move.
        return MemberGoal{in.value(2 * slot), in.value(2 * slot + 1), in.value(kFirstFacingOperand + slot)};
    };
    if (walkParty(in, goalOf) != WalkProgress::Failed)
        in.state.party.followersOff = true;
}

// The trail starts afresh, so that the members do not run along the path the leader took before
// the walk.
bool resumeFollowing(FieldState& state)
{
    state.party.partyActorsPaused = false;
    state.party.followersOff = false;
    return resetLeaderTrail(state) || state.raiseFault(FieldFault::NoSpriteSystem, state.party.leader);
}

void partyGather(Instruction& in)
{
    const FieldActor* const leader = in.state.requireActor(in.state.party.partySlots[0]);
    if (!leader)
        return;
    // Taken anew on each tick, so the members close in on a leader who moves. Slot 0's own goal is
    // where he stands, so he arrives at once.
    const MemberGoal goal{leader->x(), leader->z(), kKeepFacing};
    if (walkParty(in, [&](u32) { return goal; }) == WalkProgress::Arrived)
        resumeFollowing(in.state);
}

void snapPartyGather(Instruction& in)
{
    // Not a walk in itself: any count above 0 makes the next walk put members who are out of reach
    // on their goals, and walkParty then sets it back to 0.
    ++in.state.party.snapParty;
    in.next();
}

void partyFollowTight(Instruction& in)
{
    in.state.party.followTight = true;
    in.next();
}

void partyFollowReset(Instruction& in)
{
    in.state.party.followTight = false;
    // Steps on only once the trail could be restarted.
    if (resumeFollowing(in.state))
        in.next();
}

constexpr HandlerRow kRows[] = {
    {Opcode::PlayerControl, playerControl},
    {Opcode::PlayerControlStep, playerControlStep},
    {Opcode::EnableControls, enableControls},
    {Opcode::DisableControls, disableControls},
    {Opcode::SetPadMask, setPadMask},
    {Opcode::SetReverseControls, setReverseControls},
    {Opcode::SetPlayerActionMode, setPlayerActionMode},
    {Opcode::SetPlayerActor, setPlayerActor},
    {Opcode::PartyWalkTo, partyWalkTo},
    {Opcode::PartyGather, partyGather},
    {Opcode::SnapPartyGather, snapPartyGather},
    {Opcode::PartyFollowTight, partyFollowTight},
    {Opcode::PartyFollowReset, partyFollowReset},
};

} // namespace

HandlerRows partyMovementInstructions()
{
    return kRows;
}

} // namespace corvath
