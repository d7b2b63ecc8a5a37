/*
 * Looks up scene 15's record by the state's entrance word: 0 to 2 give a pointer into the program
 * tables, anything else a fault and null.
 */
#include "worldmap/cutscenes/SceneFifteenEntrance.h"

#include "worldmap/WorldMapState.h"
#include "worldmap/program/WorldMapProgramTables.h"

namespace corvath {

const EntranceRecord* sceneFifteenEntrance(WorldMapState& state)
{
    const u32 entrance = static_cast<u32>(state.entranceWord);
    if (entrance >= kEntrances) {
        state.setFault("the world map's scene 15 was entered by entrance ", state.entranceWord, ", past its three");
        return nullptr;
    }
    return &state.programTables->cutscenes.entrances[entrance];
}

} // namespace corvath
