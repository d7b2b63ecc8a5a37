/*
 * Runs the vehicle as a task whose step number selects what a tick does: standing, boarding,
 * flying, driving over ground or sea, docking, or following a fixed journey. Starting picks the
 * step from the travel mode and then the scene, and resuming brings the models back into line. A
 * running tick counts boarding members, carries out the step, and then copies the resulting
 * position to the models and the stored place words. Driving turns from the facing in those words,
 * so the copy has to come last. Positions have twelve fraction bits, and a smaller y is higher.
 */
#include "worldmap/travel/VehicleTasks.h"

#include "kernel/geometry/Trigonometry.h"
#include "kernel/state/GameState.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/SceneFrame.h"
#include "worldmap/travel/EncounterCounter.h"
#include "worldmap/travel/TerrainMoves.h"
#include "worldmap/travel/TravelControls.h"
#include "worldmap/travel/VehicleParts.h"

#include <cstdlib>

namespace corvath {

using namespace vehicle;

namespace {

// Signals.
constexpr u16 kMemberAboard = 4, kCameraReady = 11;
constexpr u16 kSpeedUp = 9, kSlowDown = 10, kCover = 13;

constexpr s32 kFadeSlot = 0, kRotorSlot = 8;
constexpr std::array<s32, 3> kCameraSlots{9, 10, 11};
constexpr s32 kFlyingTravelKind = 2;
constexpr s32 kLandingReach = 0x68000;
constexpr s32 kWheeledGround = 3; ///< the ground that the vehicle drives on; other ground is water to it
constexpr s32 kShadowedGround = 2;

// The numbers matter as well as the names: journeyStep takes kSeaJourney and above as the sea and
// tests for first and first + 1, and movesByItself compares ranges. The three steps of a journey
// must stay consecutive, with the sea's after the ground's.
enum Step : u16 {
    kStanding = 0,
    kStandingAlso = 1,
    kFlying = 2,
    kOnGround = 3,
    kOnSea = 4,
    kTakingOff = 8,
    kSettlingAboard = 12,
    kLandingFromAir = 16,
    kSettlingOnGround = 20,
    kDocking = 32,
    kDockWalk = 33,
    kDocked = 34,
    kArriving = 36,
    kArrivalWalk = 37,
    kArrivalDescent = 38,
    kGroundJourney = 40,
    kGroundLeg = 41,
    kGroundEnd = 42,
    kSeaJourney = 48,
    kSeaLeg = 49,
    kSeaEnd = 50,
    kLastFlight = 52,
    kLastFlightClimb = 53,
    kLastFlightHigh = 54,
    kLastFlightSweep = 55,
    kLastFlightAway = 56,
    kLastFlightEnd = 57,
    kStaysDocked = 64,
};

struct JourneyEnd {
    u16 map;
    u16 entry;
};

s32 groundUnder(const WorldMapState& state, const WorldMapTask& task)
{
    return state.terrain.groundKind(task.x(), task.z());
}

s32 heightUnder(const WorldMapState& state, const WorldMapTask& task)
{
    return state.terrain.heightAt(task.x(), task.z());
}

s32 wavyUnder(const WorldMapState& state, const WorldMapTask& task)
{
    return state.terrain.wavyHeightAt(task.x(), task.z(), state.frameClock);
}

// Without rotated the group gets a zero rotation, which is not the same as the absent one that
// direct calls of startGroupAt pass with nullopt.
void startAtVehicle(WorldMapState& state, const WorldMapTask& task, s32 group, bool rotated)
{
    startGroupAt(state, group, task.x(), task.y(), task.z(),
                 rotated ? std::optional(modelAngles(state, task)) : std::optional(ShortVector{}));
}

void leaveForField(WorldMapState& state)
{
    state.playerControl = 0;
    state.exitCode = 0;
}

/// The journeys' end: a place of the game's own, with no place record of the scene.
void endJourney(WorldMapState& state, const JourneyEnd& end)
{
    state.setGameWord(world_words::kFacingWord, state.viewFocusFacing);
    state.gameState->setPlaceMap(end.map);
    state.gameState->setPlaceWord8992(end.entry);
    leaveForField(state);
    state.noPlaceUpdate = 1;
}

void coverScreen(WorldMapState& state)
{
    state.signalWorldMapTask(kFadeSlot, kCover);
    state.fade.step = 4;
    state.fade.mode = 2;
}

/// The heading whose step of 104 units moves: the first of sixteen, or none.
std::optional<s32> findLandingHeading(WorldMapState& state, const WorldMapTask& task)
{
    const MoveGround ground{state.terrain, *state.programTables};
    // Headings go up by 256, a sixteenth of a turn, and the lowest one that lets the step through
    // wins, whichever way the vehicle faces. The position in out is only a probe and is dropped.
    for (s32 heading = 0; heading < 4096; heading += 256) {
        const Heading h = headingOf(heading);
        MovePosition out{};
        if (stepOverTerrain(ground, task.position, {h.x, 0, h.z}, out, kLandingReach, kFlyingTravelKind) != 0)
            return heading;
    }
    return std::nullopt;
}

// Fills the trigger in the form that stepOnSurface reads on Enter. trigger.kind is 4 for either
// index, while place.kind comes from the record, and it is place.kind that decides between docking
// and leaving.
void takeVehiclePlace(WorldMapState& state, WorldMapTask& task, s32 index)
{
    const VehiclePlaceRecord& place = state.programTables->vehiclePlaces[index];
    state.trigger.place = {place.x,        place.z,         place.width,   place.depth,
                           place.placeMap, place.entryWord, place.message, place.kind};
    state.trigger.present = 1;
    state.trigger.kind = 4;
    state.trigger.index = index;
    state.trigger.nameMessage = static_cast<s16>(place.message);
    (void)task;
}

// Called after checkTriggers in both moves, so a place taken here overwrites the trigger already
// in the state.
void checkVehiclePlaces(WorldMapState& state, WorldMapTask& task)
{
    if (touchCode(state.touchResult) == 0)
        return;
    const s32 owner = touchOwner(state.touchResult);
    // Owners 15 and 16 stand for entries 0 and 1 of the vehicle place table; any other owner
    // leaves the trigger as it was.
    if (owner == 15 || owner == 16)
        takeVehiclePlace(state, task, owner - 15);
}

// Counts at most one aboard signal per tick and acts only when the count equals the party's size:
// with three members, two signals just raise kBoarded and the third starts the vehicle. Other
// signals stay in task.signal, which kTakingOff needs for its wait on kCameraReady.
void boardingStep(WorldMapState& state, WorldMapTask& task, u16& answer)
{
    if (task.signal != kMemberAboard)
        return;
    task.signal = 0;
    if (++task.moreWork[kBoarded] != state.partyCount)
        return;
    state.signalWorldMapTask(kRotorSlot, kSpeedUp);
    state.setFocus(task);
    state.setGameWord(world_words::kVehicleWord, state.gameWord(world_words::kVehicleWord) | world_words::kAboardBit);
    const s32 kind = vehicleKind(state);
    if (kind == 1 || kind == 2) {
        task.step = kSettlingAboard;
        state.travelMode = kind == 1 ? 4 : 5;
        // The goal is measured once, here. From a standing height one unit above the ground to 24
        // units below it is 25 units, which kSettlingAboard covers in 50 ticks of half a unit.
        task.moreWork[kGoalHeight] = heightUnder(state, task) + kAboveGround;
        startAtVehicle(state, task, 2, true);
    } else if (kind == 3) {
        state.setSongVolume(0, 240);
        startGroupAt(state, groundUnder(state, task) == 3 ? 62 : 61, task.x(), task.y(), task.z(), std::nullopt);
        for (const s32 slot : kCameraSlots)
            state.signalWorldMapTask(slot, kSpeedUp);
        task.step = kTakingOff;
        task.countdown = 60;
        state.travelMode = 7;
        // runVehicle returns this in place of kRun, with the countdown of 60 already set. The
        // takeoff still rises once in this same tick.
        answer = taskState(TaskState::Countdown);
    }
    state.setPartyMemberInGear(0, 1);
    for (const s32 k : {1, 2})
        if (state.partyMember(k) != 255)
            state.setPartyMemberInGear(k, 1);
    state.resetEncounters();
    dropPlace(state);
}

// The move is worked out in state.outPosition and becomes the task's position only if no obstacle
// is touched. When the terrain refuses the move, the obstacle test is skipped and touchResult
// keeps its earlier value.
void flyingMove(WorldMapState& state, WorldMapTask& task)
{
    const MoveGround ground{state.terrain, *state.programTables};
    MovePosition& out = state.outPosition;
    // This is the work word itself, so a zero written below carries over into the next tick.
    s32& speed = task.moreWork[kFlyingSpeed];
    if (flyOverTerrain(ground, task.position, taskDirection(task), out, speed, state.travelMode) == 0) {
        speed = 0;
        setTaskDirection(task, {});
    } else {
        state.touchResult = touchObstacle(state.obstacles, state.terrain, out, 64, 32);
        if (touchCode(state.touchResult) == kTouching)
            speed = 0;
        else
            task.position = out;
    }
    state.setFocus(task);
    state.checkTriggers(task, 2);
    checkVehiclePlaces(state, task);
    rotateModels(state, task);
    // Groups 60 and 63 belong to low flight: less than 96 units (0x60000) from the ground, with
    // speed, over ground kinds 3 and 2. Starting one stops the other, so crossing from one kind of
    // ground to the other does not leave both running.
    const s32 lift = std::abs(heightUnder(state, task) - task.y());
    const s32 kind = groundUnder(state, task);
    if (lift < 0x60000 && speed != 0 && (kind == kShadowedGround || kind == kWheeledGround)) {
        const bool shadowed = kind == kShadowedGround;
        startAtVehicle(state, task, shadowed ? 63 : 60, true);
        stopGroup(state, shadowed ? 60 : 63);
    } else {
        stopGroup(state, 60);
        stopGroup(state, 63);
    }
    // The direction is used up by this tick and has to be set again before the next move.
    setTaskDirection(task, {});
}

// Land and sea share the stepping and the obstacle test. They differ in where the height comes
// from, in their emitter groups and in the encounters, and the step changes between kOnGround and
// kOnSea with the kind of ground.
void surfaceMove(WorldMapState& state, WorldMapTask& task)
{
    const bool sea = task.step == kOnSea;
    // task.facing comes in as the wanted facing, so the turn starts from the facing stored at the
    // end of the last tick. At 128 per tick, going from 0 to a wanted 1024 takes eight ticks, as
    // long as the wanted facing is set again each tick.
    task.facing = static_cast<s16>(turnTowards(state.gameWord(world_words::kVehiclePosition + 6), task.facing, 128));
    const MoveGround ground{state.terrain, *state.programTables};
    MovePosition& out = state.outPosition;
    const s32 speed = task.workShort << 12;
    const auto surfaceAt = [&](s32 x, s32 z) {
        return (sea ? state.terrain.wavyHeightAt(x, z, state.frameClock) : state.terrain.heightAt(x, z)) + kAboveGround;
    };
    bool moved = stepOverTerrain(ground, task.position, taskDirection(task), out, speed, state.travelMode) != 0;
    if (!moved) {
        // After a refused step out is read as a direction, not as a position, and one more step is
        // tried along it. Only a second refusal stops the vehicle.
        setTaskDirection(task, {out[0], out[1], out[2]});
        moved = stepOverTerrain(ground, task.position, taskDirection(task), out, speed, state.travelMode) != 0;
    }
    if (!moved) {
        setTaskDirection(task, {});
        // The waves move with the frame clock, so at sea the height is renewed even when the
        // vehicle stays where it is.
        if (sea)
            task.position[1] = wavyUnder(state, task) + kAboveGround;
    } else {
        // The height goes in before the obstacle test, because that test is given the whole
        // candidate position.
        out[1] = surfaceAt(out[0], out[2]);
        state.touchResult = touchObstacle(state.obstacles, state.terrain, out, 64, 32);
        if (touchCode(state.touchResult) == kTouching) {
            moved = false;
            if (sea)
                task.position[1] = wavyUnder(state, task) + kAboveGround;
        } else {
            task.position = out;
            // Only a sea move that was taken, and that has a direction, steps the encounter
            // counter; driving on land does not step it here.
            if (sea && taskDirection(task) != LongVector{})
                stepEncounterCounter(state.encounters, *state.seed);
        }
    }
    state.setFocus(task);
    state.checkTriggers(task, 2);
    if (sea)
        checkVehiclePlaces(state, task);
    rotateModels(state, task);
    // At sea tickCounter is the time left for group 3. Set to 40 on leaving the land, it starts
    // the group on the next 40 ticks and stops it on the 41st, as long as the vehicle keeps
    // moving; a tick without movement cuts it to 0.
    s16 ticks = static_cast<s16>(task.tickCounter);
    if (sea) {
        if (ticks > 0) {
            --ticks;
            startAtVehicle(state, task, 3, true);
        } else {
            stopGroup(state, 3);
        }
        if (moved) {
            startAtVehicle(state, task, 4, true);
        } else {
            stopGroup(state, 4);
            ticks = 0;
        }
        if (state.terrain.groundKind(out[0], out[2]) == kWheeledGround) {
            stopGroup(state, 3);
            stopGroup(state, 4);
            task.step = kOnGround;
        }
    } else {
        if (moved)
            startAtVehicle(state, task, 1, true);
        else
            stopGroup(state, 1);
        // Tested at the position just taken, so the sea's rules apply from the next tick. Group 1
        // has to be stopped here, since the sea branch stops only groups 3 and 4.
        if (groundUnder(state, task) != kWheeledGround) {
            stopGroup(state, 1);
            startAtVehicle(state, task, 3, true);
            task.step = kOnSea;
            ticks = 40;
        }
    }
    task.tickCounter = static_cast<u16>(ticks);
    setTaskDirection(task, {});
}

/// Counts the journey's ticks down; true once they run out.
bool countDown(WorldMapTask& task)
{
    // A count of 64 gives true on the 65th call, when the signed value reaches -1. The calls that
    // follow also give true unless the counter is set again.
    const s16 ticks = static_cast<s16>(task.tickCounter - 1);
    task.tickCounter = static_cast<u16>(ticks);
    return ticks < 0;
}

void turnOnLeg(WorldMapState& state, WorldMapTask& task, s32 group)
{
    task.facing = static_cast<s16>(turnTowards(task.facing, task.moreWork[kWantedFacing], 16));
    startAtVehicle(state, task, group, true);
    rotateModels(state, task);
}

// Aims at the leg that kLeg points to, advances kLeg and leaves the task on the walking step. The
// ground's journey ends with its fourth leg and the sea's with its seventh: when the advanced
// count is 4 or 7, the end step begins and the screen is covered.
void nextLeg(WorldMapState& state, WorldMapTask& task, bool sea)
{
    const auto& legs = state.programTables;
    const s32 leg = task.moreWork[kLeg];
    const s32 count = sea ? static_cast<s32>(legs->seaJourney.size()) : static_cast<s32>(legs->groundJourney.size());
    task.step = sea ? kSeaLeg : kGroundLeg;
    task.position[1] = (sea ? wavyUnder(state, task) : heightUnder(state, task)) + kAboveGround;
    // The index comes from a work word, so it is checked before the tables are read. On a fault
    // the old aim and kLeg stay as they are.
    if (leg < 0 || leg >= count) {
        state.setFault("the world map's vehicle journey takes leg ", leg, ", past its table's ", count);
        return;
    }
    const LegXZ& to = sea ? legs->seaJourney[leg] : legs->groundJourney[leg];
    aimTask(state, task, {to.x * kUnit, 0, to.z * kUnit});
    task.moreWork[kWantedFacing] = task.facing;
    const s32 reached = ++task.moreWork[kLeg];
    if (reached == 2)
        state.signalWorldMapTask(kCameraSlots[0], sea ? 16 : 15);
    if (reached == (sea ? 7 : 4)) {
        task.tickCounter = 64;
        task.step = sea ? kSeaEnd : kGroundEnd;
        coverScreen(state);
    }
}

// A result of 3 counts as the goal reached. The direction and the goal words must have been set by
// aimTask before the first walk; the goal is in whole units, while the position has twelve
// fraction bits.
bool walkLeg(WorldMapState& state, WorldMapTask& task)
{
    return walkTowards(state.terrain, task.position, taskDirection(task), task.workShort, task.moreWork[kGoalX],
                       task.moreWork[kGoalZ]) == 3;
}

// A leg's goal reached steps back to the next leg only on a leg's own step. On a journey's last step the game would
// step back too and take a leg past its table's end, and its journey would never end; here the count runs out.
void groundLeg(WorldMapState& state, WorldMapTask& task, bool walking)
{
    if (walking && walkLeg(state, task) && task.step == kGroundLeg)
        task.step = kGroundJourney;
    turnOnLeg(state, task, 1);
}

void seaLeg(WorldMapState& state, WorldMapTask& task)
{
    if (walkLeg(state, task) && task.step == kSeaLeg)
        task.step = kSeaJourney;
    turnOnLeg(state, task, 4);
    // The walk and the waves both change the height that is due, so it is taken again at the new
    // position.
    task.position[1] = wavyUnder(state, task) + kAboveGround;
}

/// The automatic journeys over the ground and the sea, whose ends take the party to a place of the game's own.
void journeyStep(WorldMapState& state, WorldMapTask& task)
{
    const bool sea = task.step >= kSeaJourney;
    const u16 first = sea ? kSeaJourney : kGroundJourney;
    const auto leg = [&](bool walking) { sea ? seaLeg(state, task) : groundLeg(state, task, walking); };
    if (task.step == first) {
        // Taking the last leg starts the journey's end, and this tick still goes as a leg's.
        nextLeg(state, task, sea);
        leg(true);
    } else if (task.step == first + 1) {
        leg(true);
    } else {
        // The count of 64 is set on the tick that takes the last leg and first lowered on the next
        // one, so endJourney comes 65 ticks after that leg was taken.
        if (countDown(task))
            endJourney(state, sea ? JourneyEnd{288, 6} : JourneyEnd{80, 1});
        // The sea's last leg goes on walking; the ground's only turns.
        leg(false);
    }
}

/// The flight's last two steps neither climb nor wrap round the world.
void lastFlightMove(WorldMapState& state, WorldMapTask& task, s32 speed, bool climbing)
{
    // Work words 0 and 2 hold a sine and a cosine scaled to 4096, so the speed is in whole units
    // per tick along the heading. At speed 12 and heading 512, x gains 12 * 2896 = 34752, about
    // 8.5 units.
    task.position[0] += speed * task.work[0];
    task.position[2] += speed * task.work[2];
    if (!climbing)
        return;
    state.terrain.wrapPosition(task.position[0], task.position[2]);
    task.position[1] += kUnit;
}

void stepFlying(WorldMapState& state, WorldMapTask& task)
{
    switch (steerVehicle(state, task)) {
    case TravelCode::GetOff: {
        // Landing needs passable ground below and at least one heading with room for a step. A
        // refused landing also skips flyingMove for this tick.
        if (!state.terrain.passable(kFlyingTravelKind, groundUnder(state, task)))
            return;
        const std::optional<s32> heading = findLandingHeading(state, task);
        if (!heading)
            return;
        task.step = kLandingFromAir;
        task.moreWork[kWantedFacing] = *heading;
        task.moreWork[kGoalHeight] = heightUnder(state, task);
        // Only slot 11 is told to slow down now; slots 9 and 10 are told at touchdown in runStep.
        state.signalWorldMapTask(11, kSlowDown);
        state.setSongVolume(0, 240);
        // No journey is running, so kLeg serves as a flag: 1 means that the landing's emitter
        // group has still to be started.
        task.moreWork[kLeg] = 1;
        stopGroup(state, 60);
        stopGroup(state, 63);
        dropPlace(state);
        state.touchResult = 0;
        return;
    }
    case TravelCode::Enter: leaveForField(state); return;
    default: flyingMove(state, task); return;
    }
}

void stepOnSurface(WorldMapState& state, WorldMapTask& task)
{
    const TravelCode code = checkVehicleButtons(state, task);
    // Getting off works on land only. At sea the GetOff code falls through to surfaceMove, as None
    // and Touch do.
    if (code == TravelCode::GetOff && task.step == kOnGround) {
        const std::optional<s32> heading = findLandingHeading(state, task);
        if (!heading)
            return;
        task.step = kSettlingOnGround;
        task.moreWork[kWantedFacing] = *heading;
        task.moreWork[kGoalHeight] = heightUnder(state, task);
        startAtVehicle(state, task, 2, true);
        stopGroup(state, 1);
        dropPlace(state);
        return;
    }
    if (code == TravelCode::Enter) {
        // At a dock the vehicle first sinks and moves in, and leaveForField waits for kDocked.
        // Otherwise Enter leaves at once.
        if (state.trigger.present && state.trigger.place.kind == TriggerRecord::kDock) {
            task.step = kDocking;
            task.moreWork[kGoalHeight] = 48 * kUnit;
            startAtVehicle(state, task, 2, false);
        } else {
            leaveForField(state);
        }
        return;
    }
    surfaceMove(state, task);
}

void runStep(WorldMapState& state, WorldMapTask& task, s32 slot)
{
    // Both are references into the task, so a goal written in one case is still there on later
    // ticks.
    s32& y = task.position[1];
    s32& goal = task.moreWork[kGoalHeight];
    switch (task.step) {
    case kStanding:
    case kStandingAlso:
        y = heightUnder(state, task) - kUnit;
        addObstacle(state.obstacles, slot, task.position, 64, 1024);
        break;
    case kFlying: stepFlying(state, task); break;
    case kOnGround:
    case kOnSea: stepOnSurface(state, task); break;
    case kTakingOff: {
        // Taken before the rise: a tick that begins at -472 units ends at -480. From then on each
        // tick rises by 8 units and is put back to -480, so the vehicle holds its height until the
        // camera's signal arrives.
        const bool high = y <= -0x1D8000;
        y -= 8 * kUnit;
        if (high) {
            y = -0x1E0000;
            if (task.signal == kCameraReady) {
                task.moreWork[kTurnState] = 0;
                task.step = kFlying;
                task.signal = 0;
                state.playSong(1);
            }
        }
        break;
    }
    case kSettlingAboard:
        y += kUnit / 2;
        if (y >= goal) {
            y = goal;
            task.step = kOnGround;
            // Models 1 to 3 stay hidden while driving; kSettlingOnGround shows them again when the
            // party gets down.
            setModelsHidden(state, kSecondModel, kSecondRotor, 1);
        }
        break;
    case kLandingFromAir: {
        const s32 before = y;
        y += 8 * kUnit;
        if (y >= goal) {
            y = goal;
            task.step = kStandingAlso;
            state.playSong(0);
            state.signalWorldMapTask(9, kSlowDown);
            state.signalWorldMapTask(10, kSlowDown);
            setPartyDown(state, task);
            stopGroup(state, 0);
            stopGroup(state, 1);
        } else if (task.moreWork[kLeg] == 1 && before > -0x208000) {
            // Starts the group once, on a tick that began lower than 520 units (0x208000) and has
            // not reached the ground. A landing from -480 units meets this on its first tick. The
            // group is placed at goal, the ground's height, not at the vehicle's.
            task.moreWork[kLeg] = 0;
            startGroupAt(state, groundUnder(state, task) == 3 ? 62 : 61, task.x(), goal, task.z(), std::nullopt);
        }
        // movesByItself leaves landing out, so endOfTick does not set the focus and only its
        // height follows here.
        state.viewFocus[1] = y;
        break;
    }
    case kSettlingOnGround:
        // Undoes the settling at the same half unit per tick: from 24 units below the ground's
        // height this takes 48 ticks.
        y -= kUnit / 2;
        if (y <= goal) {
            y = goal;
            task.step = kStandingAlso;
            setPartyDown(state, task);
            setModelsHidden(state, kSecondModel, kSecondRotor, 0);
        }
        state.viewFocus[1] = y;
        break;
    case kDocking:
        y += 2 * kUnit;
        if (y >= goal) {
            y = goal;
            stopGroup(state, 2);
            setModelsHidden(state, kVehicleModel, kSecondRotor, 1);
            task.step = kDockWalk;
            aimTask(state, task, {19264 * kUnit, goal, 7168 * kUnit});
        }
        break;
    case kDockWalk:
        if (walkLeg(state, task))
            task.step = kDocked;
        // walkLeg hands over the whole position, so the height is put back to the dock's depth
        // after it.
        y = goal;
        break;
    case kDocked:
        // kDocked lasts one tick. No case handles kStaysDocked, so leaveForField is called once
        // and the vehicle then stays put.
        task.step = kStaysDocked;
        leaveForField(state);
        break;
    case kArriving:
        y = 48 * kUnit;
        task.step = kArrivalWalk;
        aimTask(state, task, {18743 * kUnit, 48 * kUnit, 8674 * kUnit});
        state.setFocus(task);
        setModelsHidden(state, kVehicleModel, kSecondRotor, 1);
        rotateModels(state, task);
        break;
    case kArrivalWalk:
        if (walkLeg(state, task)) {
            task.step = kArrivalDescent;
            // The goal depends on where the walk ended, so it can only be measured now. With a
            // ground height of 0 it is 24 units, and kArrivalDescent goes from 48 to 24 in 12
            // ticks.
            goal = heightUnder(state, task) + kAboveGround;
            startGroupAt(state, 2, task.x(), goal, task.z(), ShortVector{});
            setModelsHidden(state, kVehicleModel, kVehicleModel, 0);
        }
        y = 48 * kUnit;
        break;
    case kArrivalDescent:
        y -= 2 * kUnit;
        if (y <= goal) {
            y = goal;
            stopGroup(state, 2);
            task.step = kOnGround;
        }
        break;
    case kGroundJourney:
    case kGroundLeg:
    case kGroundEnd:
    case kSeaJourney:
    case kSeaLeg:
    case kSeaEnd: journeyStep(state, task); break;
    case kLastFlight: {
        task.step = kLastFlightClimb;
        state.signalWorldMapTask(10, 17);
        // The flight begins at -256 units. This setup tick falls through into the next case, so it
        // already counts and moves as well.
        y = -0x100000;
        task.facing = 512;
        task.work[0] = rsin(512);
        task.work[2] = -rcos(512);
        task.tickCounter = 90;
        task.moreWork[kWantedFacing] = 0;
        rotateModels(state, task);
        [[fallthrough]];
    }
    case kLastFlightClimb:
    case kLastFlightHigh: {
        // A count of 90 gives 91 ticks and one of 180 gives 181. The tick on which a count runs
        // out still moves at the old speed.
        if (countDown(task)) {
            if (task.step == kLastFlightClimb) {
                task.tickCounter = 180;
                task.step = kLastFlightHigh;
                state.signalWorldMapTask(9, 17);
            } else {
                task.step = kLastFlightSweep;
                task.tickCounter = 120;
                state.playEffect(56);
            }
        }
        const s32 before = y;
        lastFlightMove(state, task, 12, true);
        // y grows by one unit per tick from -256, so the 241st tick begins at -16 units and the
        // 272nd at 15. The bounds shut out -17 and 16, which leaves these 32 ticks for group 63.
        if (before >= -0x10FFF && before <= 0xFFFF)
            startAtVehicle(state, task, 63, true);
        else
            stopGroup(state, 63);
        break;
    }
    case kLastFlightSweep:
        if (countDown(task)) {
            task.step = kLastFlightAway;
            task.tickCounter = 90;
        }
        lastFlightMove(state, task, 8, true);
        // The step may have changed just above, so the group stops on the very tick that ends the
        // sweep. Until then it is placed at height 0, whatever the vehicle's y is.
        if (task.step == kLastFlightSweep)
            startGroupAt(state, 43, task.x(), 0, task.z(), std::nullopt);
        else
            stopGroup(state, 43);
        break;
    case kLastFlightAway:
    case kLastFlightEnd:
        // The first time the count runs out, the screen is covered and a count of 64 begins; the
        // second time, the journey ends. The vehicle keeps moving throughout.
        if (countDown(task)) {
            if (task.step == kLastFlightAway) {
                task.step = kLastFlightEnd;
                task.tickCounter = 64;
                coverScreen(state);
            } else {
                endJourney(state, {496, 0});
            }
        }
        lastFlightMove(state, task, 8, false);
        break;
    default: break;
    }
}

// Stores whole units in 16 bits: -480 units becomes 0xFE20, which startVehicle reads back as
// signed. The fraction is lost, so a restart can shift the vehicle by less than a unit.
void storeVehiclePlace(WorldMapState& state, const WorldMapTask& task)
{
    state.setGameWord(world_words::kVehiclePosition, static_cast<u16>(task.x() >> 12));
    state.setGameWord(world_words::kVehiclePosition + 2, static_cast<u16>(task.y() >> 12));
    state.setGameWord(world_words::kVehiclePosition + 4, static_cast<u16>(task.z() >> 12));
    state.setGameWord(world_words::kVehiclePosition + 6, static_cast<u16>(task.facing));
}

// Names the steps that need endOfTick to set the focus. Flying and driving set it in their own
// moves, and the two steps that set the party down move only its height.
bool movesByItself(u16 step)
{
    switch (step) {
    case kTakingOff:
    case kSettlingAboard:
    case kDocking:
    case kDockWalk:
    case kArrivalWalk:
    case kArrivalDescent: return true;
    default:
        return (step >= kGroundJourney && step <= kGroundEnd) || (step >= kSeaJourney && step <= kSeaEnd) ||
               (step >= kLastFlight && step <= kLastFlightEnd);
    }
}

void endOfTick(WorldMapState& state, WorldMapTask& task)
{
    if (movesByItself(task.step))
        state.setFocus(task);
    // Hidden or not, both models follow the task, so one that is shown again is already in place.
    for (const s32 index : {kVehicleModel, kSecondModel})
        if (WorldMapModel* model = worldMapModel(state, index)) {
            model->x = task.x() >> 12;
            model->y = task.y() >> 12;
            model->z = task.z() >> 12;
        }
    storeVehiclePlace(state, task);
    if (task.step == kFlying || task.step == kTakingOff || task.step == kLandingFromAir)
        state.pushMark(2, task.position);
}

} // namespace

// Prepares a task for walkLeg: the facing, the direction in work words 0 and 2, and the goal in
// whole units, so an x of 19264 * kUnit is kept as 19264. The destination's y is not stored, and
// work word 1 keeps its value.
void aimTask(WorldMapState& state, WorldMapTask& task, const LongVector& destination)
{
    const Heading heading = headingTowards({task.x(), task.y(), task.z()}, destination, *state.arctangent);
    task.facing = static_cast<s16>(heading.angle);
    task.work[0] = heading.x;
    task.work[2] = heading.z;
    task.moreWork[kGoalX] = destination.x >> 12;
    task.moreWork[kGoalZ] = destination.z >> 12;
}

// Ends a ride after either kind of landing. kBoarded goes back to 0 so that the next boarding
// counts from the start, and the mask on the vehicle word takes away the aboard bit that
// boardingStep set.
void setPartyDown(WorldMapState& state, WorldMapTask& vehicleTask)
{
    state.signalWorldMapTask(kRotorSlot, kSlowDown);
    state.signalWorldMapTask(1, 3);
    state.signalWorldMapTask(4, 3);
    state.setPartyMemberInGear(0, 1);
    // Member k is reached through slots k + 1 and k + 4: member 1 through 2 and 5, member 2
    // through 3 and 6. 255 marks an empty place, which gets no signals.
    for (const s32 k : {1, 2})
        if (state.partyMember(k) != 255) {
            state.signalWorldMapTask(k + 1, 3);
            state.signalWorldMapTask(k + 4, 3);
            state.setPartyMemberInGear(k, 1);
        }
    setTaskDirection(vehicleTask, {});
    vehicleTask.moreWork[kBoarded] = 0;
    // Off the vehicle: its type and whether the party left it for the field stay, the two bits above go.
    constexpr u16 kKeptBits = world_words::kVehicleTypeBits | world_words::kLeftVehicleBit;
    state.setGameWord(world_words::kVehicleWord, state.gameWord(world_words::kVehicleWord) & kKeptBits);
    state.resetEncounters();
}

namespace {

/// On foot or in gears the vehicle stands where it was left; with the party in gears it is in step 1.
void standOnTheGround(WorldMapState& state, WorldMapTask& task)
{
    if (state.travelMode != 1)
        task.step = kStandingAlso;
    task.position[1] = heightUnder(state, task);
}

} // namespace

// Three layers, each overriding the one before: the stored place words, then the travel mode,
// which uses the start position when the party is aboard, and last the scene number, which
// replaces only the step and, for journeys, the leg.
u16 startVehicle(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    const auto word = [&](s32 i) {
        return static_cast<s16>(state.gameWord(world_words::kVehiclePosition + 2 * i)) * kUnit;
    };
    task.hidden = 0;
    task.position = {word(0), word(1), word(2), 0};
    setTaskDirection(task, {});
    task.moreWork[kFlyingSpeed] = 0;
    task.moreWork[kTurnState] = 0;
    task.moreWork[kGoalHeight] = -0x280000;
    task.moreWork[kClimbState] = 0;
    task.moreWork[kClimb] = 0;
    task.moreWork[kBoarded] = 0;
    task.facing = static_cast<s16>(state.gameWord(world_words::kVehiclePosition + 6));
    const s32 kind = state.vehicleWord() & world_words::kVehicleTypeBits;
    if (kind == 1 || kind == 2)
        task.workShort = 12;
    else if (kind == 3 || kind == 4)
        task.workShort = 32;
    // With kind 0 the task answers asleep, though its place and models are still set up.
    const u16 answer = kind == 0 ? kSleep : kRun;
    switch (state.travelMode) {
    case 1:
    case 2:
    case 3: standOnTheGround(state, task); break;
    case 4:
    case 5:
        task.step = kOnGround;
        task.position = {state.startPosition[0], 0, state.startPosition[2], 0};
        task.facing = static_cast<s16>(state.startFacing);
        task.position[1] = heightUnder(state, task) - 64 * kUnit;
        // The count is left as boardingStep leaves it once everyone is aboard.
        task.moreWork[kBoarded] = state.partyCount;
        state.setFocus(task);
        setModelsHidden(state, kSecondModel, kSecondRotor, 1);
        break;
    case 7:
        task.step = kFlying;
        task.position = {state.startPosition[0], state.startPosition[1], state.startPosition[2], 0};
        task.facing = static_cast<s16>(state.startFacing);
        task.moreWork[kBoarded] = state.partyCount;
        state.setFocus(task);
        break;
    default: break;
    }
    placeVehicleModels(state, task);
    // Stored after the travel mode has chosen the place, so that the first surfaceMove turns from
    // startFacing and not from an older stored facing.
    storeVehiclePlace(state, task);
    switch (state.sceneNumber) {
    case 2: task.step = kArriving; break;
    case 3: task.step = kGroundJourney, task.moreWork[kLeg] = 0; break;
    case 4: task.step = kSeaJourney, task.moreWork[kLeg] = 0; break;
    case 5: task.step = kLastFlight, task.moreWork[kLeg] = 0; break;
    default: break;
    }
    return answer;
}

// Unlike startVehicle, this neither reads the stored place nor resets the work words: the task
// goes on from where it was. Only travel modes 1 to 3 set it on the ground again.
u16 resumeVehicle(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    if (WorldMapModel* model = worldMapModel(state, kVehicleModel)) {
        model->x = task.x() >> 12;
        model->y = task.y() >> 12;
        model->z = task.z() >> 12;
        model->hidden = task.hidden;
    }
    switch (state.travelMode) {
    case 1:
    case 2:
    case 3: standOnTheGround(state, task); break;
    case 4:
    case 5: setModelsHidden(state, kSecondModel, kSecondRotor, 1); break;
    case 6:
    case 7: setModelsHidden(state, kSecondModel, kSecondRotor, 0); break;
    default: break;
    }
    rotateModels(state, task);
    return (state.vehicleWord() & world_words::kVehicleTypeBits) == 0 ? kSleep : kRun;
}

// A step chosen by boardingStep already runs in this tick. The answer is kRun except on the tick
// when the last member boards a vehicle of kind 3.
u16 runVehicle(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    u16 answer = kRun;
    boardingStep(state, task, answer);
    runStep(state, task, slot);
    endOfTick(state, task);
    return answer;
}

} // namespace corvath
