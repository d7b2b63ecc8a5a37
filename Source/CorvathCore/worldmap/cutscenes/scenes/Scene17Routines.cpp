// The task routines of cutscene scene 17, the first scripted scene: the script task cues a camera with twelve
// moves, five ribbons (models 81 to 85) that wave and shimmer at the ribbon stops of the cutscene tables, and a task
// that restarts the frame clock.
#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneCamera.h"
#include "worldmap/cutscenes/CutsceneOperations.h"
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"
#include "worldmap/cutscenes/CutsceneScript.h"
#include "worldmap/cutscenes/CutsceneTables.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/SceneFrame.h"

#include <algorithm>
#include <array>
#include <optional>

namespace corvath {
namespace {

// Camera, ribbon and clock tasks share one pattern: a start routine prepares the task, and a run
// routine does one tick's work. Control comes in through the task's signal. A run routine that
// knows the signal clears it and turns it into a step or a single action, and the step then
// chooses the work of the later ticks. The camera works on goals in its task and in the shared
// state and leaves the following to easeCutsceneCamera, while the ribbons write directly into
// their models.
constexpr s32 kUnit = 4096;

// The camera.

/// A move that a script's signal gives the camera; a short move has no orbit.
struct CameraMove {
    u16 signal = 0;
    u16 step = 0;
    bool orbits = false;
    s32 distance = 0; ///< 20.12
    s16 pitch = 0, yaw = 0;
    std::optional<std::array<s32, 3>> focus; ///< whole units: the focus goal and the task's position
    bool shakes = false;                     ///< shake amplitude back to still
};

// Step 3 comes from a short move, so its focus is set apart from the table and leaves the task's
// position as it was.
constexpr std::array<s32, 3> kStepThreeFocus{29849, -396, 16522};

// Rows are found by signal less 1, not by their signal field, so they must stay in signal order
// without gaps: signal 6 reads row 5, which sets step 5 and an orbit.
const std::array<CameraMove, 12> kCameraMoves{{
    {1, 1},
    {2, 0, true, 992 * kUnit, -32, 3440, std::nullopt, false},
    {3, 2},
    {4, 3},
    {5, 4},
    {6, 5, true, 800 * kUnit, 64, 3392, std::array<s32, 3>{4985, -288, 19242}, true},
    {7, 6},
    {8, 7, true, 256 * kUnit, -144, -1296, std::array<s32, 3>{29993, -396, 10810}, false},
    {9, 8},
    {10, 9, true, 800 * kUnit, -352, 3552, std::array<s32, 3>{9817, -272, 28042}, false},
    {11, 10, true, 656 * kUnit, -416, 352, std::array<s32, 3>{19369, -648, 7642}, false},
    {12, 11},
}};

void setFocusGoal(WorldMapState& state, const std::array<s32, 3>& units)
{
    for (size_t axis = 0; axis < 3; ++axis)
        state.focusGoal[axis] = units[axis] * kUnit;
}

// The signal is cleared so that a move is applied once; the step stays and drives stepCamera until
// another move or the end of the shake ramp.
void applyCameraMove(WorldMapState& state, WorldMapTask& task, const CameraMove& move)
{
    task.signal = 0;
    task.step = move.step;
    // Focus and shake are read for a move with an orbit and ignored for a short one.
    if (move.orbits) {
        setCameraOrbit(state, task, move.distance, move.pitch, move.yaw);
        if (move.focus) {
            setFocusGoal(state, *move.focus);
            for (size_t axis = 0; axis < 3; ++axis)
                task.position[axis] = state.focusGoal[axis];
        }
        if (move.shakes)
            camera_task::shakeAmplitude(task) = kStillShake;
        return;
    }
    // Step 1 turns the goals from the angles the camera has now. Without this its ramps would set
    // off from goals left by an earlier move.
    if (move.step == 1) {
        camera_task::goalPitch(task) = camera_task::currentPitch(task);
        camera_task::goalYaw(task) = camera_task::currentYaw(task);
        camera_task::goalRoll(task) = camera_task::currentRoll(task);
    }
    if (move.step == 3)
        setFocusGoal(state, kStepThreeFocus);
}

/// A goal eased towards a whole target by a 20.12 step; an absent goal is left alone.
struct GoalStep {
    bool moves = false;
    s32 target = 0;
    s32 step = 0;
};

struct StepWork {
    u16 step = 0;
    GoalStep pitch, yaw, distance;
};

// Step 4 is the shake ramp and is handled before this lookup; steps 0, 5, 7, 9 and 10 have no row
// and leave the goals alone. A step's sign must point from the goal to its target: step 2 raises
// the distance to 1168, so step 3 needs a negative step to come down to 688.
constexpr std::array<StepWork, 6> kStepWork{{
    {1, {true, -32, 23831}, {true, 1408, 65536}, {}},
    {2, {true, -496, -65536}, {true, 4752, 65536}, {true, 1168, 65536}},
    {3, {true, -16, 65536}, {true, 4752, 65536}, {true, 688, -65536}},
    {6, {}, {true, 3904, 16384}, {}},
    {8, {true, 80, 8192}, {true, 16, 32768}, {}},
    {11, {true, -128, 9216}, {true, 704, 11264}, {true, 256, -12800}},
}};

void easeGoal(s32& goal, const GoalStep& step)
{
    if (step.moves)
        goal = approachValue(goal, step.target * kUnit, step.step);
}

constexpr u16 kShakeRamp = 4;
constexpr u16 kLastMove = 11;

// The test uses the amplitude from before the addition. From 0, 64 ticks reach 32768, and the 65th
// sees that value, holds it there and sets step 0, which has no work.
void rampShake(WorldMapTask& task)
{
    s32& amplitude = camera_task::shakeAmplitude(task);
    const s32 before = amplitude;
    amplitude += 512;
    if (before >= 32257) {
        amplitude = 32768;
        task.step = 0;
    }
}

// Each axis covers its way from signal 11's focus in 128 equal steps: x has 304 units to go at
// 9728 / 4096 = 2.375 a tick. The row for step 11 divides its ways from signal 11's orbit by 128
// too, so a change to one step breaks the common arrival.
void glideFocusGoal(WorldMapState& state)
{
    std::array<s32, 3>& goal = state.focusGoal;
    goal[0] = approachValue(goal[0], 19673 * kUnit, 9728);
    goal[1] = approachValue(goal[1], -348 * kUnit, 9600);
    goal[2] = approachValue(goal[2], 7306 * kUnit, -10752);
    state.terrain.wrapPosition(goal[0], goal[2]);
}

void stepCamera(WorldMapState& state, WorldMapTask& task)
{
    if (task.step == kShakeRamp) {
        rampShake(task);
        return;
    }
    const auto work = std::find_if(kStepWork.begin(), kStepWork.end(),
                                   [&](const StepWork& entry) { return entry.step == task.step; });
    if (work == kStepWork.end())
        return;
    easeGoal(camera_task::goalPitch(task), work->pitch);
    easeGoal(camera_task::goalYaw(task), work->yaw);
    easeGoal(camera_task::goalDistance(task), work->distance);
    if (task.step == kLastMove)
        glideFocusGoal(state);
}

u16 startRibbonCamera(WorldMapState& state, s32 slot)
{
    startCameraOrbit(state, state.tasks[slot], 1280 * kUnit, -544, 0);
    return taskState(TaskState::Run);
}

// The orbit is placed before this tick's goals and easing are worked out, so it shows a new move's
// orbit but not yet the goal steps made below.
u16 runRibbonCamera(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    // Signal 0 would index before the table. A signal above 12 is ignored and stays in the task.
    if (task.signal >= 1 && task.signal <= kCameraMoves.size())
        applyCameraMove(state, task, kCameraMoves[task.signal - 1u]);
    if (camera.aimMode == 0)
        orbitWorldMapCamera(camera, camera.distance, {camera.pitch, camera.yaw, camera.roll});
    stepCamera(state, task);
    easeCutsceneCamera(state, task);
    return taskState(TaskState::Run);
}

// The ribbons.

/// The ribbon stop's words 3 to 13, from the sprite index on.
namespace ribbon_task {
// These values index both moreWork and the word array in loadRibbonStop, so the two orders must
// change together. The unread words hold their places to keep the later indices right.
enum Field : s32 {
    kRed,
    kGreen,
    kBlue,
    kRedChange,
    kGreenChange,
    kUnread8,
    kYaw,
    kPhase,
    kWidth,
    kWidthChange,
    kUnread13,
};
inline s32& field(WorldMapTask& task, Field which)
{
    return task.moreWork[which];
}
} // namespace ribbon_task

// Slot 3 takes stop 0 and model 81, and slot 7 takes stop 4 and model 85.
constexpr s32 kFirstRibbonSlot = 3;
/// The ribbon in slot s is model s + 78.
constexpr s32 kRibbonModelOffset = 78;

// Each ribbon checks its own model. With 83 models, slots 3 and 4 find theirs, and slot 5 sets the
// fault and gets null, which the callers answer with state 0.
WorldMapModel* ribbonModel(WorldMapState& state, s32 slot)
{
    const s32 model = slot + kRibbonModelOffset;
    const s32 models = static_cast<s32>(state.models.size());
    if (models <= model || model < 0) {
        state.setFault("scene 17 has ", models, " models where its ribbons are models 81 to 85");
        return nullptr;
    }
    return &state.models[static_cast<size_t>(model)];
}

u16 startRibbon(WorldMapState& state, s32 slot)
{
    WorldMapModel* model = ribbonModel(state, slot);
    if (!model)
        return 0;
    model->overridePage = 123;
    // Clears the low byte and keeps the high one, as 0x1234 becomes 0x1200.
    model->overrideClut = static_cast<s16>(model->overrideClut & ~0xFF);
    model->overrideClutUsed = static_cast<u16>(model->overrideClutUsed & ~0xFF);
    model->blink = 1;
    model->blinkPick = {0, 0};
    model->overrideColour = {};
    if (model->override == 0)
        model->override = 1;
    return taskState(TaskState::Run);
}

// Replaces all eleven fields, so colours, phase and width begin again from the stop whatever the
// ribbon was doing.
void loadRibbonStop(WorldMapState& state, WorldMapTask& task, WorldMapModel& model, s32 set, s32 slot)
{
    using namespace ribbon_task;
    const RibbonStop stop = state.programTables->cutscenes.scripts.ribbonStop(set, slot - kFirstRibbonSlot);
    model.x = stop.position[0];
    model.y = stop.position[1];
    model.z = stop.position[2];
    const std::array<s16, 11> words{stop.red, stop.green, stop.blue,  stop.redChange,   stop.greenChange, stop.unread8,
                                    stop.yaw, stop.phase, stop.width, stop.widthChange, stop.unread13};
    for (s32 which = kRed; which <= kUnread13; ++which)
        field(task, static_cast<Field>(which)) = words[static_cast<size_t>(which)];
}

/// A colour moved by its change and turned back at either bound.
void swingColour(s32& colour, s32& change, s32 lowest)
{
    // The change is added before the bounds are tested: 250 with a change of 10 gives 260, is held
    // at 255 and turns the change to -10, so the next tick gives 245.
    colour += change;
    if (colour > 255) {
        colour = 255;
        change = -change;
    } else if (colour < lowest) {
        colour = lowest;
        change = -change;
    }
}

// The shape is made from the fields before they are stepped, while the colours are stepped before
// runRibbon writes them out.
void waveRibbon(WorldMapTask& task, WorldMapModel& model)
{
    using namespace ribbon_task;
    const Matrix turned = makeRotationMatrixYxz({0, static_cast<s16>(field(task, kYaw)), 0});
    // 4096 is a scale of one. The sine makes the depth swing between six times and minus six
    // times: phase 0 is flat, and phase 1024 gives 4096 * 6 = 24576.
    model.transform.m = scaleMatrix(turned, {field(task, kWidth) & 0x7FFF, 4096, rsin(field(task, kPhase)) * 6}).m;
    swingColour(field(task, kRed), field(task, kRedChange), 64);
    swingColour(field(task, kGreen), field(task, kGreenChange), 128);
    // The mask closes the circle, as 4088 + 8 becomes 0; a full wave takes 4096 / 8 = 512 ticks.
    field(task, kPhase) = (field(task, kPhase) + 8) & 4095;
    field(task, kWidth) += field(task, kWidthChange);
}

/// The stop set that a signal loads: signal 1, 2 or 4 for set 0, 1 or 2.
std::optional<s32> stopSetOf(u16 signal)
{
    // Signal 3 has no set because runRibbon takes it as the order to stop waving.
    switch (signal) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return std::nullopt;
    }
}

u16 runRibbon(WorldMapState& state, s32 slot)
{
    using namespace ribbon_task;
    WorldMapModel* model = ribbonModel(state, slot);
    if (!model)
        return 0;
    WorldMapTask& task = state.tasks[slot];
    if (const std::optional<s32> set = stopSetOf(task.signal)) {
        task.signal = 0;
        task.step = 1;
        loadRibbonStop(state, task, *model, *set, slot);
    } else if (task.signal == 3) {
        task.signal = 0;
        task.step = 0;
    }
    if (task.step == 1)
        waveRibbon(task, *model);
    // Written in a still ribbon too, so both entries come to hold the last colour once the parity
    // has been 0 and 1.
    model->overrideColour[static_cast<size_t>(state.frameParity & 1)] = {
        static_cast<u8>(field(task, kRed)), static_cast<u8>(field(task, kGreen)), static_cast<u8>(field(task, kBlue))};
    return taskState(TaskState::Run);
}

// The frame clock's restart.

u16 startClockTask(WorldMapState&, s32)
{
    return taskState(TaskState::Run);
}

u16 runClockTask(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    // Clearing the signal makes the restart happen once; otherwise the clock would be held at 0 on
    // every tick.
    if (task.signal == 1) {
        task.signal = 0;
        state.frameClock = 0;
        state.blockRecentre = 1;
    }
    return taskState(TaskState::Run);
}

constexpr std::array kRoutines{
    CutsceneRoutine{kFirstScriptStart, startCutsceneScript},
    CutsceneRoutine{145, startRibbonCamera},
    CutsceneRoutine{146, runRibbonCamera},
    CutsceneRoutine{147, startRibbon},
    CutsceneRoutine{148, runRibbon},
    CutsceneRoutine{149, startClockTask},
    CutsceneRoutine{150, runClockTask},
};

} // namespace

CutsceneRoutines routinesOfScene17()
{
    return kRoutines;
}

} // namespace corvath
