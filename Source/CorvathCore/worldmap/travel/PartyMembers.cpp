// The leader on foot and the two followers.
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/travel/PartyTaskParts.h"
#include "worldmap/travel/PartyTasks.h"

namespace corvath {

using namespace party;

namespace {

// The leader's steps.
enum LeaderStep : u16 {
    kLeaderFree = 0,
    kLeaderRiding = 1,
    // walkAboard writes a plain 2 once someone has boarded, so this value, the followers'
    // kInVehicle and the gears' kGearInVehicle must stay equal.
    kLeaderInVehicle = 2,
    kLeaderAboard = 3,
    // ++task.step walks 8 to 10 and 16 to 18, while 13 to 15 and 43 to 45 are used by walkAboard
    // and callFollowersBack as a first step plus 1 and 2, so these runs must stay consecutive.
    kSendFirst = 8,
    kSendSecond = 9,
    kParkOwnGear = 10,
    kHeadForOwner = 13,
    kWalkToOwner = 14,
    kBoardOwner = 15,
    kSendToGearFirst = 16,
    kSendToGearSecond = 17,
    kTrailAtGear = 18,
    kOutOfGear = 40,
    kWalkOut = 41,
    kOnFoot = 42,
    kCallFollowers = 43,
    kCallFirst = 44,
    kCallSecond = 45,
    kWaiting = 64,
};

// The followers'.
enum FollowerStep : u16 {
    kFollowing = 0,
    kFollowingRiding = 1,
    kInVehicle = 2,
    kHeadForNamed = 8,
    kWalkToNamedSlot = 9,
    kBoardNamed = 10,
    kFollowerOutOfGear = 40,
    kFollowerWalkOut = 41,
    kFollowerOnFoot = 42,
    kHeadForLeader = 48,
    kWalkToLeaderSlot = 49,
    kBackWithLeaderStep = 50,
    kFollowerWaiting = 64,
};

s32 dustGroupOf(s32 slot)
{
    return 46 + slot;
}

void leaderSignals(WorldMapState& state, WorldMapTask& task)
{
    switch (task.signal) {
    case kLeaveGear: task.step = kOutOfGear; break;
    case kResume: task.step = kLeaderRiding; break;
    case kBackWithLeader: countOneBack(state, task, kLeaderFree, TravelMode::OnFoot); break;
    default: break;
    }
    task.signal = 0;
}

void leaderUnderControl(WorldMapState& state, WorldMapTask& task)
{
    // A riding leader is hidden and carried along at the gear's place. The gear's task reads the
    // buttons instead, so this returns without emptying the obstacle list, which that task tests
    // and empties.
    if (memberRides(state, 0)) {
        task.hidden = 1;
        copyPlace(task, state.tasks[kLeadingGearSlot]);
        stopEmitterGroup(state.emitters, kLeaderDust);
        return;
    }
    switch (checkOnFootButtons(state, task)) {
    case TravelCode::Touch:
        if (touchedOwner(state) == kTravelSlot) {
            task.step = kSendFirst;
        } else {
            // Whichever gear was touched, the leader goes to his own: the owner part is replaced
            // and the touch code kept. Touching slot 5 with code 2 becomes 4 << 8 | 2 = 1026, and
            // touchedOwner then gives 4 to the walk.
            state.touchResult = static_cast<u16>(kLeadingGearSlot << 8 | touchCode(state.touchResult));
            task.step = kSendToGearFirst;
        }
        break;
    case TravelCode::Enter:
        // No case handles kWaiting, so the leader does nothing more until a signal changes his
        // step.
        task.step = kWaiting;
        enterPlace(state);
        break;
    default: walkLeaderStep(state, task, {kMemberSpeed, 16, 32, kLeaderDust, 0, true}); break;
    }
    state.obstacles.count = 0;
    task.hidden = 0;
}

/// Sends follower k to the touched owner: on his gear when he rides it, else on foot with his gear parked.
void sendFollowerToOwner(WorldMapState& state, s32 k)
{
    if (!memberPresent(state, k))
        return;
    const s16 owner = static_cast<s16>(touchedOwner(state));
    if (memberRides(state, k)) {
        state.signalWorldMapTask(k + 4, kWalkToNamed);
        state.tasks[k + 4].namedSlot = owner;
    } else {
        sendWalkerTo(state, k, owner);
    }
}

/// Member k steps out beside his gear and walks away from it.
void stepOutOfGear(WorldMapState& state, WorldMapTask& task, s32 k)
{
    placeBesideGear(state, task, k);
    task.hidden = 0;
    showAnimation(state, task, kWalking);
}

void runLeaderStep(WorldMapState& state, WorldMapTask& task)
{
    switch (task.step) {
    case kLeaderFree:
    case kLeaderRiding: leaderUnderControl(state, task); break;
    case kLeaderInVehicle:
    case kLeaderAboard: copyPlace(task, state.tasks[kTravelSlot]); break;
    case kSendFirst:
    case kSendSecond:
        sendFollowerToOwner(state, task.step == kSendFirst ? 1 : 2);
        ++task.step;
        break;
    case kParkOwnGear:
        // The leading gear is told to park before the leader sets off, and the step holds until it
        // takes the signal. With no member in place 0 there is nothing to wait for.
        if (!memberPresent(state, 0) || state.signalWorldMapTask(kLeadingGearSlot, kPark))
            task.step = kHeadForOwner;
        break;
    case kHeadForOwner:
    case kWalkToOwner:
    case kBoardOwner: walkAboard(state, task, touchedOwner(state), kLeaderDust, kHeadForOwner, true); break;
    case kSendToGearFirst:
    case kSendToGearSecond: {
        // Each follower is sent to his own gear: slot 2 to slot 5, then in a later run slot 3 to
        // slot 6.
        const s32 k = task.step == kSendToGearFirst ? 1 : 2;
        if (memberPresent(state, k)) {
            if (!state.signalWorldMapTask(k + 1, kWalkToNamed))
                break;
            state.tasks[k + 1].namedSlot = static_cast<s16>(k + 4);
        }
        ++task.step;
        break;
    }
    case kTrailAtGear:
        state.resetTrail(gearGroundPlace(state, 0), static_cast<s16>(state.gameWord(kGearFacings)));
        task.step = kHeadForOwner;
        break;
    case kOutOfGear:
        stepOutOfGear(state, task, 0);
        task.step = kWalkOut;
        break;
    case kWalkOut:
        if (walkOutAndStand(state, task))
            task.step = kOnFoot;
        state.setFocus(task);
        break;
    case kOnFoot:
        // With the riding flag cleared, leaderUnderControl reads the buttons for him again once
        // the followers are back. The count starts at 1 for the leader himself, and the trail
        // restarts here for the followers on foot.
        state.setPartyMemberInGear(0, 0);
        task.moreWork[kLagOrCount] = 1;
        state.resetTrail(task.position, task.facing);
        task.step = kCallFollowers;
        break;
    case kCallFollowers:
    case kCallFirst:
    // With nobody else in the party the leader goes to kLeaderRiding, which shares its case with
    // kLeaderFree: whether he walks or rides is read from the party data and not from the step.
    case kCallSecond: callFollowersBack(state, task, kCallFollowers, false, kLeaderRiding, kWaiting); break;
    default: break;
    }
}

void runFollowerStep(WorldMapState& state, WorldMapTask& task, s32 slot, s32 k)
{
    switch (task.step) {
    case kFollowing:
    case kFollowingRiding:
        if (!memberRides(state, k)) {
            followTrailOrStand(state, task, dustGroupOf(slot));
            task.hidden = 0;
        } else {
            copyPlace(task, state.tasks[k + 4]);
            task.hidden = 1;
            stopEmitterGroup(state.emitters, dustGroupOf(slot));
        }
        break;
    case kInVehicle: copyPlace(task, state.tasks[kTravelSlot]); break;
    case kHeadForNamed:
    case kWalkToNamedSlot:
    case kBoardNamed:
        walkAboardNamed(state, task, dustGroupOf(slot), kHeadForNamed,
                        "a world map member walks to a slot no message named");
        break;
    case kFollowerOutOfGear:
        stepOutOfGear(state, task, k);
        task.step = kFollowerWalkOut;
        break;
    case kFollowerWalkOut:
    case kWalkToLeaderSlot:
        // Both walks share this case, so ++ must land on the step that continues each of them: 41
        // to 42 and 49 to 50.
        if (walkToGoal(state, task))
            ++task.step;
        break;
    case kFollowerOnFoot:
        state.setPartyMemberInGear(k, 0);
        task.step = kFollowerWaiting;
        break;
    case kHeadForLeader:
        headFor(state, task, kLeaderSlot);
        showAnimation(state, task, kWalking);
        task.step = kWalkToLeaderSlot;
        break;
    case kBackWithLeaderStep:
        // The follower stays in this step until the leader takes the message, because countOneBack
        // ends the leader's wait by counting these messages.
        if (state.signalWorldMapTask(kLeaderSlot, kBackWithLeader))
            task.step = kFollowing;
        break;
    default: break;
    }
}

// Serves the leader and the followers alike, which works because both enums give 1 to riding and 2
// to being in the vehicle. When the travel mode is neither an aboard nor a land mode, the position
// and facing set by the caller stay as they are.
void startMemberCommon(WorldMapState& state, WorldMapTask& task, s32 k, bool leader)
{
    task.hidden = 0;
    setTaskDirection(task, {});
    task.workShort = kMemberSpeed;
    if (aboardMode(state.travelMode)) {
        task.step = state.travelMode == 7 ? kLeaderInVehicle : kLeaderAboard;
        task.hidden = 1;
        if (memberPresent(state, k))
            state.setPartyMemberInGear(k, 1);
    } else if (landMode(state.travelMode)) {
        if (memberRides(state, k)) {
            task.step = kLeaderRiding;
            task.hidden = 1;
        } else {
            task.position = entryGroundPlace(state);
            task.facing = static_cast<s16>(state.startFacing);
            if (leader)
                state.setFocus(task);
        }
    }
}

} // namespace

u16 startLeaderTask(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    makeMemberSprite(state, slot, 0);
    // The words are whole units and are shifted into 20.12: 100 becomes 409600. This place holds
    // unless startMemberCommon puts the leader at the entry point.
    task.position =
        groundPoint(state, state.gameWord(kStartVariables) << 12, state.gameWord(kStartVariables + 2) << 12);
    task.facing = static_cast<s16>(state.startFacing);
    task.moreWork[kSpriteFacing] = state.startFacing;
    startMemberCommon(state, task, 0, true);
    // The trail and the stored place are taken after startMemberCommon, since it may have moved
    // the leader; taken earlier, they would describe the old place.
    state.resetTrail(task.position, task.facing);
    storeLeaderPlace(state, task);
    return kRun;
}

u16 runLeaderTask(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    leaderSignals(state, task);
    runLeaderStep(state, task);
    storeLeaderPlace(state, task);
    if (task.hidden == 0)
        state.pushMark(0, task.position);
    return kRun;
}

u16 startFollowerTask(WorldMapState& state, s32 slot, s32 k)
{
    WorldMapTask& task = state.tasks[slot];
    if (!memberPresent(state, k)) {
        task.hidden = 1;
        return kSleep;
    }
    makeMemberSprite(state, slot, k);
    // The follower starts at the place in the leader's words, so these must be current before this
    // runs; startLeaderTask and runLeaderTask write them.
    task.position = groundPoint(state, state.gameWord(kLeaderPlace) << 12, state.gameWord(kLeaderPlace + 2) << 12);
    // With lags of 15 and 30 trail entries, the second follower is as far behind the first as the
    // first is behind the leader.
    task.moreWork[kLagOrCount] = k == 1 ? 15 : 30;
    task.facing = static_cast<s16>(state.gameWord(kLeaderPlace + 4));
    task.moreWork[kSpriteFacing] = task.facing;
    startMemberCommon(state, task, k, false);
    return kRun;
}

u16 runFollowerTask(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    const s32 k = slot - kLeaderSlot;
    switch (task.signal) {
    case kWalkToNamed: task.step = kHeadForNamed; break;
    case kLeaveGear: task.step = kFollowerOutOfGear; break;
    case kResume: task.step = kFollowingRiding; break;
    case kWalkToLeader: task.step = kHeadForLeader; break;
    default: break;
    }
    task.signal = 0;
    runFollowerStep(state, task, slot, k);
    if (task.hidden == 0)
        state.pushMark(0, task.position);
    return kRun;
}

// Makes the sprite alone; place, step and speed stay as they were, unlike in startLeaderTask.
u16 makeLeaderSprite(WorldMapState& state, s32 slot, s32)
{
    makeMemberSprite(state, slot, 0);
    return kRun;
}

u16 makeFollowerSprite(WorldMapState& state, s32 slot, s32 k)
{
    if (!memberPresent(state, k))
        return kSleep;
    makeMemberSprite(state, slot, k);
    return kRun;
}

} // namespace corvath
