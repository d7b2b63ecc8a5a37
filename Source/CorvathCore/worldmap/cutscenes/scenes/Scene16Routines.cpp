// The task routines of cutscene scene 16, the lighting: two tall pillars and a light brighten at the cutscene
// point, the camera pulls back and the screen waver shimmers, all on the cue of the cutscene tables' closing
// director.
#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneCamera.h"
#include "worldmap/cutscenes/CutsceneDirector.h"
#include "worldmap/cutscenes/CutsceneOperations.h"
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"
#include "worldmap/cutscenes/CutsceneTables.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"
#include "worldmap/cutscenes/ScreenWaver.h"
#include "worldmap/cutscenes/scenes/SceneModelMoves.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/SceneFrame.h"

#include <array>

namespace corvath {
namespace {

constexpr s32 kUnit = 4096;

// The scene's slots.
constexpr s32 kLightSlot = 3;
constexpr s32 kPillarsSlot = 4;
constexpr s32 kWaverSteeringSlot = 6;

// Models 0 to 2 are used: the two pillars and the light. The start routines refuse the scene below
// this count; the run routines look each model up and skip a missing one.
constexpr s32 kLitModels = 3;
constexpr s32 kLightModel = 2;
constexpr std::array<s32, 2> kPillarModels{0, 1};

bool lightsThree(WorldMapState& state)
{
    const s32 models = static_cast<s32>(state.models.size());
    if (models >= kLitModels)
        return true;
    state.setFault("scene 16 has ", models, " models where it lights three");
    return false;
}

const DirectorScript& closingDirector(const WorldMapState& state)
{
    return state.programTables->cutscenes.closingDirector;
}

u16 startLightingDirector(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    director_task::entryIndex(task) = 0;
    readDirectorEntry(state, task, closingDirector(state));
    director_task::entryIndex(task) = 1;
    return taskState(TaskState::Run);
}

/// The steering's signal for each of the director's values 2 to 7.
constexpr std::array<u16, 6> kSteeringSignals{1, 0, 2, 3, 4, 5};

// Passes the director's value on as signals and then marks it as handled, so a cue fires once.
// Value 1 returns early because stepDirector sets the next value itself, and an unlisted value is
// left as it is.
void lightingEvent(WorldMapState& state, WorldMapTask& task)
{
    const u16 value = director_task::value(task);
    switch (value) {
    case 1: stepDirector(state, task, closingDirector(state)); return;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    // The case labels keep the index within 0 to 5. Value 5, for example, reads entry 3 and sends
    // signal 3, while value 3 sends 0.
    case 7: state.signalWorldMapTask(kWaverSteeringSlot, kSteeringSignals[value - 2]); break;
    case 8:
        for (const s32 effect : {46, 47, 48})
            state.playEffect(effect);
        break;
    case 16:
        state.signalWorldMapTask(kLightSlot, 1);
        state.signalWorldMapTask(kPillarsSlot, 1);
        break;
    case 17: state.signalWorldMapTask(kLightSlot, 2); break;
    case 63:
        state.setSongVolume(0, 240);
        startFade(state, 13, 2, 4);
        break;
    case 64: endCutscene(state, task); break;
    default: return;
    }
    director_task::value(task) = kDirectorWaits;
}

u16 runLightingDirector(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    lightingEvent(state, task);
    return state.faulted() ? task.state : taskState(TaskState::Run);
}

u16 startLightingCamera(WorldMapState& state, s32 slot)
{
    placeCutsceneCamera(state, state.tasks[slot]);
    return taskState(TaskState::Run);
}

constexpr EaseRates kPullBack{{{-16 * kUnit, 1584 * kUnit}, {1 * kUnit, 16 * kUnit}, {16 * kUnit, 1200 * kUnit}}};

u16 runLightingCamera(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    // The ease is set up once, when the signal arrives. This routine does not reset the step, so
    // the ease goes on being applied on later ticks.
    if (task.signal == 1) {
        task.step = 1;
        task.signal = 0;
        setCameraEase(state, task, 2432 * kUnit, -128, -512);
    }
    if (camera.aimMode == 0)
        orbitWorldMapCamera(camera, camera.distance, {camera.pitch, camera.yaw, camera.roll});
    // Runs after the orbit, so what it changes in the distance and angles is seen by the orbit on
    // the next tick.
    if (task.step == 1)
        easeCameraByRates(state, task, kPullBack);
    shakeCutsceneCamera(state, task);
    return taskState(TaskState::Run);
}

/// The light's and the pillars' colour, each 0 to 255.
namespace lit_task {
inline s32& colour(WorldMapTask& task, s32 channel)
{
    // Held as a full integer but cut to a byte in showColour, so the brightening code has to stop
    // at 255 or below or the colour would wrap to dark.
    return task.moreWork[channel];
}
} // namespace lit_task

enum LitStep : u16 { kSteady = 0, kBrightens = 1 };

void clearColour(WorldMapTask& task)
{
    for (s32 channel = 0; channel < 3; ++channel)
        lit_task::colour(task, channel) = 0;
}

/// Drawn flat from the page, blinking, black until it brightens.
void giveLitLook(WorldMapModel& model, s16 page)
{
    model.overridePage = page;
    model.blink = 1;
    model.blinkPick = {0, 0};
    model.overrideColour = {};
    // An override mode that is already set is kept. showColour writes to models in mode 1 and no
    // others, so a model in another mode does not brighten.
    if (model.override == 0)
        model.override = 1;
}

void showColour(WorldMapState& state, WorldMapModel& model, WorldMapTask& task)
{
    if (model.override != 1)
        return;
    // Just the entry for this frame's parity is written. The run routines therefore call this on
    // steady ticks too, so that the other entry also reaches the final colour.
    model.overrideColour[static_cast<size_t>(state.frameParity & 1)] = {static_cast<u8>(lit_task::colour(task, 0)),
                                                                        static_cast<u8>(lit_task::colour(task, 1)),
                                                                        static_cast<u8>(lit_task::colour(task, 2))};
}

u16 startLight(WorldMapState& state, s32 slot)
{
    if (!lightsThree(state))
        return 0;
    WorldMapTask& task = state.tasks[slot];
    task.step = kSteady;
    putAtCutscenePoint(state, task);
    task.position[1] -= 256 * kUnit;
    clearColour(task);
    WorldMapModel& model = state.models[kLightModel];
    model.overrideClut = 0;
    model.overrideClutUsed = 0;
    giveLitLook(model, 38);
    placeModelAt(model, task.position);
    return taskState(TaskState::Run);
}

u16 runLight(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapModel* model = worldMapModel(state, kLightModel);
    if (!model)
        return taskState(TaskState::Run);
    // Signal 2 halts the brightening at the colour reached so far, and changes the blink pick for
    // the current frame parity alone.
    if (task.signal == 2) {
        task.signal = 0;
        task.step = kSteady;
        if (model->override == 1)
            model->blinkPick[static_cast<size_t>(state.frameParity & 1)] = 1;
    } else if (task.signal == 1) {
        task.signal = 0;
        task.step = kBrightens;
    }
    if (task.step == kBrightens) {
        const s32 red = lit_task::colour(task, 0);
        for (s32 channel = 0; channel < 3; ++channel)
            lit_task::colour(task, channel) += 1;
        // Red is the value from before the step, so 254 becomes 255 and ends the brightening on
        // its 255th tick. If it is started again at 255, this puts the channels back to 255 before
        // they are cut to bytes.
        if (red > 253) {
            for (s32 channel = 0; channel < 3; ++channel)
                lit_task::colour(task, channel) = 255;
            task.step = kSteady;
        }
    }
    showColour(state, *model, task);
    return taskState(TaskState::Run);
}

u16 startPillars(WorldMapState& state, s32 slot)
{
    if (!lightsThree(state))
        return 0;
    WorldMapTask& task = state.tasks[slot];
    task.step = kSteady;
    putAtCutscenePoint(state, task);
    clearColour(task);
    for (const s32 index : kPillarModels) {
        WorldMapModel& model = state.models[index];
        // Seven times as tall as the model is built.
        model.transform.m = scaleMatrix(kIdentityMatrix, {4096, 28672, 4096}).m;
        // Clears the low byte of both fields and keeps the high byte, whereas the light's start
        // sets them to 0 outright.
        model.overrideClut = static_cast<s16>(model.overrideClut & ~0xFF);
        model.overrideClutUsed = static_cast<u16>(model.overrideClutUsed & ~0xFF);
        giveLitLook(model, 102);
    }
    return taskState(TaskState::Run);
}

u16 runPillars(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    if (task.signal == 1) {
        task.signal = 0;
        task.step = kBrightens;
    }
    if (task.step == kBrightens) {
        const s32 red = lit_task::colour(task, 0);
        // Red gains twice as much as green and four times as much as blue. It ends on the 63rd
        // tick, when red goes from 248 to 252 with green at 126 and blue at 63, a warm tint well
        // inside a byte.
        lit_task::colour(task, 0) += 4;
        lit_task::colour(task, 1) += 2;
        lit_task::colour(task, 2) += 1;
        if (red > 247) {
            lit_task::colour(task, 0) = 252;
            task.step = kSteady;
        }
    }
    for (const s32 index : kPillarModels)
        if (WorldMapModel* model = worldMapModel(state, index))
            showColour(state, *model, task);
    return taskState(TaskState::Run);
}

// As in scene 15, an odd number starts a task and the next even number runs it. The last two pairs
// come from the screen waver's own code, and the steering among them receives the director's
// signals for values 2 to 7.
constexpr std::array kRoutines{
    CutsceneRoutine{131, startLightingDirector},
    CutsceneRoutine{132, runLightingDirector},
    CutsceneRoutine{133, startLightingCamera},
    CutsceneRoutine{134, runLightingCamera},
    CutsceneRoutine{135, startLight},
    CutsceneRoutine{136, runLight},
    CutsceneRoutine{137, startPillars},
    CutsceneRoutine{138, runPillars},
    CutsceneRoutine{139, startScreenWaver},
    CutsceneRoutine{140, runScreenWaver},
    CutsceneRoutine{141, startWaverSteering},
    CutsceneRoutine{142, runWaverSteering},
};

} // namespace

CutsceneRoutines routinesOfScene16()
{
    return kRoutines;
}

} // namespace corvath
