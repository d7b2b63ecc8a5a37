// The ten cutscene records, their lookup and start, the routine dispatch, the shared routines and the leaves.
#include "worldmap/cutscenes/CutsceneScene.h"

#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneOperations.h"
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"
#include "worldmap/cutscenes/CutsceneScript.h"
#include "worldmap/cutscenes/SceneFifteenEntrance.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/scene/SceneFrame.h"

#include <algorithm>

namespace corvath {
namespace {

using Pair = CutsceneTaskPair;

constexpr Pair kFade{1, 2};
// Both numbers are shared routines, so no scene's table has to hold them. Lists that step the
// scene with variant 2 end in the pair 107 and 108 instead.
constexpr Pair kStepper{67, 68};
// Numbers below 61, here 29, 30, 27 and 28, lie outside the cutscene routines; built() accepts
// them without a lookup.
constexpr std::array kScene8Tasks{kFade, Pair{61, 62}, Pair{29, 30}, Pair{27, 28}};
constexpr std::array kScene9Tasks{kFade, Pair{63, 64}, Pair{65, 66}, kStepper};
constexpr std::array kScene10Tasks{kFade,        Pair{69, 70}, Pair{71, 72}, Pair{73, 74},
                                   Pair{75, 76}, Pair{77, 78}, Pair{79, 80}, kStepper};
constexpr std::array kScene12Tasks{kFade,        Pair{81, 82}, Pair{83, 84}, Pair{85, 86}, Pair{87, 88}, Pair{89, 90},
                                   Pair{91, 92}, Pair{93, 94}, Pair{95, 96}, Pair{97, 98}, kStepper};
constexpr std::array kScene13Tasks{kFade,          Pair{99, 100},  Pair{101, 102},
                                   Pair{103, 104}, Pair{105, 106}, Pair{107, 108}};
constexpr std::array kScene14Tasks{kFade,          Pair{109, 110}, Pair{111, 112}, Pair{113, 114},
                                   Pair{115, 116}, Pair{117, 118}, Pair{119, 120}, kStepper};
// Spawned five times, so five slots run the same two routines and only the slot argument tells
// them apart.
constexpr Pair kRing15{127, 128};
constexpr std::array kScene15Tasks{kFade,   Pair{121, 122}, Pair{123, 124}, Pair{125, 126}, kRing15, kRing15,
                                   kRing15, kRing15,        kRing15,        Pair{129, 130}, kStepper};
constexpr std::array kScene16Tasks{kFade,          Pair{131, 132}, Pair{133, 134}, Pair{135, 136},
                                   Pair{137, 138}, Pair{139, 140}, Pair{141, 142}, kStepper};
constexpr Pair kRibbon17{147, 148};
constexpr std::array kScene17Tasks{kFade,     Pair{143, 144}, Pair{145, 146}, kRibbon17,      kRibbon17,
                                   kRibbon17, kRibbon17,      kRibbon17,      Pair{149, 150}, Pair{107, 108}};
// The start number 151 matters beyond its routine: 144 runs the script for scenes 17 and 18 alike
// and picks the second script by finding 151 as the task's start routine.
constexpr std::array kScene18Tasks{kFade, Pair{151, 144}, Pair{152, 153}, Pair{154, 155}, kStepper};

/// Scene 8's camera looks over the place while its dust blows.
constexpr s32 kScene8EmitterGroup = 14;
constexpr s32 kSceneFifteen = 15;
constexpr s32 kFirstSceneEight = 8;
/// Scene 15's song fades out over this many ticks when it leaves.
constexpr s32 kSceneFifteenSongFade = 240;

constexpr CutscenePlace kScene8Place{17, 7};
constexpr u16 kScene15Map = 417;

void leaveScene8(WorldMapState& state)
{
    setCutscenePlace(state, kScene8Place.map, kScene8Place.entrance);
}

// A leave function receives only the state, so the place is built in as template arguments and
// each place gets a plain function of its own.
template <u16 Map, u16 Entrance>
void leaveStoppingEffects(WorldMapState& state)
{
    stopCutsceneEffects(state);
    setCutscenePlace(state, Map, Entrance);
}

void leaveScene15(WorldMapState& state)
{
    state.setSongVolume(0, kSceneFifteenSongFade);
    stopCutsceneEffects(state);
    const EntranceRecord* entrance = sceneFifteenEntrance(state);
    // Without an entrance record the map is still written, with entrance 0.
    setCutscenePlace(state, kScene15Map, entrance ? entrance->leaveEntrance : 0);
}

// Map and entrance are template parameters because they serve twice: as the record's place and as
// the arguments of its leave function. Giving them once keeps the two in step; a record whose
// leave is replaced later has to look after that itself.
template <u16 Map, u16 Entrance>
constexpr CutsceneScene scene(s16 number, s32 fadeMode, s32 fadeStep, std::array<s32, 3> point, CutsceneSound sound,
                              std::span<const Pair> tasks, CutsceneRoutines (*routines)())
{
    return {.firstScene = number,
            .secondScene = number,
            .fadeMode = fadeMode,
            .fadeStep = fadeStep,
            .point = point,
            .sound = sound,
            .tasks = tasks,
            .resetsEncounters = true,
            .place = {Map, Entrance},
            .start = startCutsceneScene,
            .leave = leaveStoppingEffects<Map, Entrance>,
            .routines = routines};
}

constexpr std::array<CutsceneScene, kCutsceneRecords> makeScenes()
{
    using enum CutsceneSound;
    // The order carries meaning: lookups take the first match, and the lines below change records
    // 0, 1 and 6 by index. A record inserted ahead of those shifts the changes onto the wrong
    // scenes.
    std::array<CutsceneScene, kCutsceneRecords> scenes{
        scene<kScene8Place.map, kScene8Place.entrance>(8, 2, 4, {30466, -768, 10176}, None, kScene8Tasks,
                                                       routinesOfScene8And11),
        scene<270, 0>(9, 1, 4, {8192, -512, 8192}, Effects, kScene9Tasks, routinesOfScene9),
        scene<272, 0>(10, 2, 16, {8192, -768, 8192}, Effects, kScene10Tasks, routinesOfScene10),
        scene<273, 2>(12, 2, 16, {3328, -160, 1024}, Effects, kScene12Tasks, routinesOfScene12),
        scene<132, 2>(13, 2, 16, {16640, -128, 5056}, Effects, kScene13Tasks, routinesOfScene13),
        scene<282, 0>(14, 2, 16, {23533, -160, 25256}, Effects, kScene14Tasks, routinesOfScene14),
        scene<kScene15Map, 0>(15, 2, 16, {}, OwnSong, kScene15Tasks, routinesOfScene15),
        scene<506, 0>(16, 2, 16, {16384, -192, 16384}, OwnSong, kScene16Tasks, routinesOfScene16),
        scene<617, 2>(17, 2, 16, {28841, -328, 17066}, OwnSong, kScene17Tasks, routinesOfScene17),
        scene<617, 4>(18, 2, 16, {6144, -256, 6656}, EffectsAndWait, kScene18Tasks, routinesOfScene18),
    };
    scenes[0].secondScene = 11;
    // Scene 8 starts with no sound of its own, and its leave writes the place without stopping
    // effects.
    scenes[0].leave = leaveScene8;
    scenes[6].leave = leaveScene15;
    // Scene 9 keeps the encounter counter travel left.
    scenes[1].resetsEncounters = false;
    return scenes;
}

constexpr std::array<CutsceneScene, kCutsceneRecords> kScenes = makeScenes();

// Whole units to 20.12: 30466 becomes 30466 * 4096 = 124788736. The product fits 32 bits only for
// coordinates from -524288 to 524287.
std::array<s32, 3> wholeToFixed(const std::array<s32, 3>& point)
{
    return {point[0] * 4096, point[1] * 4096, point[2] * 4096};
}

// Routines that belong to no single scene. The script's run routine, 144, is here because the task
// lists of scenes 17 and 18 both name it.
std::optional<CutsceneRoutineFunction> sharedRoutine(u8 routine)
{
    switch (routine) {
    case 67:
    case 107: return idleCutsceneStart;
    case 68: return stepCutsceneScene;
    case 108: return stepCutsceneSceneTwo;
    case 77: return sleepUntilSignalled;
    case kScriptRoutine: return runCutsceneScript;
    default: return std::nullopt;
    }
}

std::optional<CutsceneRoutineFunction> findInTable(CutsceneRoutines table, u8 routine)
{
    // The first entry with the number wins, should a table hold it twice.
    const auto entry = std::ranges::find(table, routine, &CutsceneRoutine::number);
    if (entry == table.end())
        return std::nullopt;
    return entry->routine;
}

} // namespace

// Searches from the most specific source to the widest: the lent table, the shared routines, then
// every record's own table in record order. A lent routine therefore replaces a shared or built-in
// one of the same number. The search is not limited to the scene being played, so routine numbers
// must be unique across the scenes' tables.
std::optional<CutsceneRoutineFunction> findCutsceneRoutine(u8 routine, CutsceneRoutines lent)
{
    if (const std::optional<CutsceneRoutineFunction> found = findInTable(lent, routine))
        return found;
    if (const std::optional<CutsceneRoutineFunction> shared = sharedRoutine(routine))
        return shared;
    for (const CutsceneScene& record : kScenes)
        if (const std::optional<CutsceneRoutineFunction> found = findInTable(record.routines(), routine))
            return found;
    return std::nullopt;
}

// For pairs whose run routine needs no setting up: it changes nothing and only moves the slot on
// to the run state.
u16 idleCutsceneStart(WorldMapState&, s32)
{
    return taskState(TaskState::Run);
}

u16 stepCutsceneScene(WorldMapState& state, s32 slot)
{
    return stepWorldMapScene(state, slot, 1);
}

u16 stepCutsceneSceneTwo(WorldMapState& state, s32 slot)
{
    return stepWorldMapScene(state, slot, 2);
}

// As the start of a pair, such as 77 with 78 in scene 10, it leaves the task asleep instead of
// letting it go straight on to its run routine.
u16 sleepUntilSignalled(WorldMapState&, s32)
{
    return taskState(TaskState::Sleep);
}

bool CutsceneScene::built(CutsceneRoutines lent) const
{
    const auto found = [lent](u8 routine) {
        // Numbers 1 to 60 count as present without a lookup, 0 never does unless a table holds it,
        // and from 61 on a routine must be found. For scene 8 that means only 61 and 62 are looked
        // up.
        return (routine >= 1 && routine < kFirstCutsceneRoutine) || findCutsceneRoutine(routine, lent).has_value();
    };
    return std::ranges::all_of(tasks, [&](const Pair& pair) { return found(pair.start) && found(pair.run); });
}

std::span<const CutsceneScene> cutsceneScenes()
{
    return kScenes;
}

const CutsceneScene* cutsceneSceneOf(s32 number)
{
    const auto found = std::ranges::find_if(
        kScenes, [number](const CutsceneScene& s) { return s.firstScene == number || s.secondScene == number; });
    // Points into the constant record array, so the pointer stays valid for the whole program.
    return found == kScenes.end() ? nullptr : &*found;
}

// Resets what the previous mode may have left in the state before handing over. The slots have to
// be cleared ahead of the record's start, since that is what spawns the cutscene's tasks into
// them.
void startWorldMapCutscene(WorldMapState& state, const CutsceneScene& record)
{
    state.inCutscene = 1;
    state.camera.projectionDistance = 256;
    // The game also clears the 48 bytes past the slot array, where the model list is kept; that is left alone.
    clearTaskSlots(state.tasks);
    state.fade.step = record.fadeStep;
    state.fade.mode = record.fadeMode;
    state.menuRequest = 0;
    state.camera.aimMode = 0;
    state.trigger.nameMessage = 0;
    state.trigger.windowMessage = 0;
    record.start(state, record);
}

void startCutsceneScene(WorldMapState& state, const CutsceneScene& record)
{
    std::array<s32, 3> point = wholeToFixed(record.point);
    // Scene 15's record holds an all-zero point; the real one comes from its entrance record.
    // Without that record the start gives up here, before any sound or task, and the slots stay
    // cleared.
    if (record.firstScene == kSceneFifteen) {
        const EntranceRecord* entrance = sceneFifteenEntrance(state);
        if (!entrance)
            return;
        point = wholeToFixed({entrance->point[0], entrance->point[1], entrance->point[2]});
    }
    if (record.sound == CutsceneSound::OwnSong)
        stopCutsceneFieldSong(state);
    setCutscenePoint(state, point);
    switch (record.sound) {
    case CutsceneSound::None: break;
    case CutsceneSound::Effects: loadCutsceneEffects(state); break;
    case CutsceneSound::OwnSong: playCutsceneSong(state); break;
    case CutsceneSound::EffectsAndWait:
        loadCutsceneEffects(state);
        if (state.fixes[static_cast<size_t>(WorldMapFix::Scene18EffectsWait)])
            stopAllEmitters(state.emitters);
        break;
    }
    // Spawning keeps the list's order, so rearranging a scene's list changes the order in which
    // its tasks are requested.
    for (const Pair& pair : record.tasks)
        state.spawnWorldMapTask(pair.start, pair.run);
    if (record.resetsEncounters)
        state.resetEncounters();
    // The record shared by scenes 8 and 11 has 8 as its first scene, so this emitter group starts
    // for scene 11 as well.
    if (record.firstScene == kFirstSceneEight)
        startEmitterGroup(state.emitters, kScene8EmitterGroup, std::nullopt, std::nullopt);
}

bool hasCutsceneRoutine(u8 routine)
{
    // Looks without a lent table, so a number that only the state's lent routines hold answers
    // false here although the dispatcher would run it.
    return findCutsceneRoutine(routine).has_value();
}

DispatchedRoutine dispatchCutsceneRoutine(WorldMapState& state, s32 slot, u8 routine)
{
    const std::optional<CutsceneRoutineFunction> found = findCutsceneRoutine(routine, state.lentCutsceneRoutines);
    // An unknown number answers found = false with state 0; callers must test found, as the state
    // alone does not tell the cases apart.
    if (!found)
        return {};
    return {true, (*found)(state, slot)};
}

} // namespace corvath
