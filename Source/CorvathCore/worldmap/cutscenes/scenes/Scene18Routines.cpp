// The task routines of cutscene scene 18, the second scripted scene: the script task cues a camera with six set-ups
// and the ship Halvenor (models 7 and 8), which rises out of the ground among its emitter groups.
#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneCamera.h"
#include "worldmap/cutscenes/CutsceneOperations.h"
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"
#include "worldmap/cutscenes/CutsceneScript.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"
#include "worldmap/cutscenes/scenes/SceneModelMoves.h"
#include "worldmap/scene/ParticleEmitters.h"

#include <array>
#include <optional>
#include <span>

namespace corvath {
namespace {

// Two tasks follow signals that they clear and keep as their step: a camera that takes one of six
// set-ups and in two of them goes on moving its goals, and a ship that climbs while its emitter
// groups run. The ship's task position is the one source for both models and the groups, so
// startShip must set it before runShip uses it. The camera's set-ups write the task, the shared
// focus goal and the camera itself, and easing comes last in its tick.
constexpr s32 kUnit = 4096;

// The camera.

/// A set-up: the orbit, and the focus on the axes that have a value (whole units).
struct CameraSetUp {
    s32 distance = 0; ///< 20.12
    s16 pitch = 0, yaw = 0;
    std::array<std::optional<s32>, 3> focus;
};

// The row's place is its key: signal 2 reads row 1, which changes the focus height to -160 and
// keeps x and z.
const std::array<CameraSetUp, 6> kSetUps{{
    {2400 * kUnit, -32, 1024, {std::nullopt, std::nullopt, std::nullopt}},
    {384 * kUnit, 64, 416, {std::nullopt, -160, std::nullopt}},
    {288 * kUnit, -672, 1696, {5888, std::nullopt, std::nullopt}},
    {384 * kUnit, -16, 2640, {6144, -128, 6400}},
    {608 * kUnit, -256, 1648, {std::nullopt, -272, 6784}},
    {1568 * kUnit, -128, 2672, {std::nullopt, -288, 6528}},
}};

s32& cameraFocus(WorldMapCamera& camera, size_t axis)
{
    return axis == 0 ? camera.focusX : axis == 1 ? camera.focusHeight : camera.focusZ;
}

// The signal must be 1 to 6, which runShipCamera checks, because signal less 1 indexes the table.
void applySetUp(WorldMapState& state, WorldMapTask& task, u16 signal)
{
    const CameraSetUp& setUp = kSetUps[signal - 1u];
    task.signal = 0;
    task.step = signal;
    setCameraOrbit(state, task, setUp.distance, setUp.pitch, setUp.yaw);
    for (size_t axis = 0; axis < 3; ++axis) {
        if (!setUp.focus[axis])
            continue;
        const s32 value = *setUp.focus[axis] * kUnit;
        // Goal and camera focus get the same value, so the focus jumps on this axis with no way
        // left to ease over.
        task.position[axis] = value;
        state.focusGoal[axis] = value;
        cameraFocus(state.camera, axis) = value;
    }
}

constexpr u16 kDescends = 1;
constexpr u16 kLooksUp = 5;

// The same orbit as the set-up of signal 1, so that signal's descent begins from the opening view.
u16 startShipCamera(WorldMapState& state, s32 slot)
{
    startCameraOrbit(state, state.tasks[slot], 2400 * kUnit, -32, 1024);
    return taskState(TaskState::Run);
}

u16 runShipCamera(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    if (task.signal >= 1 && task.signal <= kSetUps.size())
        applySetUp(state, task, task.signal);
    if (camera.aimMode == 0)
        orbitWorldMapCamera(camera, camera.distance, {camera.pitch, camera.yaw, camera.roll});
    if (task.step == kLooksUp) {
        // 8192 is 2 units a tick: from signal 5's pitch of -256 to 512 is 768 units, or 384 ticks.
        camera_task::goalPitch(task) = approachValue(camera_task::goalPitch(task), 512 * kUnit, 8192);
    } else if (task.step == kDescends) {
        // From signal 1's orbit, pitch has 992 units to go at 8 a tick (124 ticks), yaw 1024 at 8
        // (128) and distance 1504 at 13 (116), so the three stop at different times.
        camera_task::goalPitch(task) = approachValue(camera_task::goalPitch(task), -1024 * kUnit, -32768);
        camera_task::goalYaw(task) = approachValue(camera_task::goalYaw(task), 0, -32768);
        camera_task::goalDistance(task) = approachValue(camera_task::goalDistance(task), 896 * kUnit, -53248);
    }
    easeCutsceneCamera(state, task);
    return taskState(TaskState::Run);
}

// The ship.

constexpr s32 kShipModels = 9;
constexpr s32 kHull = 7;
constexpr s32 kSails = 8;

/// The groups of a step: started each tick at the ship, started at its ground place, and stopped by the signal to
/// the step after it.
struct ShipStep {
    std::span<const s32> atShip;
    std::span<const s32> atGround;
    std::span<const s32> stopped;
};

// The spans in kShipSteps point into these arrays, which must therefore outlive the table.
constexpr std::array<s32, 5> kStepOneGroups{3, 5, 6, 7, 10};
constexpr std::array<s32, 3> kStepTwoGroups{7, 8, 9};
constexpr std::array<s32, 6> kStepThreeGroups{5, 6, 7, 10, 11, 12};
constexpr std::array<s32, 1> kStepFourShipGroups{13};
constexpr std::array<s32, 1> kStepFourGroundGroups{14};

/// Steps 0 to 4; step 0 has no lists.
constexpr std::array<ShipStep, 5> kShipSteps{{
    {},
    {kStepOneGroups, {}, kStepOneGroups},
    {kStepTwoGroups, {}, kStepTwoGroups},
    {kStepThreeGroups, {}, kStepThreeGroups},
    {kStepFourShipGroups, kStepFourGroundGroups, {}},
}};

// Up is negative. The climb from 128 to -384 is 512 units at a quarter unit a tick, 2048 ticks in
// all, and a new step carries on from the height reached.
constexpr s32 kRisenHeight = -384 * kUnit;
constexpr s32 kRise = -kUnit / 4;

bool shipHasModels(WorldMapState& state)
{
    const s32 models = static_cast<s32>(state.models.size());
    // The highest index used is 8, so nine models are needed.
    if (models >= kShipModels)
        return true;
    state.setFault("scene 18 has ", models, " models where Halvenor is models 7 and 8");
    return false;
}

void placeShip(WorldMapState& state, const WorldMapTask& task)
{
    placeModelAt(state, kHull, task.position);
    placeModelAt(state, kSails, task.position);
}

u16 startShip(WorldMapState& state, s32 slot)
{
    if (!shipHasModels(state))
        return 0;
    WorldMapTask& task = state.tasks[slot];
    // The whole array is assigned, so the fourth word is passed through to keep its value.
    task.position = {6144 * kUnit, 128 * kUnit, 6656 * kUnit, task.position[3]};
    task.step = 0;
    showModels(state, kHull, kSails, 1);
    placeShip(state, task);
    return taskState(TaskState::Run);
}

// Must run before raiseShip: signal 2 stops step 1's groups, group 7 among them, and raiseShip
// then starts 7 again for step 2. Signal 1 reads step 0's empty list and stops nothing.
void takeShipSignal(WorldMapState& state, WorldMapTask& task)
{
    const u16 signal = task.signal;
    if (signal < 1 || signal > 4)
        return;
    task.signal = 0;
    task.step = signal;
    if (signal == 1)
        showModels(state, kHull, kSails, 0);
    // The list of the step before the signalled one, whichever step the ship was in.
    for (const s32 group : kShipSteps[signal - 1u].stopped)
        stopEmitterGroup(state.emitters, group);
}

// The step must be 1 to 4, as it indexes kShipSteps.
void raiseShip(WorldMapState& state, WorldMapTask& task)
{
    task.position[1] = approachValue(task.position[1], kRisenHeight, kRise);
    // The shift drops the fraction downwards, so a height of -1024, a quarter unit above ground,
    // becomes -1 and not 0.
    const s32 x = task.position[0] >> 12;
    const s32 y = static_cast<s16>(task.position[1] >> 12);
    const s32 z = task.position[2] >> 12;
    const ShipStep& step = kShipSteps[task.step];
    for (const s32 group : step.atShip)
        startGroupAt(state, group, x, y, z);
    for (const s32 group : step.atGround)
        startGroupAt(state, group, x, 0, z);
}

u16 runShip(WorldMapState& state, s32 slot)
{
    if (!shipHasModels(state))
        return 0;
    WorldMapTask& task = state.tasks[slot];
    takeShipSignal(state, task);
    if (task.step >= 1 && task.step <= 4)
        raiseShip(state, task);
    // Placed after the climb, so the models stand at the height the groups were just started at;
    // in step 0 the ship is placed without moving.
    placeShip(state, task);
    return taskState(TaskState::Run);
}

constexpr std::array kRoutines{
    CutsceneRoutine{kSecondScriptStart, startCutsceneScript},
    CutsceneRoutine{152, startShipCamera},
    CutsceneRoutine{153, runShipCamera},
    CutsceneRoutine{154, startShip},
    CutsceneRoutine{155, runShip},
};

} // namespace

CutsceneRoutines routinesOfScene18()
{
    return kRoutines;
}

} // namespace corvath
