// The task routines of cutscene scene 9: a camera flies along the cutscene tables' camera path behind a flyer of
// fourteen models, slowing at two points of the path, and fades out once it has passed the last.
#include "kernel/geometry/SquareRoot.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneCamera.h"
#include "worldmap/cutscenes/CutsceneOperations.h"
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"
#include "worldmap/cutscenes/scenes/SceneModelMoves.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/SceneFrame.h"

#include <array>

namespace corvath {
namespace {

/// The path camera's speed along its path, 20.12 a tick, after its position and segment.
s32& pathSpeed(WorldMapTask& task)
{
    return task.moreWork[2];
}

/// The camera's phases: speeding up, cruising, slowing, cruising, slowing, the last stretch, fading out.
enum class PathFlight : u16 { SpeedUp, Cruise, Slow, SecondCruise, SecondSlow, LastStretch, FadeOut };

/// The flight's sound, whose volume follows the camera's distance from the flyer.
constexpr s32 kFlightEffect = 164;
constexpr s32 kLoudest = 135;
constexpr s32 kDistance = 512 * 4096;
constexpr s32 kScreenCentreY = 120;
constexpr u16 kSpeedUpTicks = 24;
constexpr u16 kFadeOutTicks = 80;
/// The trail the flyer leaves once the camera is up to speed, whole units from the focus.
constexpr s32 kTrailGroup = 8;
constexpr s32 kTrailX = 50;
constexpr s32 kTrailY = -525;
constexpr s32 kTrailZ = -112;
/// Path positions: segment 6, segment 8, and segment 8 and a quarter.
constexpr s32 kFirstSlowing = 0x5FFF;
constexpr s32 kSecondSlowing = 0x7FFF;
constexpr s32 kFadingPoint = 0x8400;
/// Each tick the flyer flies 4 units towards -z.
constexpr s32 kFlyerSpeed = 4 * 4096;

u16 startPathCamera(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    camera.distance = kDistance;
    camera.screenCentreY = kScreenCentreY;
    camera.aimMode = 1;
    camera.pitch = camera.yaw = camera.roll = 0;
    task.step = 0;
    camera_task::pathPosition(task) = 0;
    camera_task::pathSegment(task) = 0;
    pathSpeed(task) = 0;
    state.playEffect(kFlightEffect);
    task.tickCounter = kSpeedUpTicks;
    return taskState(TaskState::Run);
}

/// Slows by `by` a tick; once the speed was below `floor` it settles at `settle` and the next phase begins.
void slowTo(WorldMapTask& task, s32 by, s32 floor, s32 settle, PathFlight next)
{
    s32& speed = pathSpeed(task);
    const s32 before = speed;
    speed -= by;
    if (before < floor) {
        speed = settle;
        task.step = static_cast<u16>(next);
    }
}

/// Also starts the flyer's trail once the camera is up to speed.
void speedUp(WorldMapState& state, WorldMapTask& task)
{
    pathSpeed(task) += 5;
    task.tickCounter = static_cast<u16>(task.tickCounter - 1);
    if (static_cast<s16>(task.tickCounter) >= 0)
        return;
    pathSpeed(task) = 128;
    task.step = static_cast<u16>(PathFlight::Cruise);
    startGroupAt(state, kTrailGroup, (state.camera.focusX >> 12) + kTrailX, kTrailY,
                 (state.camera.focusZ >> 12) + kTrailZ);
}

/// The last stretch ends in the fade; answers whether it began this tick.
bool beginFadeOut(WorldMapState& state, WorldMapTask& task)
{
    if (camera_task::pathPosition(task) < kFadingPoint)
        return false;
    fadeEffectVolume(state, kFlightEffect, 0, 256);
    startFade(state, 13, 2, 4);
    pathSpeed(task) = 0;
    task.step = static_cast<u16>(PathFlight::FadeOut);
    task.tickCounter = kFadeOutTicks;
    return true;
}

void fadeOut(WorldMapState& state, WorldMapTask& task)
{
    task.tickCounter = static_cast<u16>(task.tickCounter - 1);
    if (static_cast<s16>(task.tickCounter) <= 0) {
        state.playerControl = 0;
        state.exitCode = 0;
    }
    camera_task::pathPosition(task) += pathSpeed(task);
}

/// Louder the nearer the eye comes to the focus column: one step quieter for every 8 units.
void followFlightVolume(WorldMapState& state)
{
    const WorldMapCamera& camera = state.camera;
    const s32 dx = camera.target.x - camera.eye.x;
    const s32 dz = camera.target.z - camera.eye.z;
    const s32 distance = squareRoot(dx * dx + dz * dz);
    setEffectVolume(state, kFlightEffect, static_cast<s16>(kLoudest - (distance >> 3)));
}

u16 runPathCamera(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    cameraOnPath(state, task, state.programTables->cutscenes.cameraPath, PathCamera::Scene9);
    if (state.faulted())
        return task.state;
    aimWorldMapCamera(state.camera);
    takeViewAngles(state);
    const s32 p = camera_task::pathPosition(task);
    switch (static_cast<PathFlight>(task.step)) {
    case PathFlight::SpeedUp: speedUp(state, task); break;
    case PathFlight::Cruise:
        if (p > kFirstSlowing)
            task.step = static_cast<u16>(PathFlight::Slow);
        break;
    case PathFlight::Slow: slowTo(task, 2, 27, 24, PathFlight::SecondCruise); break;
    case PathFlight::SecondCruise:
        if (p > kSecondSlowing)
            task.step = static_cast<u16>(PathFlight::SecondSlow);
        break;
    case PathFlight::SecondSlow: slowTo(task, 1, 6, 4, PathFlight::LastStretch); break;
    case PathFlight::LastStretch:
        if (beginFadeOut(state, task))
            return taskState(TaskState::Run);
        break;
    case PathFlight::FadeOut: fadeOut(state, task); return taskState(TaskState::Run);
    }
    camera_task::pathPosition(task) += pathSpeed(task);
    followFlightVolume(state);
    return taskState(TaskState::Run);
}

u16 startFlyer(WorldMapState& state, s32 slot)
{
    // The game turns and places fourteen models without asking whether the scene has them.
    if (!sceneHasModels(state, kFlyerModels, "scene 9 has ", " models where it moves 14"))
        return 0;
    startFlyerParts(state, state.tasks[slot]);
    return taskState(TaskState::Run);
}

u16 runFlyer(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    task.position[2] -= kFlyerSpeed;
    state.terrain.wrapPosition(task.position[0], task.position[2]);
    placeModelAt(state, 0, task.position);
    focusOnTask(state, task);
    turnFlyerParts(state, task);
    return taskState(TaskState::Run);
}

constexpr std::array kRoutines{
    CutsceneRoutine{63, startPathCamera},
    CutsceneRoutine{64, runPathCamera},
    CutsceneRoutine{65, startFlyer},
    CutsceneRoutine{66, runFlyer},
};

} // namespace

CutsceneRoutines routinesOfScene9()
{
    return kRoutines;
}

} // namespace corvath
