// The task routines of cutscene scene 15, the flight: a vehicle flies its course from the entrance's cutscene
// point with five rings behind it, lands or vanishes, and a ring pair widens where it came down; the camera
// switches between fixed views and glides after it. The entrance record's director gives the cues.
#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneCamera.h"
#include "worldmap/cutscenes/CutsceneDirector.h"
#include "worldmap/cutscenes/CutsceneOperations.h"
#include "worldmap/cutscenes/CutsceneRings.h"
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"
#include "worldmap/cutscenes/CutsceneTables.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"
#include "worldmap/cutscenes/SceneFifteenEntrance.h"
#include "worldmap/cutscenes/scenes/SceneModelMoves.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/scene/SceneFrame.h"

#include <algorithm>
#include <array>

namespace corvath {
namespace {

/// Whole units as 20.12; every figure here is a multiple of 1/4096.
constexpr s32 fixed(double units)
{
    // The cast truncates, so a figure finer than 1/4096 would lose its remainder towards zero.
    // fixed(-66.8125) gives -273664, which is exactly -2138 * 128.
    return static_cast<s32>(units * 4096);
}

// The scene's slots.
constexpr s32 kCameraSlot = 2;
constexpr s32 kVehicleSlot = 3;
// The ring slots 4 to 8 double as the rings' model indices: the ring routines read
// state.models[slot] directly. Moving a slot therefore moves its model too.
constexpr s32 kFirstRingSlot = 4;
constexpr s32 kLastRingSlot = 8;
constexpr s32 kRingPairSlot = 9;

// The least number of models the start routines accept. The fault text in hasSceneModels spells
// the figure out as 11, so the two have to change together.
constexpr s32 kSceneModels = 11;
constexpr s32 kVehicleModel = 1;
constexpr s32 kRingPairModel = 9;

// The emitter groups: the vehicle's landing, its trail, the rings' sparks and the ring pair's burst.
constexpr s32 kLandingGroup = 32;
constexpr s32 kSecondLandingGroup = 33;
constexpr s32 kTrailGroup = 34;
constexpr std::array<s32, 2> kRingGroups{35, 36};
constexpr std::array<s32, 3> kBurstGroups{37, 38, 39};

/// The vehicle's and the rings' tilt onto the course, 4.12.
constexpr Matrix kCourseTilt{{{{3494, 0, 2138}, {0, -4096, 0}, {-2138, 0, 3494}}}};
// A direction of length one in 4.12, since 2138 and 3494 square and add up to about 4096 squared.
// A tick moves the vehicle 128 times this, or 128 units along the course: 66.8125 down in x and
// 109.1875 up in z. The same two figures make up kCourseTilt.
constexpr LongVector kCourseVelocity{-2138, 0, 3494};
/// The course's tick, one velocity times 128.
constexpr LongVector kCourseMove{fixed(-66.8125), 0, fixed(109.1875)};

// Raises the fault as well as answering, so it suits the start routines. The run routines compare
// the size quietly instead and would not raise the fault again on each tick.
bool hasSceneModels(WorldMapState& state)
{
    const s32 models = static_cast<s32>(state.models.size());
    if (models >= kSceneModels)
        return true;
    state.setFault("scene 15 has ", models, " models where it moves 11");
    return false;
}

void signalRings(WorldMapState& state, u16 value)
{
    for (s32 slot = kFirstRingSlot; slot <= kLastRingSlot; ++slot)
        state.signalWorldMapTask(slot, value);
}

/// The trail's and the rings' spark rotation: a turn about y onto the course.
ShortVector courseRotation(const WorldMapState& state)
{
    // The two figures are the course's x and z parts, which gives about 358 of 4096 to the turn,
    // or some 31 degrees. The mask keeps the angle within one turn.
    return {0, static_cast<s16>(ratan2(2138, 3494, *state.arctangent) & 4095), 0};
}

// The director.

void playEffects(WorldMapState& state, std::span<const u16> effects)
{
    for (const u16 effect : effects)
        state.playEffect(effect);
}

// Turns the director's current value into signals, fades and sounds for the other tasks. A handled
// value is replaced by kDirectorWaits at the end, so its cue fires once and not on every tick.
void flightEvent(WorldMapState& state, WorldMapTask& task, const EntranceRecord& record)
{
    switch (director_task::value(task)) {
    // Returns instead of breaking, because the kDirectorWaits written at the end would overwrite
    // whatever value stepDirector has just read.
    case 1: stepDirector(state, task, record.director); return;
    case 2:
        playEffects(state, std::array<u16, 3>{28, 29, 30});
        state.signalWorldMapTask(kCameraSlot, 2);
        state.signalWorldMapTask(kVehicleSlot, 2);
        signalRings(state, 3);
        break;
    case 3:
        // Vehicle signal 3 puts the vehicle at another point of its course. The particles already
        // in the air belong to the old place, so they are cleared before the jump.
        for (const s32 group : {kTrailGroup, kRingGroups[0], kRingGroups[1]})
            clearGroupParticles(state.emitters, group);
        state.signalWorldMapTask(kCameraSlot, 3);
        state.signalWorldMapTask(kVehicleSlot, 3);
        signalRings(state, 3);
        break;
    case 4:
        state.signalWorldMapTask(kCameraSlot, 4);
        state.signalWorldMapTask(kVehicleSlot, 4);
        signalRings(state, 3);
        break;
    case 5: state.signalWorldMapTask(kCameraSlot, 5); break;
    case 6: startFade(state, 13, 1, 64); break;
    case 7:
        // Vehicle signal 5 starts the descent, and ring signal 4 brings the rings back at full
        // size with a countdown of 4 ticks before they shrink.
        state.signalWorldMapTask(kVehicleSlot, 5);
        signalRings(state, 4);
        startFade(state, 12, 1, 64);
        break;
    case 8: state.signalWorldMapTask(kCameraSlot, 6); break;
    case 9: startFade(state, 13, 1, 128); break;
    case 10:
        startFade(state, 12, 1, 128);
        state.signalWorldMapTask(kRingPairSlot, 1);
        state.signalWorldMapTask(kCameraSlot, 7);
        break;
    case 16:
    case 24:
        state.signalWorldMapTask(kCameraSlot, 4);
        // The vehicle takes the director's value itself as its signal, so 16 and 24 must stay the
        // same number in this switch, in takeVehicleSignal and in VehicleStep.
        state.signalWorldMapTask(kVehicleSlot, director_task::value(task));
        signalRings(state, 3);
        break;
    case 17: state.signalWorldMapTask(kCameraSlot, 16); break;
    case 18: state.signalWorldMapTask(kCameraSlot, 17); break;
    case 25: state.signalWorldMapTask(kCameraSlot, 24); break;
    case 61: playEffects(state, record.effects); break;
    case 62: playEffects(state, std::array<u16, 3>{25, 26, 27}); break;
    case 63: startFade(state, 13, 2, 4); break;
    case 64: endCutscene(state, task); break;
    default: return; // the value stays
    }
    director_task::value(task) = kDirectorWaits;
}

// Reads entry 0 at once and then sets the index to 1, so that stepDirector goes on from the second
// entry rather than reading the first one twice. Without an entrance record there is no script to
// read and the start answers 0.
u16 startFlightDirector(WorldMapState& state, s32 slot)
{
    const EntranceRecord* record = sceneFifteenEntrance(state);
    if (!record)
        return 0;
    WorldMapTask& task = state.tasks[slot];
    director_task::entryIndex(task) = 0;
    readDirectorEntry(state, task, record->director);
    director_task::entryIndex(task) = 1;
    return taskState(TaskState::Run);
}

u16 runFlightDirector(WorldMapState& state, s32 slot)
{
    const EntranceRecord* record = sceneFifteenEntrance(state);
    if (!record)
        return taskState(TaskState::Run);
    WorldMapTask& task = state.tasks[slot];
    flightEvent(state, task, *record);
    // After a fault the task's own state is handed back as it stands; otherwise the task asks to
    // run again.
    return state.faulted() ? task.state : taskState(TaskState::Run);
}

// The camera.

namespace flight_camera {
/// 20.12, added to the pitch as it glides.
inline s32& glideSpeed(WorldMapTask& task)
{
    // The sweep's end loads this field too, and swing then adds it to the yaw instead of the
    // pitch. The two uses can share it because a task is in one step at a time.
    return task.moreWork[4];
}
/// 20.12, taken off the yaw once the last glide has landed.
inline s32& turnSpeed(WorldMapTask& task)
{
    return task.moreWork[5];
}
} // namespace flight_camera

// Signals start steps 1, 3, 5, 16 and 24; the others are reached from within. A glide leads to its
// shake or turn (1 to 2, 16 to 17, 24 to 25), the sweep leads to the swing, and the swing and the
// quake end in kCameraStill. Signal numbers are not step numbers: signal 5 starts step 1, and
// signal 17 starts step 16.
enum CameraStep : u16 {
    kCameraStill = 0,
    kGlide = 1,
    kGlideShakes = 2,
    kSweep = 3,
    kSwing = 4,
    kQuakeFades = 5,
    kSecondGlide = 16,
    kSecondGlideShakes = 17,
    kThirdGlide = 24,
    kThirdGlideTurns = 25,
};

// The distance is 20.12 and the angles count 4096 to the turn, so a yaw of 2400 is about 211
// degrees.
struct CameraView {
    s32 distance = 0;
    s16 pitch = 0;
    s16 yaw = 0;
};

/// What a camera signal does; a step of -1 leaves the step, a zero distance sets no view, a zero field no value.
struct CameraSignal {
    u16 signal = 0;
    s32 step = -1;
    CameraView view;
    s32 glideSpeed = 0;
    s32 shakeAmplitude = 0;
};

// Signals 1 to 4 are plain cuts: they set a view and let the running step go on. Signal 6 does
// more at once: it cuts to a view, starts the sweep and sets a shake of 4096. Signal 17 starts the
// second glide's step from a new view, but its zero speed leaves the speed that the glide has
// built up.
constexpr std::array<CameraSignal, 10> kCameraSignals{{
    {1, -1, {fixed(1280), 336, 3920}, 0, 0},
    {2, -1, {fixed(1232), 3168, 896}, 0, 0},
    {3, -1, {fixed(1024), 48, 352}, 0, 0},
    {4, -1, {fixed(1024), 48, 2400}, 0, 0},
    {5, kGlide, {}, fixed(-8), 0},
    {6, kSweep, {fixed(512), -88, 3672}, 0, 4096},
    {7, kQuakeFades, {}, 0, 262144},
    {16, kSecondGlide, {}, fixed(-8), 0},
    {17, kSecondGlide, {fixed(1024), 224, 1944}, 0, 4096},
    {24, kThirdGlide, {}, fixed(-8), 0},
}};

void takeCameraSignal(WorldMapState& state, WorldMapTask& task)
{
    const auto found = std::find_if(kCameraSignals.begin(), kCameraSignals.end(),
                                    [&](const CameraSignal& entry) { return entry.signal == task.signal; });
    // No entry has signal 0, so a tick without a signal ends here too. A signal that is not in the
    // table stays in the task uncleared.
    if (found == kCameraSignals.end())
        return;
    task.signal = 0;
    if (found->step >= 0)
        task.step = static_cast<u16>(found->step);
    if (found->view.distance != 0) {
        state.camera.distance = found->view.distance;
        state.camera.pitch = found->view.pitch;
        state.camera.yaw = found->view.yaw;
        // The views carry no roll, so a cut also levels the camera.
        state.camera.roll = 0;
    }
    if (found->glideSpeed != 0)
        flight_camera::glideSpeed(task) = found->glideSpeed;
    if (found->shakeAmplitude != 0)
        camera_task::shakeAmplitude(task) = found->shakeAmplitude;
}

/// Where a glide's focus stops (x below, z above) and where it is then put.
struct GlideStop {
    // The limits lie exactly one tick's move short of the resting place: 8160.8125 - 66.8125 is
    // 8094 and 22826.8125 + 109.1875 is 22936. A focus inside them would reach or overshoot the
    // place with its next move, so it is put there instead.
    s32 belowX, aboveZ;
    s32 x, z;
};

constexpr GlideStop kFirstGlideStop{fixed(8160.8125), fixed(22826.8125), fixed(8094), fixed(22936)};
constexpr GlideStop kThirdGlideStop{fixed(8596.8125), fixed(23093.8125), fixed(8530), fixed(23203)};

void landGlide(WorldMapTask& task)
{
    switch (task.step) {
    case kGlide:
        task.step = kGlideShakes;
        camera_task::shakeAmplitude(task) = 65536;
        break;
    case kSecondGlide:
        task.step = kSecondGlideShakes;
        camera_task::shakeAmplitude(task) = 32768;
        break;
    default:
        task.step = kThirdGlideTurns;
        flight_camera::turnSpeed(task) = 65536;
        break;
    }
}

// Carries the focus along the vehicle's course at the vehicle's own pace while the camera draws
// back 8 units a tick. The speed starts at -8 and gains 768/4096 a tick, so the pitch first falls
// and begins to rise about 48 ticks later, up to the limit of 128. The tick that lands still gets
// its pitch, yaw and distance change.
void glide(WorldMapState& state, WorldMapTask& task)
{
    WorldMapCamera& camera = state.camera;
    // The second glide shares the first one's stop. This has to be chosen before landGlide changes
    // the step.
    const GlideStop& stop = task.step == kThirdGlide ? kThirdGlideStop : kFirstGlideStop;
    if (camera.focusX < stop.belowX && camera.focusZ > stop.aboveZ) {
        camera.focusX = stop.x;
        camera.focusZ = stop.z;
        landGlide(task);
    } else {
        camera.focusZ += kCourseMove.z;
        camera.focusX += kCourseMove.x;
    }
    state.terrain.wrapPosition(task.position[0], task.position[2]);
    s32& speed = flight_camera::glideSpeed(task);
    camera.pitch = static_cast<s16>(camera.pitch + (speed >> 12));
    camera.yaw = static_cast<s16>(camera.yaw - 8);
    speed += 768;
    camera.distance += fixed(8);
    camera.pitch = std::min<s16>(camera.pitch, 128);
}

// Lowers the amplitude to floor - by and holds it there. Both callers settle at 4096, from 4224 -
// 128 and from 4608 - 512. The first takes 480 ticks from 65536, the second 56 ticks from 32768.
void sinkShake(WorldMapTask& task, s32 floor, s32 by)
{
    s32& amplitude = camera_task::shakeAmplitude(task);
    amplitude = std::max(amplitude, floor) - by;
}

void sweep(WorldMapState& state, WorldMapTask& task)
{
    WorldMapCamera& camera = state.camera;
    // Tested before the move, with limits one move away from the end: 5348.25 - 76.25 is 5272 and
    // 19287.34375 - 101.34375 is 19186. Here z falls, so both comparisons are "below", unlike in a
    // glide.
    const bool arrives = camera.focusX < fixed(5348.25) && camera.focusZ < fixed(19287.34375);
    camera.focusX -= fixed(76.25);
    camera.focusHeight += fixed(15.96875);
    camera.focusZ -= fixed(101.34375);
    if (arrives) {
        camera.focusX = fixed(5272);
        camera.focusZ = fixed(19186);
        task.step = kSwing;
        // The swing takes over at 32 a tick, the same yaw rate the sweep uses below, so the turn
        // goes on without a jerk.
        flight_camera::glideSpeed(task) = fixed(32);
    }
    state.terrain.wrapPosition(task.position[0], task.position[2]);
    camera.distance += fixed(32);
    camera.pitch = static_cast<s16>(camera.pitch - 4);
    camera.yaw = static_cast<s16>(camera.yaw + 32);
}

// Turns on from the sweep and slows by half a yaw unit a tick. From 32 the steps add up to 1024, a
// quarter turn, over 64 ticks; the tick after that finds a speed of 0 and ends the step.
void swing(WorldMapState& state, WorldMapTask& task)
{
    s32& speed = flight_camera::glideSpeed(task);
    state.camera.yaw = static_cast<s16>(state.camera.yaw + (speed >> 12));
    const s32 before = speed;
    speed -= 2048;
    if (before <= 2047) {
        speed = 0;
        task.step = kCameraStill;
    }
}

// Takes 8192 off a tick and ends as soon as less than one and a half steps are left, so the
// amplitude cannot go below zero. From 262144 the 32nd call finds 8192 and sets kStillShake.
void fadeQuake(WorldMapTask& task)
{
    s32& amplitude = camera_task::shakeAmplitude(task);
    const s32 before = amplitude;
    amplitude -= 8192;
    if (before <= 12287) {
        amplitude = kStillShake;
        task.step = kCameraStill;
    }
}

// Slows from 16 yaw units a tick to none in 128 ticks. The speed is raised to at least 512 before
// 512 is taken off, so it rests at 0 and the step can stay set without turning the camera further.
void turnAfterGlide(WorldMapState& state, WorldMapTask& task)
{
    s32& speed = flight_camera::turnSpeed(task);
    state.camera.yaw = static_cast<s16>(state.camera.yaw - (speed >> 12));
    speed = std::max(speed, 512) - 512;
}

void stepFlightCamera(WorldMapState& state, WorldMapTask& task)
{
    switch (task.step) {
    case kGlide:
    case kSecondGlide:
    case kThirdGlide: glide(state, task); break;
    case kGlideShakes: sinkShake(task, 4224, 128); break;
    case kSecondGlideShakes: sinkShake(task, 4608, 512); break;
    case kSweep: sweep(state, task); break;
    case kSwing: swing(state, task); break;
    case kQuakeFades: fadeQuake(task); break;
    case kThirdGlideTurns: turnAfterGlide(state, task); break;
    default: break;
    }
}

u16 startFlightCamera(WorldMapState& state, s32 slot)
{
    placeCutsceneCamera(state, state.tasks[slot]);
    return taskState(TaskState::Run);
}

u16 runFlightCamera(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    // The signal comes first so that a cut is used by this tick's orbit. The step runs after the
    // orbit, so its changes to pitch, yaw and distance reach the orbit on the next tick, and the
    // shake works with the amplitude the step has just left.
    takeCameraSignal(state, task);
    if (camera.aimMode == 0) {
        state.terrain.wrapPosition(task.position[0], task.position[2]);
        orbitWorldMapCamera(camera, camera.distance, {camera.pitch, camera.yaw, camera.roll});
    }
    stepFlightCamera(state, task);
    shakeCutsceneCamera(state, task);
    return taskState(TaskState::Run);
}

// The vehicle.

namespace vehicle_task {
/// 20.12 a tick, times 128 for the tick's move.
inline s32& velocity(WorldMapTask& task, s32 axis)
{
    return task.work[axis];
}
/// Where the first course ends, 20.12.
inline s32& goalX(WorldMapTask& task)
{
    // Both goals are stored shifted up by 12 from the entrance record's whole units, so they
    // compare directly with the task's position.
    return task.moreWork[0];
}
inline s32& goalZ(WorldMapTask& task)
{
    return task.moreWork[1];
}
} // namespace vehicle_task

// A signal starts each course and checkCourse moves it on: 1 to 64 (hovering), 2 to 3 to 65, 16 to
// 17, and 24 to 65. kToGoal has no follower; it holds the vehicle at the goal until another signal
// arrives.
enum VehicleStep : u16 {
    kToGoal = 0,
    kToLanding = 1,
    kDescends = 2,
    kRises = 3,
    kSecondCourse = 16,
    kToSecondLanding = 17,
    kThirdCourse = 24,
    kHovers = 64,
    kVanished = 65,
};

/// The vehicle's models: the body and the two parts that hang from it.
constexpr std::array<s32, 3> kVehicleModels{1, 2, 3};

void giveOverrideLook(WorldMapModel& model, s16 page)
{
    // An override mode that is already set is kept; a model without one gets mode 1.
    if (model.override == 0)
        model.override = 1;
    model.overridePage = page;
    model.overrideClut = 32704;
    model.overrideClutUsed = 1;
    model.blink = 1;
    model.blinkPick = {0, 0};
    model.overrideColour = {{{60, 60, 192}, {60, 60, 192}}};
}

void showTurnedStraight(WorldMapModel& model)
{
    model.hidden = 0;
    turnModelStraight(model);
}

void setCourse(WorldMapTask& task, const EntranceRecord& record)
{
    vehicle_task::velocity(task, 0) = kCourseVelocity.x;
    vehicle_task::velocity(task, 1) = kCourseVelocity.y;
    vehicle_task::velocity(task, 2) = kCourseVelocity.z;
    vehicle_task::goalX(task) = record.goalX << 12;
    vehicle_task::goalZ(task) = record.goalZ << 12;
}

// The offsets are 109 ticks of the course taken backwards (109 * 66.8125 is 7282.5625), so the
// vehicle crosses the cutscene point on the 109th move after being put here.
void putAtCourseStart(const WorldMapState& state, WorldMapTask& task)
{
    const std::array<s32, 3> point = cutscenePoint(state);
    task.position[0] = point[0] + fixed(7282.5625);
    task.position[1] = point[1];
    task.position[2] = point[2] - fixed(11901.4375);
}

u16 startVehicle(WorldMapState& state, s32 slot)
{
    const EntranceRecord* record = sceneFifteenEntrance(state);
    // The record is tested first, so the model count is checked, and its fault raised, when there
    // is a record to fly by.
    if (!record || !hasSceneModels(state))
        return 0;
    WorldMapTask& task = state.tasks[slot];
    attachWorldMapModel(state, kVehicleModel, 2);
    attachWorldMapModel(state, kVehicleModel, 3);
    for (const s32 model : kVehicleModels)
        giveOverrideLook(state.models[model], model == 3 ? 60 : 124);
    showTurnedStraight(state.models[kVehicleModel]);
    task.step = kToGoal;
    setCourse(task, *record);
    putAtCourseStart(state, task);
    return taskState(TaskState::Run);
}

/// A signal puts the vehicle back on a course and may change this tick's move.
void takeVehicleSignal(const WorldMapState& state, WorldMapTask& task, LongVector& move)
{
    // runVehicle has already restored the standard velocity and goal, so most cases need to set
    // just a place and a step. Apart from signal 1 the height is left as it was, and a signal not
    // listed here stays in the task.
    const std::array<s32, 3> point = cutscenePoint(state);
    std::array<s32, 4>& at = task.position;
    // The offsets passed in are whole ticks of the course before the cutscene point: 19 for signal
    // 2, 49 for signal 3 and 7 for signals 4 and 24.
    const auto placeBy = [&](double east, double north, u16 step) {
        at[0] = point[0] + fixed(east);
        at[2] = point[2] - fixed(north);
        task.step = step;
    };
    switch (task.signal) {
    case 1:
        putAtCourseStart(state, task);
        task.step = kToGoal;
        break;
    case 2: placeBy(1269.4375, 2074.5625, kToGoal); break;
    case 3: placeBy(3273.8125, 5350.1875, kToGoal); break;
    case 4: placeBy(467.6875, 764.3125, kToLanding); break;
    case 24: placeBy(467.6875, 764.3125, kThirdCourse); break;
    case 5:
        at[0] = fixed(8094);
        at[2] = fixed(22936);
        task.step = kDescends;
        // The descent has a direction of its own, again of length one in 4.12. It must go into
        // both the stored velocity, for the later ticks, and move, which the caller has already
        // set to the course's move for this tick. It covers 76.25 in x and 101.34375 in z a tick,
        // just as the camera's sweep does.
        vehicle_task::velocity(task, 0) = -2440;
        vehicle_task::velocity(task, 1) = 551;
        vehicle_task::velocity(task, 2) = -3243;
        move = {-2440 * 128, 551 * 128, -3243 * 128};
        break;
    case 16:
        at[0] = fixed(15443.125);
        at[2] = fixed(43693.125);
        task.step = kSecondCourse;
        break;
    default: return;
    }
    task.signal = 0;
}

/// Past the point on the course: x below and z above.
bool passed(const WorldMapTask& task, s32 x, s32 z)
{
    return task.position[0] < x && task.position[2] > z;
}

void hideVehicle(WorldMapState& state)
{
    showModels(state, kVehicleModels.front(), kVehicleModels.back(), 1);
}

/// What the moved vehicle has reached; the answer is the task's next state.
u16 checkCourse(WorldMapState& state, WorldMapTask& task, const std::array<s32, 4>& before)
{
    std::array<s32, 4>& at = task.position;
    switch (task.step) {
    case kToGoal:
        // The step does not change here, so each later tick moves past the goal again, is put back
        // and repeats signal 2. That is harmless to the rings, as signal 2 leaves their countdown
        // and size alone.
        if (passed(task, vehicle_task::goalX(task), vehicle_task::goalZ(task))) {
            at[0] = vehicle_task::goalX(task);
            at[2] = vehicle_task::goalZ(task);
            signalRings(state, 2);
        }
        break;
    case kToLanding:
        if (passed(task, fixed(8094), fixed(22936))) {
            at[0] = fixed(8094);
            at[2] = fixed(22936);
            task.step = kHovers;
            startEmitterGroup(state.emitters, kLandingGroup, packPosition(at), std::nullopt);
        }
        break;
    case kDescends:
        // -524287 is one step above -128 units, so the burst starts once the height value has
        // passed -128. The change to kRises keeps it from starting again on the next tick.
        if (at[1] >= -524287) {
            const s32 ground = state.terrain.heightAt(fixed(5272), fixed(19186)) >> 12;
            for (const s32 group : kBurstGroups)
                startGroupAt(state, group, 5272, ground, 19186);
            task.step = kRises;
        }
        break;
    case kRises:
        // The height value goes on growing by about 17.2 units a tick in this step. Past 256 the
        // last move is undone, so the vehicle vanishes at the last position inside the limit.
        if (at[1] > fixed(256)) {
            at = before;
            hideVehicle(state);
            task.step = kVanished;
        }
        break;
    case kSecondCourse:
        // Unlike on the first landing course the vehicle is not put at the point: the landing
        // groups start there while it flies on, about 23 more ticks, to the second landing.
        if (passed(task, fixed(8094), fixed(22936))) {
            task.step = kToSecondLanding;
            for (const s32 group : {kLandingGroup, kSecondLandingGroup})
                startGroupAt(state, group, 8094, at[1] >> 12, 22936);
        }
        break;
    case kToSecondLanding:
        if (passed(task, fixed(6557), fixed(25447))) {
            at[0] = fixed(6557);
            at[2] = fixed(25447);
            hideVehicle(state);
            signalRings(state, 5);
            return taskState(TaskState::Sleep);
        }
        break;
    case kThirdCourse:
        if (passed(task, fixed(7861), fixed(24294))) {
            hideVehicle(state);
            signalRings(state, 2);
            task.step = kVanished;
        }
        break;
    // The velocity is still added on each tick, so x and z have to be put back each time to keep
    // the vehicle in place.
    case kHovers:
        at[0] = fixed(8094);
        at[2] = fixed(22936);
        break;
    case kVanished: return taskState(TaskState::Sleep);
    default: break;
    }
    return taskState(TaskState::Run);
}

/// The descent's frame: rows across, up and along the travel.
Matrix travelFrame()
{
    // The across axis comes from the upright axis and along, and up then comes from along and
    // across, so the three rows stand at right angles. The cross product with a slanted vector is
    // shorter than one, hence the normalizing; along already has length one in 4.12.
    const LongVector along{2440, -551, -3243};
    const LongVector across = normalizeVector(crossProductFixed({0, 4096, 0}, along));
    const LongVector up = normalizeVector(crossProductFixed(along, across));
    const auto row = [](const LongVector& v) {
        return MatrixRow{static_cast<s16>(v.x), static_cast<s16>(v.y), static_cast<s16>(v.z)};
    };
    Matrix frame;
    frame.m = {row(across), row(up), row(along)};
    return frame;
}

void spinBody(WorldMapModel& body)
{
    // A sixteenth of a turn a tick, so a full spin takes 16 ticks; the mask keeps the angle below
    // 4096. The rings use this as well.
    body.angleZ = static_cast<s16>((body.angleZ + 256) & 4095);
}

// Builds the rotation afresh from the angles on each moving tick, so neither the tilt nor the
// scaling further down piles up. While hovering it returns early and the last pose stays.
void poseVehicle(WorldMapState& state, WorldMapTask& task)
{
    WorldMapModel& body = state.models[kVehicleModel];
    ShortVector trail{};
    switch (task.step) {
    case kToGoal:
    case kToLanding:
    case kSecondCourse:
    case kThirdCourse:
        spinBody(body);
        body.transform.m =
            multiplyMatrix(kCourseTilt, makeRotationMatrixYxz({body.angleX, body.angleY, body.angleZ})).m;
        trail = courseRotation(state);
        break;
    case kDescends:
    case kRises: {
        const Matrix frame = travelFrame();
        CameraAngles angles{};
        anglesOfMatrix(frame, *state.arctangent, angles);
        trail = {angles.pitch, angles.yaw, angles.roll};
        spinBody(body);
        // The frame holds its axes as rows; transposing makes them columns, which turns the
        // model's z axis onto along.
        body.transform.m =
            multiplyMatrix(transposeMatrix(frame), makeRotationMatrixYxz({body.angleX, body.angleY, body.angleZ})).m;
        break;
    }
    case kToSecondLanding:
    case kVanished: stopEmitterGroup(state.emitters, kTrailGroup); return;
    default: return;
    }
    // 4096 is full size, so the body is drawn at half width and height and one and a half times
    // its length.
    body.transform.m = scaleMatrix(body.transform, {2048, 2048, 6144}).m;
    startEmitterGroup(state.emitters, kTrailGroup, packPosition(task.position), trail);
}

u16 runVehicle(WorldMapState& state, s32 slot)
{
    const EntranceRecord* record = sceneFifteenEntrance(state);
    if (!record || static_cast<s32>(state.models.size()) < kSceneModels)
        return taskState(TaskState::Run);
    WorldMapTask& task = state.tasks[slot];
    LongVector move{vehicle_task::velocity(task, 0) * 128, vehicle_task::velocity(task, 1) * 128,
                    vehicle_task::velocity(task, 2) * 128};
    if (task.signal != 0) {
        // A signal drops the old velocity for the standard course even within this tick, since
        // move was worked out from the old one above. takeVehicleSignal may then replace both for
        // the descent.
        setCourse(task, *record);
        move = kCourseMove;
        takeVehicleSignal(state, task, move);
    }
    const std::array<s32, 4> before = task.position;
    task.position[0] += move.x;
    task.position[1] += move.y;
    task.position[2] += move.z;
    // The checks need the moved position, and the placing and posing need what the checks settle
    // on, such as a snap to a landing point. The next state is returned last, so a task about to
    // sleep is still placed and posed once.
    const u16 next = checkCourse(state, task, before);
    state.terrain.wrapPosition(task.position[0], task.position[2]);
    placeModelAt(state, kVehicleModel, task.position);
    poseVehicle(state, task);
    return next;
}

// The rings.

namespace flight_ring {
/// 4.12, the ring's width and height.
inline s32& size(WorldMapTask& task)
{
    return task.moreWork[4];
}
inline s16 counter(const WorldMapTask& task)
{
    // The field is unsigned; reading it as signed lets shrinkRing count below zero and test for
    // it.
    return static_cast<s16>(task.tickCounter);
}
} // namespace flight_ring

enum RingStep : u16 { kFollows = 0, kShrinks = 1 };

bool ringHasModel(WorldMapState& state, s32 slot)
{
    // The slot's range matters as much as the model count, because the slot indexes both the
    // models and, less kFirstRingSlot, the table of ring sizes.
    if (slot >= kFirstRingSlot && slot <= kLastRingSlot && static_cast<s32>(state.models.size()) >= kSceneModels)
        return true;
    state.setFault("scene 15's ring in slot ", slot, " has no model");
    return false;
}

s32 ringSize(const WorldMapState& state, s32 slot)
{
    return state.programTables->cutscenes.ringSizes[static_cast<size_t>(slot - kFirstRingSlot)];
}

u16 startFlightRing(WorldMapState& state, s32 slot)
{
    if (!ringHasModel(state, slot))
        return 0;
    WorldMapTask& task = state.tasks[slot];
    giveOverrideLook(state.models[slot], slot == kLastRingSlot ? 60 : 124);
    task.step = kFollows;
    task.tickCounter = 60;
    flight_ring::size(task) = ringSize(state, slot);
    return taskState(TaskState::Run);
}

// Undoes a finished shrink, which leaves the size at 0 and the model hidden. The spark groups are
// stopped here, and followVehicle starts them again if the ring goes back to following.
void restoreRing(WorldMapState& state, WorldMapTask& task, s32 slot)
{
    flight_ring::size(task) = ringSize(state, slot);
    showTurnedStraight(state.models[slot]);
    for (const s32 group : kRingGroups)
        stopEmitterGroup(state.emitters, group);
}

void takeRingSignal(WorldMapState& state, WorldMapTask& task, s32 slot)
{
    switch (task.signal) {
    // Signal 1 is taken and changes nothing. Signal 2 shrinks after whatever countdown is left,
    // which is 60 ticks after a start or signal 3. Signals 3 and 4 bring the ring back first, and
    // 5 shrinks it from its present size after 30 ticks.
    case 1: break;
    case 2: task.step = kShrinks; break;
    case 3:
        task.step = kFollows;
        task.tickCounter = 60;
        restoreRing(state, task, slot);
        break;
    case 4:
        task.step = kShrinks;
        task.tickCounter = 4;
        restoreRing(state, task, slot);
        break;
    case 5:
        task.step = kShrinks;
        task.tickCounter = 30;
        break;
    default: return;
    }
    task.signal = 0;
}

void followVehicle(WorldMapState& state, WorldMapTask& task)
{
    task.position = state.tasks[kVehicleSlot].position;
    // The sparks start half of 2138 and 3494 back from the vehicle, against its direction of
    // flight: 2048 units behind, or 16 ticks of the course.
    for (const s32 group : kRingGroups)
        startGroupAt(state, group, (task.position[0] >> 12) + 1069, task.position[1] >> 12,
                     (task.position[2] >> 12) - 1747, courseRotation(state));
}

// Counts down first and shrinks afterwards. From 4 the first four calls just count, and the fifth
// reaches -1, resets the counter to 0 and takes off 128; each call after that takes off another
// 128. A ring of size 4096 drops below zero on the 33rd such call.
void shrinkRing(WorldMapTask& task)
{
    const s32 counter = flight_ring::counter(task) - 1;
    task.tickCounter = static_cast<u16>(counter);
    if (counter < 0) {
        task.tickCounter = 0;
        flight_ring::size(task) -= 128;
    }
}

u16 runFlightRing(WorldMapState& state, s32 slot)
{
    // The start has refused a ring without its model already.
    if (slot < kFirstRingSlot || slot > kLastRingSlot || static_cast<s32>(state.models.size()) < kSceneModels)
        return taskState(TaskState::Run);
    WorldMapTask& task = state.tasks[slot];
    takeRingSignal(state, task, slot);
    if (task.step == kFollows)
        followVehicle(state, task);
    else if (task.step == kShrinks)
        shrinkRing(task);
    WorldMapModel& model = state.models[slot];
    spinBody(model);
    model.transform.m =
        multiplyMatrix(kCourseTilt, makeRotationMatrixYxz({model.angleX, model.angleY, model.angleZ})).m;
    placeModelAt(model, task.position);
    s32& size = flight_ring::size(task);
    // The matrix was rebuilt just above, so the size applies once a tick and does not compound.
    // Length stays at twice the model's own while width and height shrink.
    model.transform.m = scaleMatrix(model.transform, {size, size, 8192}).m;
    // A negative size would turn the ring inside out, so it is set back to 0 and the model hidden
    // in the same tick, before the task sleeps.
    if (size < 0) {
        size = 0;
        model.hidden = 1;
        return taskState(TaskState::Sleep);
    }
    return taskState(TaskState::Run);
}

// The ring pair where the vehicle came down.

u16 startLandingRings(WorldMapState& state, s32 slot)
{
    if (!hasSceneModels(state))
        return 0;
    WorldMapTask& task = state.tasks[slot];
    // The spot where the camera's sweep ends and the burst groups start, at the height of -128
    // where the descent sets them off. The fourth component is carried over unchanged.
    task.position = {fixed(5272), fixed(-128), fixed(19186), task.position[3]};
    task.step = 0;
    return startRings(state, task, kRingPairModel);
}

u16 runLandingRings(WorldMapState& state, s32 slot)
{
    return stepRings(state, state.tasks[slot], kRingPairModel, 3);
}

// An odd number starts a task and the even number after it runs that task.
constexpr std::array kRoutines{
    CutsceneRoutine{121, startFlightDirector}, CutsceneRoutine{122, runFlightDirector},
    CutsceneRoutine{123, startFlightCamera},   CutsceneRoutine{124, runFlightCamera},
    CutsceneRoutine{125, startVehicle},        CutsceneRoutine{126, runVehicle},
    CutsceneRoutine{127, startFlightRing},     CutsceneRoutine{128, runFlightRing},
    CutsceneRoutine{129, startLandingRings},   CutsceneRoutine{130, runLandingRings},
};

} // namespace

CutsceneRoutines routinesOfScene15()
{
    return kRoutines;
}

} // namespace corvath
