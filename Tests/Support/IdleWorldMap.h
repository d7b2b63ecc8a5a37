// The world map with every routine of its own asleep, so that its loop runs with no play of its own: what a test of
// the program, its fades, exits and save states needs while the routine families are not all there.
#pragma once

#include "boot/BootLoader.h"
#include "worldmap/tasks/WorldMapTask.h"
#include "worldmaprunner/WorldMapProgram.h"

namespace corvath::test {

inline u16 sleepingRoutine(WorldMapState&, s32, s32)
{
    return static_cast<u16>(TaskState::Sleep);
}

inline constexpr WorldMapRoutineTable kIdleRoutines = [] {
    WorldMapRoutineTable table{};
    for (s32 routine = 1; routine <= 60; ++routine)
        table[routine] = {&sleepingRoutine, 0};
    return table;
}();

/// The game's programs, with the idle world map.
inline ProgramFactories idleWorldMapFactories()
{
    ProgramFactories factories = gameProgramFactories();
    factories[ProgramId::WorldMap] = [](Kernel& kernel) { return WorldMapProgram::create(kernel, kIdleRoutines); };
    return factories;
}

} // namespace corvath::test
