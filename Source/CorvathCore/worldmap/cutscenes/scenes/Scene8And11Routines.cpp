// The task routines of cutscene scenes 8 and 11: a camera at the cutscene point that the player turns and tilts
// until circle is pressed.
#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneOperations.h"
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"
#include "worldmap/travel/TravelControls.h"

#include <algorithm>
#include <array>
#include <utility>

namespace corvath {
namespace {

/// The camera's goal and current angles, 20.12, in the task's work after its position.
namespace turned_camera {
inline s32& goalPitch(WorldMapTask& task)
{
    return task.work[0];
}
inline s32& goalYaw(WorldMapTask& task)
{
    return task.work[1];
}
inline s32& currentPitch(WorldMapTask& task)
{
    return task.work[2];
}
inline s32& currentYaw(WorldMapTask& task)
{
    return task.work[3];
}
} // namespace turned_camera

using namespace turned_camera;

using namespace travel_buttons;
/// The view ends on the button that gets the party off a vehicle.
constexpr u16 kEndsTheView = kGetOffButton;

constexpr s16 kFirstPitch = -128;
constexpr s16 kFirstYaw = 512;
constexpr s32 kDistance = 1024 * 4096;
constexpr s32 kScreenCentreY = 120;
constexpr s32 kTiltStep = 8 * 4096;
constexpr s32 kTurnStep = 16 * 4096;
constexpr s32 kLowestPitch = -384 * 4096;
constexpr s32 kHighestPitch = 24 * 4096;

/// The orbit is placed looking out from the focus: eye and target change places.
void orbitOutwards(WorldMapCamera& camera)
{
    orbitWorldMapCamera(camera, camera.distance, {camera.pitch, camera.yaw, camera.roll});
    std::swap(camera.eye, camera.target);
}

u16 startTurnedCamera(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    camera.pitch = kFirstPitch;
    camera.yaw = kFirstYaw;
    camera.roll = 0;
    camera.distance = kDistance;
    camera.screenCentreY = kScreenCentreY;
    camera.aimMode = 0;
    goalPitch(task) = currentPitch(task) = kFirstPitch * 4096;
    goalYaw(task) = currentYaw(task) = kFirstYaw * 4096;
    const std::array<s32, 3> point = cutscenePoint(state);
    camera.focusX = point[0];
    camera.focusHeight = point[1];
    camera.focusZ = point[2];
    orbitOutwards(camera);
    return taskState(TaskState::Run);
}

void steerGoals(const WorldMapPad& pad, WorldMapTask& task)
{
    if (pad.held & kUp)
        goalPitch(task) += kTiltStep;
    if (pad.held & kDown)
        goalPitch(task) -= kTiltStep;
    goalPitch(task) = std::clamp(goalPitch(task), kLowestPitch, kHighestPitch);
    const bool left = (pad.held & (kLeft | kL1)) != 0;
    const bool right = (pad.held & (kRight | kR1)) != 0;
    if (left && !right)
        goalYaw(task) -= kTurnStep;
    if (right && !left)
        goalYaw(task) += kTurnStep;
}

u16 runTurnedCamera(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    if (state.pad.pressed & kEndsTheView) {
        state.playerControl = 0;
        state.exitCode = 0;
    }
    steerGoals(state.pad, task);
    if (currentPitch(task) != goalPitch(task) || currentYaw(task) != goalYaw(task)) {
        currentPitch(task) += (goalPitch(task) - currentPitch(task)) >> 3;
        currentYaw(task) += (goalYaw(task) - currentYaw(task)) >> 3;
    }
    camera.pitch = static_cast<s16>(currentPitch(task) >> 12);
    camera.yaw = static_cast<s16>(currentYaw(task) >> 12);
    orbitOutwards(camera);
    // Turned half round: the leave takes the yaw as the place facing.
    camera.yaw = static_cast<s16>((camera.yaw & 4095) ^ 2048);
    return taskState(TaskState::Run);
}

constexpr std::array kRoutines{
    CutsceneRoutine{61, startTurnedCamera},
    CutsceneRoutine{62, runTurnedCamera},
};

} // namespace

CutsceneRoutines routinesOfScene8And11()
{
    return kRoutines;
}

} // namespace corvath
