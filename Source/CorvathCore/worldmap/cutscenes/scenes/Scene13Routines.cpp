// The task routines of cutscene scene 13, a short shock: the camera pulls back and shakes, effects burst at the
// cutscene point and a ring pair widens, all on the cue of the cutscene tables' first director.
#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneCamera.h"
#include "worldmap/cutscenes/CutsceneDirector.h"
#include "worldmap/cutscenes/CutsceneOperations.h"
#include "worldmap/cutscenes/CutsceneRings.h"
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"
#include "worldmap/cutscenes/scenes/SceneModelMoves.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/ParticleEmitters.h"

#include <array>

namespace corvath {
namespace {

// One whole unit in 20.12 fixed point: the low twelve bits are the fraction, so -128 * kUnit
// stands for -128 units.
constexpr s32 kUnit = 4096;

// The scene's slots.
constexpr s32 kFadeSlot = 0;
// The director's events address the other tasks by these numbers, so each must match the slot in
// which that task's routines run.
constexpr s32 kCameraSlot = 2;
constexpr s32 kBurstSlot = 3;
constexpr s32 kRingSlot = 4;

const DirectorScript& shockDirector(const WorldMapState& state)
{
    return state.programTables->cutscenes.firstDirector;
}

u16 startShockDirector(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    // The index stays 0, so entry 0 is read again once its duration has run out and its event comes twice.
    director_task::entryIndex(task) = 0;
    readDirectorEntry(state, task, shockDirector(state));
    return taskState(TaskState::Run);
}

// Turns one director value into signals, fades and sounds. The signal numbers must agree with what
// the receiving routine tests: camera 2 and 3 are taken in takeShockSignal, burst 1 in
// runShockBurst. Values without a case do nothing.
void shockEvent(WorldMapState& state, WorldMapTask& task)
{
    switch (director_task::value(task)) {
    case 2: state.signalWorldMapTask(kBurstSlot, 1); break;
    case 3: state.signalWorldMapTask(kCameraSlot, 2); break;
    case 4: startFade(state, 13, 1, 128); break;
    case 5:
        state.signalWorldMapTask(kFadeSlot, 12);
        state.signalWorldMapTask(kRingSlot, 1);
        state.fade.step = 128;
        state.fade.mode = 1;
        break;
    case 6: state.signalWorldMapTask(kCameraSlot, 3); break;
    case 7: startFade(state, 13, 2, 4); break;
    case 8:
        for (const s32 effect : {22, 23, 24})
            state.playEffect(effect);
        break;
    case 64: endCutscene(state, task); break;
    default: break;
    }
}

// While the value is kDirectorWaits a run only steps the script; a run that finds another value
// performs it. An event that stepDirector leaves in the task is therefore carried out on the
// following run.
u16 runShockDirector(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    if (director_task::value(task) == kDirectorWaits) {
        stepDirector(state, task, shockDirector(state));
        // After a fault the task keeps the state it already has instead of being set to Run.
        return state.faulted() ? task.state : taskState(TaskState::Run);
    }
    shockEvent(state, task);
    // Without this reset the same event would fire on each later run and the script would not be
    // stepped again.
    director_task::value(task) = kDirectorWaits;
    return taskState(TaskState::Run);
}

u16 startShockCamera(WorldMapState& state, s32 slot)
{
    placeCutsceneCamera(state, state.tasks[slot]);
    return taskState(TaskState::Run);
}

// The camera's motion, held in task.step, so a new signal replaces the motion in progress. Shaken
// keeps its amplitude until another signal comes; Quakes lowers it and falls back to Still by
// itself.
enum class ShockCamera : u16 { Still, PullsBack, Shaken, Quakes };

constexpr EaseRates kPullBack{{{-16 * kUnit, 768 * kUnit}, {-4 * kUnit, -256 * kUnit}, {-16 * kUnit, 736 * kUnit}}};
constexpr s32 kShaken = 32768;
constexpr s32 kQuake = 524288;
constexpr s32 kQuakeFade = 16384;
constexpr s32 kQuakeEnds = 20479;

// Signals 1 to 3 are taken once and cleared. Anything else returns early and leaves the signal
// field as it was.
void takeShockSignal(WorldMapState& state, WorldMapTask& task)
{
    switch (task.signal) {
    case 1:
        task.step = static_cast<u16>(ShockCamera::PullsBack);
        setCameraEase(state, task, 2048 * kUnit, 16, 2272);
        break;
    case 2:
        task.step = static_cast<u16>(ShockCamera::Shaken);
        camera_task::shakeAmplitude(task) = kShaken;
        break;
    case 3:
        task.step = static_cast<u16>(ShockCamera::Quakes);
        camera_task::shakeAmplitude(task) = kQuake;
        break;
    default: return;
    }
    task.signal = 0;
}

u16 runShockCamera(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    takeShockSignal(state, task);
    if (camera.aimMode == 0)
        orbitWorldMapCamera(camera, camera.distance, {camera.pitch, camera.yaw, camera.roll});
    if (task.step == static_cast<u16>(ShockCamera::PullsBack))
        easeCameraByRates(state, task, kPullBack);
    if (task.step == static_cast<u16>(ShockCamera::Quakes)) {
        s32& amplitude = camera_task::shakeAmplitude(task);
        // The end is judged by the amplitude before the subtraction. From 524288 in steps of
        // 16384, the 31st run leaves 16384; the 32nd finds that value, below 20479, and sets
        // kStillShake instead of reaching zero.
        const s32 before = amplitude;
        amplitude -= kQuakeFade;
        if (before <= kQuakeEnds) {
            amplitude = kStillShake;
            task.step = static_cast<u16>(ShockCamera::Still);
        }
    }
    // Runs in each motion, Still included, so the amplitude in the task alone decides how strong
    // the shake is.
    shakeCutsceneCamera(state, task);
    return taskState(TaskState::Run);
}

u16 startShockBurst(WorldMapState& state, s32 slot)
{
    putAtCutscenePoint(state, state.tasks[slot]);
    return taskState(TaskState::Run);
}

u16 runShockBurst(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    if (task.signal == 1) {
        // Cleared so that one signal starts the three groups once; the task itself goes on running
        // and can take signal 1 again.
        task.signal = 0;
        for (const s32 group : {40, 41, 42})
            startGroupAtTask(state, group, task);
    }
    return taskState(TaskState::Run);
}

constexpr s32 kRingModel = 0;
constexpr s32 kRingFade = 4;

u16 startShockRings(WorldMapState& state, s32 slot)
{
    if (!sceneHasModels(state, 2, "scene 13 has ", " models where its ring is two"))
        return 0;
    WorldMapTask& task = state.tasks[slot];
    const std::array<s32, 3> point = cutscenePoint(state);
    // Only x and z come from the cutscene point. The height is fixed, and the fourth component is
    // carried over unchanged.
    task.position = {point[0], -128 * kUnit, point[2], task.position[3]};
    return startRings(state, task, kRingModel);
}

u16 runShockRings(WorldMapState& state, s32 slot)
{
    return stepRings(state, state.tasks[slot], kRingModel, kRingFade);
}

// Each task has a start routine and, under the next number, its run routine.
constexpr std::array kRoutines{
    CutsceneRoutine{99, startShockDirector}, CutsceneRoutine{100, runShockDirector},
    CutsceneRoutine{101, startShockCamera},  CutsceneRoutine{102, runShockCamera},
    CutsceneRoutine{103, startShockBurst},   CutsceneRoutine{104, runShockBurst},
    CutsceneRoutine{105, startShockRings},   CutsceneRoutine{106, runShockRings},
};

} // namespace

CutsceneRoutines routinesOfScene13()
{
    return kRoutines;
}

} // namespace corvath
