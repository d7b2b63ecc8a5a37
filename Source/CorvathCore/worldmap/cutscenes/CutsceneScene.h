// The world map's cutscenes, scenes 8 to 18: one record for each, found by the scene number that the world map was
// entered with. A cutscene is only a set of tasks: its start fills the task slots, its routines (numbers 61 to 155)
// move the camera, models, effects and sounds until one of them ends the run, and its leave writes where the game
// continues.
//
// A scene is built once every routine its start spawns is found: in the shared routines or in the scene's own
// table, which the scene defines beside its routines (see CutsceneSceneRoutines.h). Its content on the disc (the
// scene table's loop code, the archive's emitters and model placements) is the scene's own.
#pragma once

#include "base/Types.h"

#include <array>
#include <optional>
#include <span>

namespace corvath {

struct WorldMapState;

/// A cutscene task routine: (state, slot) -> the slot's next task state.
using CutsceneRoutineFunction = u16 (*)(WorldMapState& state, s32 slot);

struct CutsceneRoutine {
    u8 number = 0; ///< 61 to 155
    CutsceneRoutineFunction routine = nullptr;
};

using CutsceneRoutines = std::span<const CutsceneRoutine>;

/// A task as the start spawns it.
struct CutsceneTaskPair {
    u8 start = 0;
    u8 run = 0;
};

/// What the start does for sound before spawning.
enum class CutsceneSound : u8 {
    None,
    Effects,        ///< `loadCutsceneEffects`
    OwnSong,        ///< `stopCutsceneFieldSong`, then after the point `playCutsceneSong`
    EffectsAndWait, ///< `loadCutsceneEffects`; with the scene 18 fix on, every emitter stops
};

/// Where the game continues after the cutscene.
struct CutscenePlace {
    u16 map = 0;
    u16 entrance = 0;
};

struct CutsceneScene;
using CutsceneStart = void (*)(WorldMapState& state, const CutsceneScene& record);
using CutsceneLeave = void (*)(WorldMapState& state);

struct CutsceneScene {
    s16 firstScene = 0;
    s16 secondScene = 0; ///< equal to `firstScene` but for the record that scenes 8 and 11 share
    s32 fadeMode = 0;    ///< the screen fade's when the cutscene starts
    s32 fadeStep = 0;
    std::array<s32, 3> point{}; ///< the cutscene point, whole units (scene 15 takes its entrance record's)
    CutsceneSound sound = CutsceneSound::None;
    std::span<const CutsceneTaskPair> tasks; ///< in spawning order, the screen fade's pair first
    bool resetsEncounters = false;           ///< after spawning
    CutscenePlace place;                     ///< scene 15 takes its entrance record's entrance
    CutsceneStart start = nullptr;
    CutsceneLeave leave = nullptr;
    CutsceneRoutines (*routines)() = nullptr; ///< the scene's own table

    /// Every routine the start spawns is found, among the lent routines too.
    bool built(CutsceneRoutines lent = {}) const;
};

inline constexpr s32 kCutsceneRecords = 10;
inline constexpr s32 kFirstCutsceneRoutine = 61;

/// The ten records, in lookup order.
std::span<const CutsceneScene> cutsceneScenes();

/// The first record that answers the scene number; none for any other number.
const CutsceneScene* cutsceneSceneOf(s32 scene);

/// Sets the state up for the cutscene and calls the record's start.
void startWorldMapCutscene(WorldMapState& state, const CutsceneScene& record);

/// The routine number in the shared routines or a record's table, for the task dispatcher.
struct DispatchedRoutine {
    bool found = false;
    u16 state = 0;
};

DispatchedRoutine dispatchCutsceneRoutine(WorldMapState& state, s32 slot, u8 routine);
/// Whether the number names a routine, shared or in a table.
bool hasCutsceneRoutine(u8 routine);
/// The routine a lent table holds, else the dispatcher's.
std::optional<CutsceneRoutineFunction> findCutsceneRoutine(u8 routine, CutsceneRoutines lent = {});

/// The start every record has: the point, the sound, the tasks in order, then what follows the spawning.
void startCutsceneScene(WorldMapState& state, const CutsceneScene& record);

} // namespace corvath
