// The cutscene script machine: scenes 17 and 18 run a list of 16-bit words out of the Worldmap program in one
// task, which signals the scene's other tasks, starts and stops effects, sets sounds and fades, and ends the run.
#pragma once

#include "base/Types.h"

namespace corvath {

struct WorldMapState;

/// The script operations: the operation word, then one or three operand words.
enum class ScriptOperation : u16 {
    End = 0,
    Wait = 1,
    Signal = 2,
    SetPoint = 3,
    NamePlace = 4,
    StartEffect = 5,
    StopEffect = 6,
    ClearEffect = 7,
    SongVolume = 8,
    PlayEffect = 9,
    FadeEffect = 10,
    SetFade = 11,
};

inline constexpr u16 kScriptOperations = 12;

inline constexpr u8 kFirstScriptStart = 143;  ///< scene 17
inline constexpr u8 kSecondScriptStart = 151; ///< scene 18
inline constexpr u8 kScriptRoutine = 144;

/// Routines 143 and 151: the script from its start.
u16 startCutsceneScript(WorldMapState& state, s32 slot);
/// Routine 144: every instruction up to the next wait or end, in one tick.
u16 runCutsceneScript(WorldMapState& state, s32 slot);

} // namespace corvath
