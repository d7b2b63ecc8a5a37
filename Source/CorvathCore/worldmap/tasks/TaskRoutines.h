// The table of the world map's own task routines, 1 to 60, by number. A routine is called for one slot with the
// slot's state and answers the slot's next state; routines that share one body tell their numbers apart by the
// variant that the table passes. Numbers 61 to 155 are the cutscene scenes' routines, which have tables of their own.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct WorldMapState;

/// (state, slot, variant) -> the slot's next state.
using TaskRoutine = u16 (*)(WorldMapState& state, s32 slot, s32 variant);

struct TaskRoutineEntry {
    TaskRoutine routine = nullptr; ///< none for 0 and for the numbers the dispatcher answers itself
    s32 variant = 0;
};

inline constexpr u8 kLastWorldMapRoutine = 60;
inline constexpr u8 kLastCutsceneRoutine = 155;

/// Entry n is routine n; entry 0 names nothing. The idle start (27) and the sleepers (43, 44) are answered by the
/// dispatcher itself.
using WorldMapRoutineTable = std::array<TaskRoutineEntry, kLastWorldMapRoutine + 1>;
const WorldMapRoutineTable& worldMapRoutines();

// Routine numbers that other code names: the slots that the travel loop fills and the restarts after a battle.
inline constexpr u8 kIdleStartRoutine = 27;
inline constexpr u8 kFirstSleepRoutine = 43;
inline constexpr u8 kSecondSleepRoutine = 44;

} // namespace corvath
