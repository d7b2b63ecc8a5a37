// The task routines of cutscene scene 12: a fleet of six model groups sails across the waves leaving wakes, three
// of them vanish in bursts, and a camera on the cutscene tables' two fixed paths follows them, shaking when the
// scene turns violent. A director walks the scene's own steps.
#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneCamera.h"
#include "worldmap/cutscenes/CutsceneDirector.h"
#include "worldmap/cutscenes/CutsceneOperations.h"
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"
#include "worldmap/cutscenes/scenes/SceneModelMoves.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/scene/SceneFrame.h"

#include <array>

namespace corvath {
namespace {

constexpr s32 kUnit = 4096;

// The scene's slots.
constexpr s32 kCameraSlot = 2;
// Slots 3 to 8 hold the six groups in the order of `kFleet`, and slot 9 the straggler.
constexpr s32 kFirstGroupSlot = 3;
constexpr s32 kLastVanishingSlot = 7;
constexpr s32 kStragglerSlot = 9;

// Entry k pairs a step with its duration below, so both arrays must keep the same length and
// order. The durations before the closing step 64 add up to 1448 ticks.
constexpr std::array<u16, 8> kDirectorSteps{2, 16, 17, 18, 19, 20, 22, 64};
constexpr std::array<u16, 8> kDirectorDurations{600, 60, 8, 255, 180, 270, 75, 0};

u16 startFleetDirector(WorldMapState& state, s32 slot)
{
    // Checked once for the whole scene: the fleet uses models 0 to 15 and the straggler model 16.
    // With fewer the director does not start.
    if (!sceneHasModels(state, 17, "scene 12 has ", " models where it moves 17"))
        return 0;
    WorldMapTask& task = state.tasks[slot];
    // Entry 0 is read already.
    director_task::value(task) = kDirectorSteps[0];
    director_task::setCountdown(task, kDirectorDurations[0]);
    director_task::entryIndex(task) = 1;
    return taskState(TaskState::Run);
}

void startGroupUnderFocus(WorldMapState& state, s32 group)
{
    startGroupAt(state, group, state.camera.focusX >> 12, 0, state.camera.focusZ >> 12);
}

// The numbers sent to the camera are those that `takeFleetSignal` knows and differ from the
// director's own: step 19 sends 4 for `Hurries`, step 20 sends 6 for `Follows`.
void fleetEvent(WorldMapState& state, WorldMapTask& task)
{
    switch (director_task::value(task)) {
    case 2:
        state.signalWorldMapTask(kCameraSlot, 1);
        playEffects(state, {13, 14, 15});
        break;
    case 16:
        startGroupUnderFocus(state, 20);
        playEffects(state, {16, 17, 18});
        break;
    case 17:
        state.signalWorldMapTask(kCameraSlot, 2);
        startFade(state, 13, 1, 64);
        playEffects(state, {19, 20, 21});
        break;
    // The same signal 1 means two things here. The first two groups, in slots 3 and 4, add their
    // spray, while the three in slots 5 to 7 vanish. The sixth group gets no signal and sails on.
    case 18:
        state.signalWorldMapTask(kCameraSlot, 3);
        for (s32 group = kFirstGroupSlot; group <= kLastVanishingSlot; ++group)
            state.signalWorldMapTask(group, 1);
        startFade(state, 12, 1, 1);
        break;
    case 19:
        state.signalWorldMapTask(kCameraSlot, 4);
        state.signalWorldMapTask(kStragglerSlot, 1);
        break;
    // Hands the camera over, so the three signals belong together: on 2 the leading group stops
    // writing the focus goal's z, on 2 the straggler begins to write the whole goal, and on 6 the
    // camera changes to path B. Without the leader's signal two tasks would write the same z.
    case 20:
        state.signalWorldMapTask(kCameraSlot, 6);
        state.signalWorldMapTask(kFirstGroupSlot, 2);
        state.signalWorldMapTask(kStragglerSlot, 2);
        break;
    case 22: startFade(state, 13, 2, 4); break;
    case 64: endCutscene(state, task); break;
    default: break;
    }
}

u16 runFleetDirector(WorldMapState& state, s32 slot)
{
    return runFixedDirector(state, state.tasks[slot], kDirectorSteps, kDirectorDurations, fleetEvent);
}

/// The path camera's fields: its position (shared with the camera task's), speed, limit and slowing.
namespace fleet_camera {
// These words are also the goal roll and goal distance of `camera_task`, so a routine that eases
// towards those goals must not run on this task.
inline s32& speed(WorldMapTask& task)
{
    return task.moreWork[2];
}
inline s32& limit(WorldMapTask& task)
{
    return task.moreWork[3];
}
inline s32& slowing(WorldMapTask& task)
{
    return task.moreWork[4];
}
} // namespace fleet_camera

using namespace fleet_camera;

// `Jolts` and `Hurries` last one tick and pass on to `Rests` and `Travels`. In `Rests` only the
// path position stands still; the camera is still placed on path A. `Follows` has to stay last,
// because `runFleetCamera` takes any step up to it as valid.
enum class FleetCamera : u16 { Rests, Travels, Slows, Jolts, Quakes, Hurries, Follows };

constexpr s32 kPathSpeed = 64;
// Fifteen times the still amplitude of 4096.
constexpr s32 kJolt = 61440;
constexpr s32 kQuakeFade = 288;
// The largest amplitude that one more fade would take below the still value: 4383 - 288 = 4095.
constexpr s32 kQuakeEnds = 4383;
/// Past this on path B the camera slows by one a tick.
constexpr s32 kPathBSlowing = 18432;

u16 startFleetCamera(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    camera.distance = 1024 * kUnit;
    camera.screenCentreY = 120;
    // With 1 the orbit in `runFleetCamera` is skipped and the camera is left to its path.
    camera.aimMode = 1;
    camera_task::shakeAmplitude(task) = kStillShake;
    camera.pitch = -64;
    camera.yaw = 0;
    camera.roll = 0;
    focusOnCutscenePoint(state);
    speed(task) = kPathSpeed;
    camera_task::pathPosition(task) = 0;
    return taskState(TaskState::Run);
}

// A signal it does not know returns early and stays in the task; a known one is cleared after it
// has set the step.
void takeFleetSignal(WorldMapTask& task)
{
    switch (task.signal) {
    case 1:
        task.step = static_cast<u16>(FleetCamera::Travels);
        // Segment 8 and an eighth. From 0 at 64 a tick the camera passes it on the 521st tick, at
        // 33344. Slowing by 1 then adds 63 + 62 + ... + 1 = 2016, so it stops at 35360 unless
        // another signal comes first.
        limit(task) = 33280;
        slowing(task) = 1;
        break;
    case 2: task.step = static_cast<u16>(FleetCamera::Jolts); break;
    case 3: task.step = static_cast<u16>(FleetCamera::Quakes); break;
    case 4:
        task.step = static_cast<u16>(FleetCamera::Hurries);
        // Segment 10 and a half. The stronger slowing of 8 suits the speed of 256 set by
        // `Hurries`: that takes 32 ticks to come down to 0 and covers another 3968.
        limit(task) = 43008;
        slowing(task) = 8;
        break;
    case 6:
        task.step = static_cast<u16>(FleetCamera::Follows);
        // Path B begins at its own start; the position reached on path A means nothing there.
        camera_task::pathPosition(task) = 0;
        speed(task) = kPathSpeed;
        break;
    default: return;
    }
    task.signal = 0;
}

// Starts both emitter groups at the focus each tick while the shake fades. From the jolt's 61440
// it takes 200 ticks: the 200th finds 4128, sets the still amplitude, stops the groups and rests
// the camera.
void quake(WorldMapState& state, WorldMapTask& task)
{
    startGroupUnderFocus(state, 26);
    startGroupUnderFocus(state, 27);
    s32& amplitude = camera_task::shakeAmplitude(task);
    const s32 before = amplitude;
    amplitude -= kQuakeFade;
    if (before > kQuakeEnds)
        return;
    amplitude = kStillShake;
    task.step = static_cast<u16>(FleetCamera::Rests);
    stopEmitterGroup(state.emitters, 26);
    stopEmitterGroup(state.emitters, 27);
}

void moveFleetCamera(WorldMapState& state, WorldMapTask& task)
{
    s32& position = camera_task::pathPosition(task);
    switch (static_cast<FleetCamera>(task.step)) {
    case FleetCamera::Rests: break;
    case FleetCamera::Travels:
        position += speed(task);
        if (position > limit(task))
            task.step = static_cast<u16>(FleetCamera::Slows);
        break;
    case FleetCamera::Slows:
        speed(task) -= slowing(task);
        if (speed(task) < 0) {
            speed(task) = 0;
            task.step = static_cast<u16>(FleetCamera::Rests);
        }
        position += speed(task);
        // So the camera rests where it stopped, still slowing.
        if (position > limit(task))
            task.step = static_cast<u16>(FleetCamera::Slows);
        break;
    // The amplitude keeps this value until `Quakes` fades it, so the shaking goes on while the
    // camera rests.
    case FleetCamera::Jolts:
        camera_task::shakeAmplitude(task) = kJolt;
        task.step = static_cast<u16>(FleetCamera::Rests);
        break;
    case FleetCamera::Quakes: quake(state, task); break;
    case FleetCamera::Hurries:
        speed(task) = 256;
        task.step = static_cast<u16>(FleetCamera::Travels);
        break;
    case FleetCamera::Follows:
        // Only here do x and height follow the goal; z is taken over in `runFleetCamera` for the
        // other steps too.
        state.camera.focusX = state.focusGoal[0];
        state.camera.focusHeight = state.focusGoal[1];
        position += speed(task);
        // At 64 a tick the position passes 18432 on the 289th tick, at 18496. The last 2016 bring
        // it to rest at 20512, just inside segment 5.
        if (position > kPathBSlowing)
            speed(task) = speed(task) < 2 ? 0 : speed(task) - 1;
        break;
    }
}

u16 runFleetCamera(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    // Taken before the move, so a new step already acts on this tick.
    takeFleetSignal(task);
    if (camera.aimMode == 0)
        orbitWorldMapCamera(camera, camera.distance, {camera.pitch, camera.yaw, camera.roll});
    if (task.step <= static_cast<u16>(FleetCamera::Follows)) {
        moveFleetCamera(state, task);
        // The z comes from whichever group leads: the leading group at first, the straggler after
        // its signal 2.
        camera.focusZ = state.focusGoal[2];
        const CutsceneTables& tables = state.programTables->cutscenes;
        // Read after the move, in the same tick in which signal 6 set the position to 0, so path B
        // is not sampled with a position from path A.
        const bool onPathB = task.step == static_cast<u16>(FleetCamera::Follows);
        cameraOnPath(state, task, onPathB ? tables.pathB : tables.pathA, PathCamera::Scene12);
        // A fault on the path leaves the routine before the shake, with the task's state
        // unchanged.
        if (state.faulted())
            return task.state;
    }
    const s32 amplitude = camera_task::shakeAmplitude(task);
    if (!sceneShakeHolds(state, amplitude, 12))
        return task.state;
    const s32 offset = drawShakeOffset(state, amplitude);
    // Added after the camera has been placed, and to eye and target alike, so the picture jumps up
    // and down without tilting.
    camera.eye.y = static_cast<s16>(camera.eye.y + offset);
    camera.target.y = static_cast<s16>(camera.target.y + offset);
    return taskState(TaskState::Run);
}

/// One of the fleet's groups: a main model with its children, where it starts, and its effects.
struct FleetGroup {
    s32 main;
    std::array<s32, 4> children; ///< -1 past the last
    s32 x, z;                    ///< whole units
    s32 wake;
    s32 burst; ///< -1 none
};

// The index is the template argument of the routines below. Groups 2, 3 and 4 are the ones that
// vanish; group 2 has no burst and simply disappears.
constexpr s32 kNone = -1;
constexpr std::array<FleetGroup, 6> kFleet{{
    {4, {0, 2, 1, 3}, 3328, 1024, 19, kNone},
    {5, {6, kNone, kNone, kNone}, 2816, 512, 21, kNone},
    {9, {7, 8, kNone, kNone}, 3072, 0, 22, kNone},
    {10, {11, kNone, kNone, kNone}, 3584, 256, 23, 28},
    {12, {15, kNone, kNone, kNone}, 3712, 640, 24, 29},
    {13, {14, kNone, kNone, kNone}, 3968, 896, 25, kNone},
}};

/// The leading group's second wake, in its steps 1 and 2, and the second group's, in its step 1.
constexpr s32 kLeaderSpray = 31;
constexpr s32 kSecondSpray = 30;
// The fleet sails towards smaller z, 4 units a tick.
constexpr s32 kSailSpeed = -4 * kUnit;
// Subtracted from the height of the wave; as y grows downwards, the model's origin sits 4 units
// higher than the surface.
constexpr s32 kBelowWaves = 4 * kUnit;

/// The group's velocity, of which only z is set, in the work after the position.
s32& sailSpeed(WorldMapTask& task)
{
    return task.work[2];
}

// `hidden` is 1 to hide and 0 to show. The children are set one by one, as the flag is kept by
// each model.
void showGroup(WorldMapState& state, const FleetGroup& group, u16 hidden)
{
    showModels(state, group.main, group.main, hidden);
    for (const s32 child : group.children)
        if (child != kNone)
            showModels(state, child, child, hidden);
}

// Attaches the children to the main model, so that the running routines need to place only that
// one. The table's whole units become 20.12 here, and the fourth word of the position is kept.
template <size_t Group>
u16 startFleetGroup(WorldMapState& state, s32 slot)
{
    const FleetGroup& group = kFleet[Group];
    WorldMapTask& task = state.tasks[slot];
    for (const s32 child : group.children)
        if (child != kNone)
            attachWorldMapModel(state, group.main, child);
    if (WorldMapModel* main = worldMapModel(state, group.main)) {
        main->hidden = 0;
        turnModelStraight(*main);
    }
    task.work[0] = 0;
    task.work[1] = 0;
    sailSpeed(task) = kSailSpeed;
    task.position = {group.x * kUnit, 0, group.z * kUnit, task.position[3]};
    return taskState(TaskState::Run);
}

void sail(WorldMapState& state, WorldMapTask& task)
{
    task.position[2] += sailSpeed(task);
    state.terrain.wrapPosition(task.position[0], task.position[2]);
}

void rideWaves(WorldMapState& state, WorldMapTask& task)
{
    task.position[1] = state.terrain.wavyHeightAt(task.position[0], task.position[2], state.frameClock) - kBelowWaves;
}

// Unlike the other groups it does not ride the waves: its height stays at the 0 it started with.
// Signals 1 and 2 become the step, and the spray runs in both.
u16 runLeadingGroup(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    const FleetGroup& group = kFleet[0];
    if (task.signal == 1 || task.signal == 2) {
        task.step = task.signal;
        task.signal = 0;
    }
    sail(state, task);
    placeModelAt(state, group.main, task.position);
    startGroupAtTask(state, group.wake, task);
    if (task.step == 1 || task.step == 2)
        startGroupAtTask(state, kLeaderSpray, task);
    // Leads the camera's z until step 2, when the straggler takes over.
    if (task.step <= 1)
        state.focusGoal[2] = task.position[2];
    return taskState(TaskState::Run);
}

u16 runSecondGroup(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    const FleetGroup& group = kFleet[1];
    if (task.signal == 1) {
        task.signal = 0;
        task.step = 1;
    }
    sail(state, task);
    rideWaves(state, task);
    placeModelAt(state, group.main, task.position);
    startGroupAtTask(state, group.wake, task);
    if (task.step == 1)
        startGroupAtTask(state, kSecondSpray, task);
    return taskState(TaskState::Run);
}

// The order matters: the wave height is read at the new, wrapped place, and model and wake then
// use the finished position.
void sailOnWaves(WorldMapState& state, WorldMapTask& task, const FleetGroup& group)
{
    sail(state, task);
    rideWaves(state, task);
    placeModelAt(state, group.main, task.position);
    startGroupAtTask(state, group.wake, task);
}

// Looks at no signal, so this group sails for as long as its task runs.
template <size_t Group>
u16 runSailingGroup(WorldMapState& state, s32 slot)
{
    sailOnWaves(state, state.tasks[slot], kFleet[Group]);
    return taskState(TaskState::Run);
}

// Sails until signal 1. On that tick it does not move any more: models and wake go, and the burst,
// if the group has one, starts at the last position.
template <size_t Group>
u16 runVanishingGroup(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    const FleetGroup& group = kFleet[Group];
    if (task.signal != 1) {
        sailOnWaves(state, task, group);
        return taskState(TaskState::Run);
    }
    task.signal = 0;
    showGroup(state, group, 1);
    // The wake is started anew only by sailing, which ends here, so it has to be stopped by hand.
    stopEmitterGroup(state.emitters, group.wake);
    if (group.burst != kNone)
        startGroupAtTask(state, group.burst, task);
    return taskState(TaskState::Sleep);
}

/// Model 16, which appears behind the camera's focus and, once signalled again, leads the camera.
constexpr s32 kStraggler = 16;

// Stays hidden and asleep until the director's step 19. Height -40 units is kept throughout, since
// sailing changes only z and wraps x and z.
u16 startStraggler(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    if (WorldMapModel* model = worldMapModel(state, kStraggler)) {
        model->hidden = 1;
        turnModelStraight(*model);
    }
    task.position = {3328 * kUnit, -40 * kUnit, 1024 * kUnit, task.position[3]};
    task.work[0] = 0;
    task.work[1] = 0;
    // Two units a tick faster than the fleet, so it gains on the leading group: 360 units in 180
    // ticks.
    sailSpeed(task) = -6 * kUnit;
    return taskState(TaskState::Sleep);
}

// Signal 1 shows the model 1024 units behind the camera's focus, on the side the fleet has come
// from. Signal 2 sets step 2, from which the focus goal is this task's position, written after the
// move so that camera and model agree.
u16 runStraggler(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    if (task.signal == 2) {
        task.signal = 0;
        task.step = 2;
    }
    if (task.signal == 1) {
        task.signal = 0;
        showModels(state, kStraggler, kStraggler, 0);
        task.position[0] = state.camera.focusX;
        task.position[2] = state.camera.focusZ + 1024 * kUnit;
    }
    sail(state, task);
    placeModelAt(state, kStraggler, task.position);
    if (task.step == 2)
        state.focusGoal = {task.position[0], task.position[1], task.position[2]};
    return taskState(TaskState::Run);
}

// Numbers come in pairs, a start and then its run. Both must carry the same template index,
// because the run relies on the position and speed that the start took from that row of `kFleet`.
constexpr std::array kRoutines{
    CutsceneRoutine{81, startFleetDirector}, CutsceneRoutine{82, runFleetDirector},
    CutsceneRoutine{83, startFleetCamera},   CutsceneRoutine{84, runFleetCamera},
    CutsceneRoutine{85, startFleetGroup<0>}, CutsceneRoutine{86, runLeadingGroup},
    CutsceneRoutine{87, startFleetGroup<1>}, CutsceneRoutine{88, runSecondGroup},
    CutsceneRoutine{89, startFleetGroup<2>}, CutsceneRoutine{90, runVanishingGroup<2>},
    CutsceneRoutine{91, startFleetGroup<3>}, CutsceneRoutine{92, runVanishingGroup<3>},
    CutsceneRoutine{93, startFleetGroup<4>}, CutsceneRoutine{94, runVanishingGroup<4>},
    CutsceneRoutine{95, startFleetGroup<5>}, CutsceneRoutine{96, runSailingGroup<5>},
    CutsceneRoutine{97, startStraggler},     CutsceneRoutine{98, runStraggler},
};

} // namespace

CutsceneRoutines routinesOfScene12()
{
    return kRoutines;
}

} // namespace corvath
