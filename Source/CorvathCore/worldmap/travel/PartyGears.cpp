// The party's three gears: the leading gear that the player steers while the party rides, and the two that follow.
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/travel/PartyTaskParts.h"
#include "worldmap/travel/PartyTasks.h"

namespace corvath {

using namespace party;

namespace {

enum GearStep : u16 {
    kGearFree = 0,
    kGearRiding = 1,
    kGearInVehicle = 2,
    kSendFirst = 8,
    kSendSecond = 9,
    kHeadForOwner = 10,
    kWalkToOwner = 11,
    kBoardOwner = 12,
    kCountRiders = 16,
    kCallFirst = 17,
    kCallSecond = 18,
    kParking = 24,
    kParkingEffect = 25,
    kParkingHide = 26,
    kLettingOut = 32,
    kLetMemberOut = 33,
    kLetOutDone = 34,
    kOutOfVehicle = 48,
    kWalkOut = 49,
    kOut = 50,
    // Neither gear's step switch has a case for it, so a gear in this step stands until a signal
    // moves it on.
    kGearWaiting = 64,
};

// The following gears' steps that differ from the leading gear's.
enum FollowingStep : u16 {
    // A following gear reads 8 to 10 and 16 to 18 differently from the leading gear, so a step
    // number has a meaning only together with its slot.
    kFollowHeadForNamed = 8,
    kFollowWalkToNamed = 9,
    kFollowBoardNamed = 10,
    kFaceLeadingGear = 16,
    kWalkToLeading = 17,
    kBackWithLeading = 18,
};

constexpr s32 kLeadingGearDust = 44;

s32 dustGroupOf(s32 slot)
{
    return 40 + slot;
}

bool leaderWithoutParking(const WorldMapState& state, s32 k)
{
    return state.partyMember(k) == kCharacterWithoutParking;
}

// The place is stored even for a hidden gear, but a mark is pushed just for a visible one outside
// the vehicle. When the travel mode is not InGears, party member 0 decides for all three gears
// whether marks are pushed, because the test passes 0 and not k.
void endGearRun(WorldMapState& state, const WorldMapTask& task, s32 k)
{
    storeGearPlace(state, task, k);
    if (task.hidden != 0 || task.step == kGearInVehicle)
        return;
    if (state.travelMode == static_cast<s32>(TravelMode::InGears) || !leaderWithoutParking(state, 0))
        state.pushMark(1, task.position);
}

/// Counts the tick counter down; true on the tick it runs out. A counter that finds 0 runs out at once.
bool countedDown(WorldMapTask& task)
{
    if (task.tickCounter <= 1) {
        task.tickCounter = 0;
        return true;
    }
    --task.tickCounter;
    return false;
}

// With the effect, parking ends 24 runs after the one that starts it: 8 until the gear is hidden,
// then 16 more until it takes the parked animation and counts as in the vehicle. The character
// without parking skips the effect.
void parkingSteps(WorldMapState& state, WorldMapTask& task, s32 effectGroup, s32 k)
{
    switch (task.step) {
    case kParking:
        if (leaderWithoutParking(state, k)) {
            // The leading gear stays visible for this run and is hidden in the next, when its
            // counter of 1 runs out; a following gear is hidden at once.
            if (k == 0) {
                task.step = kParkingHide;
                task.tickCounter = 1;
            } else {
                task.hidden = 1;
                task.step = kParkingHide;
            }
            break;
        }
        startEmitterGroup(state.emitters, effectGroup, emitterPlaceOf(task.x(), task.y(), task.z()), ShortVector{});
        task.tickCounter = 8;
        task.step = kParkingEffect;
        break;
    case kParkingEffect:
        if (countedDown(task)) {
            task.tickCounter = 16;
            task.hidden = 1;
            task.step = kParkingHide;
        }
        break;
    case kParkingHide:
        if (countedDown(task)) {
            showAnimation(state, task, kParked);
            task.hidden = 1;
            task.step = kGearInVehicle;
        }
        break;
    default: break;
    }
}

/// Which gear runs the steps that every gear shares.
struct GearOfSlot {
    s32 slot;
    s32 k;
    s32 parkingGroup;
    s32 memberSlot; ///< the member it lets out
    bool leading;
};

// Both step switches come here by their default case. kOut stays with the callers, since the
// leading gear must also restart the trail and set the travel mode there.
void sharedGearStep(WorldMapState& state, WorldMapTask& task, const GearOfSlot& gear)
{
    switch (task.step) {
    case kParking:
    case kParkingEffect:
    case kParkingHide: parkingSteps(state, task, gear.parkingGroup, gear.k); break;
    case kLetMemberOut:
        // A signal that is not taken leaves the step unchanged, so the gear asks again in its next
        // run.
        if (state.signalWorldMapTask(gear.memberSlot, kLeaveGear)) {
            state.tasks[gear.memberSlot].namedSlot = static_cast<s16>(gear.slot);
            task.step = kLetOutDone;
        }
        break;
    case kLetOutDone: task.step = kGearFree; break;
    case kOutOfVehicle:
        placeGearAtTravelTask(state, task);
        showAnimation(state, task, kWalking);
        task.step = kWalkOut;
        break;
    case kWalkOut:
        if (walkOutAndStand(state, task))
            task.step = kOut;
        if (gear.leading)
            state.setFocus(task);
        break;
    default: break;
    }
}

void leadingGearUnderControl(WorldMapState& state, WorldMapTask& task)
{
    // While the leader is on foot this returns before the obstacle list is emptied, because his
    // own task tests his move against that list and empties it.
    if (!memberRides(state, 0)) {
        showAnimation(state, task, kParked);
        stopEmitterGroup(state.emitters, kLeadingGearDust);
        return;
    }
    switch (checkGearButtons(state, task)) {
    case TravelCode::Enter: enterPlace(state); break;
    case TravelCode::Touch: task.step = kSendFirst; break;
    default: walkLeaderStep(state, task, {kGearSpeed, 24, 48, kLeadingGearDust, 1, false}); break;
    }
    state.obstacles.count = 0;
}

// Handles one follower in a run and moves on by ++task.step, from 8 to 9 to 10. An absent member
// is passed over. If a riding member's gear does not take the signal, the step stays and the same
// follower is tried again in the next run.
void sendFollowingToOwner(WorldMapState& state, WorldMapTask& task, s32 k)
{
    if (!memberPresent(state, k)) {
        ++task.step;
        return;
    }
    const s16 owner = static_cast<s16>(touchedOwner(state));
    if (memberRides(state, k)) {
        if (!state.signalWorldMapTask(k + 4, kWalkToNamed))
            return;
        state.tasks[k + 4].namedSlot = owner;
    } else {
        sendWalkerTo(state, k, owner);
    }
    ++task.step;
}

void runLeadingGearStep(WorldMapState& state, WorldMapTask& task, s32 slot)
{
    switch (task.step) {
    case kGearFree:
    case kGearRiding: leadingGearUnderControl(state, task); break;
    case kGearInVehicle: copyPlace(task, state.tasks[kTravelSlot]); break;
    case kSendFirst:
    case kSendSecond: sendFollowingToOwner(state, task, task.step == kSendFirst ? 1 : 2); break;
    case kHeadForOwner:
    case kWalkToOwner:
    case kBoardOwner: walkAboard(state, task, touchedOwner(state), kLeadingGearDust, kHeadForOwner, true); break;
    // The count that kAboard set to 1 stays open while the gear stands in kGearWaiting; a
    // kGearBack raises it by one until it equals the party count and countOneBack puts the gear
    // into kGearRiding.
    case kCountRiders:
    case kCallFirst:
    case kCallSecond: callFollowersBack(state, task, kCountRiders, true, kGearRiding, kGearWaiting); break;
    case kLettingOut:
        showAnimation(state, task, kStanding);
        for (const s32 k : {1, 2})
            if (memberPresent(state, k))
                state.signalWorldMapTask(k + 4, kLetOut);
        setTaskDirection(task, {});
        task.step = kLetMemberOut;
        break;
    case kOut:
        // The following gears take their places from the trail, so it restarts at this spot before
        // they go back to following it.
        state.resetTrail(task.position, task.facing);
        task.step = kGearRiding;
        state.travelMode = static_cast<s32>(TravelMode::InGears);
        break;
    default: sharedGearStep(state, task, {slot, 0, kGearParking, kLeaderSlot, true}); break;
    }
}

void runFollowingGearStep(WorldMapState& state, WorldMapTask& task, s32 slot, s32 k)
{
    switch (task.step) {
    case kGearFree:
    case kGearRiding:
        if (memberRides(state, k)) {
            followTrailOrStand(state, task, dustGroupOf(slot));
        } else {
            showAnimation(state, task, kParked);
            stopEmitterGroup(state.emitters, dustGroupOf(slot));
        }
        break;
    case kGearInVehicle: copyPlace(task, state.tasks[kTravelSlot]); break;
    case kFollowHeadForNamed:
    case kFollowWalkToNamed:
    case kFollowBoardNamed:
        walkAboardNamed(state, task, dustGroupOf(slot), kFollowHeadForNamed,
                        "a world map gear walks to a slot no message named");
        break;
    case kFaceLeadingGear: {
        // Its direction is set with its facing: the walk that follows moves along it.
        const WorldMapTask& leading = state.tasks[kLeadingGearSlot];
        headForPoint(state, task, leading.x(), leading.z());
        showAnimation(state, task, kWalking);
        task.step = kWalkToLeading;
        break;
    }
    case kWalkToLeading:
        if (walkToGoal(state, task))
            task.step = kBackWithLeading;
        break;
    case kBackWithLeading:
        // The gear goes back to following the trail after its message has been taken; until then
        // it repeats the message, since the leading gear counts on it.
        if (state.signalWorldMapTask(kLeadingGearSlot, kGearBack))
            task.step = kGearRiding;
        break;
    case kLettingOut:
        showAnimation(state, task, kStanding);
        setTaskDirection(task, {});
        task.step = kLetMemberOut;
        break;
    case kOut: task.step = kGearRiding; break;
    default: sharedGearStep(state, task, {slot, k, slot + 1, k + 1, false}); break;
    }
}

// Places the gear by its state: with a riding member it stands at the entry point, with parked
// bits set it stands at its saved place, and otherwise it is hidden at position zero. In that last
// case it still gets a sprite and runs if its character has a gear, and sleeps if not.
u16 setUpGearSlot(WorldMapState& state, s32 slot, s32 k)
{
    WorldMapTask& task = state.tasks[slot];
    if (!memberPresent(state, k)) {
        task.hidden = 1;
        task.position = {};
        return kSleep;
    }
    if (memberRides(state, k)) {
        makeGearSprite(state, slot, k, kStanding);
        task.hidden = 0;
        task.position = entryGroundPlace(state);
        state.setGameWord(gearPlace(k), kGearWithParty);
        return kRun;
    }
    if ((state.gameWord(gearPlace(k)) & kGearParkedBits) == 0) {
        task.hidden = 1;
        task.position = {};
        if (state.gearOfCharacter(state.partyMember(k)).value_or(kNoMember) == kNoMember)
            return kSleep;
        makeGearSprite(state, slot, k, kParked);
        return kRun;
    }
    makeGearSprite(state, slot, k, kParked);
    task.hidden = 0;
    task.position = gearGroundPlace(state, k);
    return kRun;
}

} // namespace

// The saved facing is loaded first and gives way to startFacing when the member rides in a land
// mode. The place is stored last because storeGearPlace reads the task's final position and
// facing.
u16 startGearTask(WorldMapState& state, s32 slot, s32 k)
{
    WorldMapTask& task = state.tasks[slot];
    const u16 answer = setUpGearSlot(state, slot, k);
    setTaskDirection(task, {});
    task.facing = static_cast<s16>(state.gameWord(kGearFacings + 2 * k));
    task.moreWork[kSpriteFacing] = task.facing;
    task.workShort = kGearSpeed;
    // For a follower this word is the lag in trail entries, and 31 is the longest lag that a ring
    // of 32 can serve. In the leading gear the same word counts who is back.
    if (k > 0)
        task.moreWork[kLagOrCount] = k == 1 ? 15 : 31;
    if (landMode(state.travelMode) && memberRides(state, k)) {
        task.step = kGearRiding;
        task.position = entryGroundPlace(state);
        task.facing = static_cast<s16>(state.startFacing);
        if (k == 0) {
            state.setFocus(task);
            state.resetTrail(task.position, task.facing);
        }
    } else if (aboardMode(state.travelMode)) {
        task.step = kGearInVehicle;
        task.hidden = 1;
    }
    storeGearPlace(state, task, k);
    return answer;
}

u16 setUpGearTask(WorldMapState& state, s32 slot, s32 k)
{
    const u16 answer = setUpGearSlot(state, slot, k);
    if (aboardMode(state.travelMode))
        state.tasks[slot].hidden = 1;
    return answer;
}

// A signal becomes a step before the step switch runs, so it takes effect in the same run and
// replaces the step the gear was in. It is then cleared so that it acts once; a value without a
// case is dropped.
u16 runLeadingGearTask(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    switch (task.signal) {
    case kComeOut: task.step = kOutOfVehicle; break;
    case kAboard:
        task.step = kCountRiders;
        task.moreWork[kLagOrCount] = 1;
        state.setPartyMemberInGear(0, 1);
        break;
    case kGearBack: countOneBack(state, task, kGearRiding, TravelMode::InGears); break;
    case kPark: task.step = kParking; break;
    default: break;
    }
    task.signal = 0;
    runLeadingGearStep(state, task, slot);
    endGearRun(state, task, 0);
    return kRun;
}

u16 runFollowingGearTask(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    const s32 k = slot - kLeadingGearSlot;
    switch (task.signal) {
    case kWalkToNamed: task.step = kFollowHeadForNamed; break;
    case kLetOut: task.step = kLettingOut; break;
    case kComeOut: task.step = kOutOfVehicle; break;
    case kAboard:
        task.step = kGearWaiting;
        // The leading gear's followersRide test waits for this flag before it calls the gears
        // back.
        state.setPartyMemberInGear(k, 1);
        break;
    case kWalkToLeadingGear: task.step = kFaceLeadingGear; break;
    case kPark: task.step = kParking; break;
    default: break;
    }
    task.signal = 0;
    runFollowingGearStep(state, task, slot, k);
    endGearRun(state, task, k);
    return kRun;
}

} // namespace corvath
