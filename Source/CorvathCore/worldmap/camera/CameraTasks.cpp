/*
 * Runs the world map camera as three tasks, each with a start routine and one for every later
 * tick. One follows the view focus and turns the yaw, one chooses and eases distance and pitch,
 * and one slides the vertical screen centre. They meet in `state.camera`: the distance task places
 * the eye from the yaw and focus height that the follow task writes, and samples the terrain there
 * to choose its setup. Each takes orders through its own signal word, handled before its step. The
 * view matrix is not built here.
 */
#include "worldmap/camera/CameraTasks.h"

#include "worldmap/WorldMapState.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/terrain/TerrainBlocks.h"
#include "worldmap/travel/TravelControls.h"

#include <algorithm>
#include <cstdlib>

namespace corvath {
namespace {

using namespace travel_buttons;

constexpr u16 kRun = taskState(TaskState::Run);
constexpr u16 kSleep = taskState(TaskState::Sleep);
constexpr s32 kVehicleSlot = 7;

// Signals.
constexpr u16 kBehindFocus = 9, kStopTurning = 10, kBackToChoosing = 14, kLookDown = 17;
// Each task reads its own signal word, so numbers repeat: 17 means look down to the distance task
// and yaw 3072 to the follow task, and 9 and 10 differ for all three.
constexpr u16 kToYaw2048 = 15, kToYaw2560 = 16, kToYaw3072 = 17;
constexpr u16 kCameraReady = 11;
constexpr u16 kLowerCentre = 9, kRaiseCentre = 10;

// The follow task: its steps and work words.
enum FollowStep : u16 { kFree = 0, kTurning = 1, kBehind = 2, kFollowOnly = 3, kToSetYaw = 16 };
// The accumulator holds the yaw with 12 fraction bits, so that a turn of less than one unit a tick
// still adds up.
constexpr size_t kGoalYaw = 0, kTurnSpeed = 1, kYawAccumulator = 2, kTurnGoal = 3;
constexpr size_t kMoving = 0; // after the sprite index

// The distance task's.
enum DistanceStep : u16 { kChoosing = 0, kEasing = 1, kTargetOnly = 2, kLookingDown = 3 };
constexpr size_t kChoice = 0, kDistanceGoal = 1, kPitchGoal = 2, kPitchAccumulator = 3;
// A picks the set that supplies the pitches, B the set that supplies the clearances.
constexpr size_t kFlagA = 0, kFlagB = 1; // after the sprite index

// The centre task's.
constexpr size_t kCentreAccumulator = 0;
constexpr s32 kLowCentre = 120, kHighCentre = 140;

// Mode 3, which `TravelMode` does not name, counts as land too.
bool travelsOnLand(s32 mode)
{
    return mode >= 1 && mode <= 5;
}

bool flies(s32 mode)
{
    return mode == 6 || mode == 7;
}

void easeYaw(WorldMapCamera& camera, WorldMapTask& task)
{
    const s32 goal = task.work[kGoalYaw];
    if (camera.yaw == goal) {
        task.work[kYawAccumulator] = goal << 12;
        return;
    }
    // Covers an eighth of the difference each tick, across the 4095 to 0 seam if need be: from
    // 4000 to a goal of 64 the difference -3936 becomes 160, and the yaw moves 20. The mask keeps
    // the accumulator within one turn.
    s32 diff = goal - camera.yaw;
    if (std::abs(diff) >= 3073)
        diff += diff > 0 ? -4096 : 4096;
    task.work[kYawAccumulator] = (task.work[kYawAccumulator] + diff * 512) & 0xFFFFFF;
    camera.yaw = static_cast<s16>(task.work[kYawAccumulator] >> 12);
}

void turnToSetYaw(WorldMapState& state, WorldMapTask& task)
{
    WorldMapCamera& camera = state.camera;
    s32 diff = task.work[kGoalYaw] - camera.yaw;
    if (std::abs(diff) >= 2049)
        diff += diff > 0 ? -4096 : 4096;
    // The clamp caps the pace: 384 >> 3 is 48 units a tick for `kBehind`, 384 >> 5 is 12 for
    // `kToSetYaw`. Near the goal the turn slows down.
    diff = std::clamp(diff, -384, 384);
    const s32 shift = task.step == kBehind ? 3 : 5;
    task.work[kYawAccumulator] = (task.work[kYawAccumulator] + ((diff << 12) >> shift)) & 0xFFFFFF;
    camera.yaw = static_cast<s16>(task.work[kYawAccumulator] >> 12);
    // The turn ends only when the position has caught up as well. `followFocus` runs later in the
    // tick, so `kMoving` is the last tick's answer.
    if (camera.yaw == task.work[kGoalYaw] && task.moreWork[kMoving] == 0) {
        const bool behind = task.step == kBehind;
        task.step = kFollowOnly;
        if (behind)
            state.signalWorldMapTask(kVehicleSlot, kCameraReady);
    }
}

void freeTurn(const WorldMapState& state, WorldMapTask& task)
{
    const u16 buttons = state.pad.held & ~state.pad.third;
    // With both buttons held L1 wins. Either one starts a turn of 512, an eighth of a circle, and
    // 3584 is -512 within one turn.
    if ((buttons & kR1) && !(buttons & kL1)) {
        task.work[kTurnSpeed] = 64;
        task.work[kTurnGoal] = (task.work[kGoalYaw] + 512) & 4095;
        task.step = kTurning;
    } else if (buttons & kL1) {
        task.work[kTurnSpeed] = -64;
        task.work[kTurnGoal] = (task.work[kGoalYaw] + 3584) & 4095;
        task.step = kTurning;
    }
}

void followFocus(WorldMapState& state, WorldMapTask& task)
{
    const WorldPosition& focus = state.viewFocus;
    if (focus[0] == task.position[0] && focus[1] == task.position[1] && focus[2] == task.position[2])
        return;
    s32& x = task.position[0];
    s32& y = task.position[1];
    s32& z = task.position[2];
    switch (task.step) {
    case kFree:
    case kTurning:
    case kBehind:
    case kToSetYaw: {
        // The difference is wrapped first, so that the camera crosses the map's seam instead of
        // travelling back over the whole map.
        s32 dx = focus[0] - x, dz = focus[2] - z;
        state.terrain.wrapDelta(dx, dz);
        dx >>= 3;
        dz >>= 3;
        // Easing by eighths would creep at the end, so x and z snap to the focus once both are
        // within about an eighth of a unit.
        if (std::abs(dx) > 63 || std::abs(dz) > 63) {
            x += dx;
            z += dz;
            task.moreWork[kMoving] = 1;
        } else {
            x = focus[0];
            z = focus[2];
            task.moreWork[kMoving] = 0;
        }
        y += (focus[1] - y) >> 3;
        break;
    }
    case kFollowOnly:
        x = focus[0];
        z = focus[2];
        y += (focus[1] - y) >> 4;
        break;
    default: break;
    }
}

const CameraPitchSet& pitchSet(const WorldMapState& state, bool flag)
{
    return state.programTables->cameraPitches[flag ? 1 : 0];
}

struct Candidate {
    bool taken = false;
    s32 lowest = 0; ///< the lowest ground round the eye, not above 0
};

Candidate trySetup(const WorldMapState& state, s32 i, bool flagA, bool flagB, s32 clearHeight)
{
    const WorldMapCamera& camera = state.camera;
    const s32 distance = state.programTables->cameraDistances[i] - (camera.projectionDistance / 2) * 4096;
    const ShortVector eye =
        orbitEyeOffset(camera.focusHeight >> 12, distance, pitchSet(state, flagA).pitches[i], camera.yaw);
    constexpr s32 kGrid = 0x80000, kRound = ~(kGrid - 1);
    // The six by six samples start three cells of 128 units before the eye's cell. The map's z
    // runs against the eye offset's, hence the minus. The rounding mask needs a cell size that is
    // a power of two.
    const s32 x0 = (camera.focusX + eye.x * 4096 - 0x180000) & kRound;
    const s32 z0 = ((camera.focusZ - eye.z * 4096) & kRound) - 0x180000;
    s32 lowest = 0;
    for (s32 row = 0; row < 6; ++row)
        for (s32 column = 0; column < 6; ++column) {
            s32 x = x0 + column * kGrid, z = z0 + row * kGrid;
            state.terrain.wrapPosition(x, z);
            lowest = std::min(lowest, TerrainBlock::height(state.terrain.vertexWordAt(x, z)));
        }
    // Up is negative y for the camera, so the smaller number is the higher one. With a clearance
    // of -600 and a `clearHeight` of 80, a `lowest` of -50 passes, as -520 < -400, but -70 fails
    // against -560.
    return {pitchSet(state, flagB).clearances[i] + clearHeight < lowest * 8, lowest};
}

} // namespace

s32 chooseCameraSetup(const WorldMapState& state, s32 current, bool flagA, bool flagB)
{
    const s32 clearHeight = (state.viewFocus[1] >> 12) + 80;
    s32 result = 3;
    s32 lowest = 0;
    for (s32 i = 0; i < 3; ++i) {
        const Candidate candidate = trySetup(state, i, flagA, flagB, clearHeight);
        lowest = candidate.lowest;
        if (candidate.taken) {
            result = i;
            break;
        }
    }
    // Damps the switching: a lower setup replaces the current one only when the current clearance
    // is more than 64 units from the ground value. The range check also guards the table index.
    if (result < current && current >= 0 && current < 4 &&
        std::abs(clearHeight + pitchSet(state, false).clearances[current] - lowest * 8) <= 64)
        return current;
    return result;
}

u16 startFollowCamera(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    task.position = state.viewFocus;
    camera.roll = 0;
    camera.yaw = static_cast<s16>(state.viewFocusFacing);
    task.work[kGoalYaw] = state.viewFocusFacing;
    task.work[kYawAccumulator] = state.viewFocusFacing << 12;
    // In this step neither the buttons nor the easing touch the yaw.
    if (flies(state.travelMode))
        task.step = kFollowOnly;
    return kRun;
}

u16 runFollowCamera(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    switch (task.signal) {
    case kToYaw2048:
    case kToYaw2560:
    case kToYaw3072:
        task.step = kToSetYaw;
        // Relies on the three signals being consecutive: 16 gives 2560.
        task.work[kGoalYaw] = 2048 + 512 * (task.signal - kToYaw2048);
        break;
    case kStopTurning:
        task.step = kFree;
        task.work[kGoalYaw] = camera.yaw;
        break;
    case kBehindFocus:
        task.step = kBehind;
        task.work[kGoalYaw] = state.viewFocusFacing;
        // `turnToSetYaw` derives the yaw from the accumulator alone, so a stale one would make the
        // camera jump.
        task.work[kYawAccumulator] = camera.yaw << 12;
        break;
    default: break;
    }
    task.signal = 0;
    switch (task.step) {
    case kFree:
        freeTurn(state, task);
        easeYaw(camera, task);
        break;
    case kTurning:
        task.work[kGoalYaw] = (task.work[kGoalYaw] + task.work[kTurnSpeed]) & 4095;
        // Testing for equality works because 512 is a multiple of the speed: the goal lands on the
        // mark after eight ticks. A speed that does not divide 512 would step past it.
        if (task.work[kGoalYaw] == task.work[kTurnGoal])
            task.step = kFree;
        easeYaw(camera, task);
        break;
    case kBehind:
    case kToSetYaw: turnToSetYaw(state, task); break;
    default: break;
    }
    followFocus(state, task);
    state.terrain.wrapPosition(task.position[0], task.position[2]);
    camera.focusX = task.position[0];
    camera.focusHeight = task.position[1];
    camera.focusZ = task.position[2];
    camera.focusFourth = task.position[3];
    return kRun;
}

u16 startCameraDistance(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    // Mode 6 is left out and keeps the distance, pitch and flags it finds.
    if (travelsOnLand(state.travelMode) || state.travelMode == 7) {
        const bool flying = state.travelMode == 7;
        task.work[kChoice] = 3;
        camera.distance = flying ? 0x280000 : 0x460000;
        camera.pitch = -608;
        task.moreWork[kFlagA] = task.moreWork[kFlagB] = flying ? 1 : 0;
    }
    return kRun;
}

u16 runCameraDistance(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    const auto choose = [&] {
        const s32 choice =
            chooseCameraSetup(state, task.work[kChoice], task.moreWork[kFlagA] != 0, task.moreWork[kFlagB] != 0);
        if (choice == task.work[kChoice])
            return false;
        task.work[kChoice] = choice;
        task.work[kDistanceGoal] = state.programTables->cameraDistances[choice];
        task.work[kPitchGoal] = pitchSet(state, task.moreWork[kFlagA] != 0).pitches[choice];
        return true;
    };
    switch (task.signal) {
    case kBehindFocus:
    case kStopTurning:
        task.moreWork[kFlagA] = task.moreWork[kFlagB] = task.signal == kBehindFocus ? 1 : 0;
        // Recorded as 1, setup 0 counts as a change when it is chosen again, and its goals are
        // then loaded from the newly selected set.
        if (task.work[kChoice] == 0)
            task.work[kChoice] = 1;
        break;
    case kBackToChoosing:
        task.step = kChoosing;
        camera.aimMode = 0;
        break;
    case kLookDown:
        camera.distance = 0x400000;
        task.work[kPitchGoal] = -256;
        task.step = kLookingDown;
        break;
    default: break;
    }
    task.signal = 0;
    switch (task.step) {
    case kChoosing:
        if (choose()) {
            task.step = kEasing;
            task.tickCounter = 0;
            task.work[kPitchAccumulator] = camera.pitch << 12;
        }
        break;
    case kEasing: {
        // Looks at the terrain again every fifth tick, so the goals can change during the easing.
        if (task.tickCounter > 4) {
            choose();
            task.tickCounter = 0;
        }
        const s32 goal = task.work[kDistanceGoal];
        // Shrinks by 2 units a tick and may pass the goal by less than that; the growing branch
        // then brings it back. Growth is an eighth of the rest, at most 8 units a tick, and snaps
        // below an eighth of a unit.
        if (goal < camera.distance)
            camera.distance -= 0x2000;
        else if (goal - camera.distance >= 0x200)
            camera.distance += std::min(goal - camera.distance, 0x40000) / 8;
        else
            camera.distance = goal;
        const s32 pitchGoal = task.work[kPitchGoal];
        // Falls by a thirty-second of the difference but rises at a steady pace, about 0.95 units
        // a tick for setup 0 and half that for the others. Neither can skip the goal, which the
        // equality test below needs.
        if (pitchGoal < camera.pitch)
            task.work[kPitchAccumulator] += (pitchGoal - camera.pitch) * 128;
        else if (pitchGoal > camera.pitch)
            task.work[kPitchAccumulator] += task.work[kChoice] == 0 ? 3890 : 1945;
        camera.pitch = static_cast<s16>(task.work[kPitchAccumulator] >> 12);
        if (camera.distance == goal && camera.pitch == pitchGoal)
            task.step = kChoosing;
        break;
    }
    case kTargetOnly: camera.target = {0, static_cast<s16>(camera.focusHeight >> 12), 0}; break;
    case kLookingDown:
        // Two a tick, and no further than the goal.
        if (camera.pitch < task.work[kPitchGoal])
            camera.pitch = static_cast<s16>(std::min<s32>(camera.pitch + 2, task.work[kPitchGoal]));
        break;
    default: break;
    }
    // Done even when distance and pitch rest, since the follow task may have changed the yaw or
    // the focus height.
    if (task.step != kTargetOnly)
        orbitWorldMapCamera(camera, camera.distance, {camera.pitch, camera.yaw, camera.roll});
    ++task.tickCounter;
    return kRun;
}

u16 startProjectionCentre(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    if (travelsOnLand(state.travelMode)) {
        camera.screenCentreY = kHighCentre;
    } else if (flies(state.travelMode)) {
        camera.screenCentreY = kLowCentre;
        // The first run takes 120 to 119, puts it back to 120 and ends at step 0, after which the
        // task can sleep.
        task.step = 1;
    }
    task.work[kCentreAccumulator] = camera.screenCentreY << 12;
    return kRun;
}

u16 runProjectionCentre(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    if (task.step == 0 && task.signal == 0)
        return kSleep;
    if (task.signal == kRaiseCentre) {
        task.signal = 0;
        task.step = 2;
    } else if (task.signal == kLowerCentre) {
        task.signal = 0;
        task.step = 1;
    }
    s32& accumulator = task.work[kCentreAccumulator];
    if (task.step == 1) {
        // One row a tick: from 140 the centre reaches 120 after 20 ticks, and the 21st, at 119,
        // restores the limit and ends the slide.
        accumulator -= 4096;
        camera.screenCentreY = accumulator >> 12;
        if (camera.screenCentreY < kLowCentre) {
            camera.screenCentreY = kLowCentre;
            accumulator = kLowCentre << 12;
            task.step = 0;
        }
    } else if (task.step == 2) {
        accumulator += 4096;
        camera.screenCentreY = accumulator >> 12;
        if (camera.screenCentreY > kHighCentre) {
            camera.screenCentreY = kHighCentre;
            accumulator = kHighCentre << 12;
            task.step = 0;
        }
    }
    return kRun;
}

} // namespace corvath
