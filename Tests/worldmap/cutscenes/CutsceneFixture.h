// A world map state with nothing entered, for the cutscenes' routines: a game state, the random seed, the
// arctangent table, and a scene whose models a test places.
#pragma once

#include "kernel/geometry/Trigonometry.h"
#include "kernel/state/GameState.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/program/WorldMapProgramTables.h"

#include <gtest/gtest.h>

namespace corvath::test {

struct CutsceneFixture : testing::Test {
    WorldMapProgramTables tables;
    WorldMapScene scene;
    GameState game;
    u32 seed = 1;
    ArctangentTable arctangent;
    WorldMapState state{tables, scene};

    CutsceneFixture()
    {
        state.gameState = &game;
        state.seed = &seed;
        state.arctangent = &arctangent;
    }

    /// `count` plain models, as the scene's placements would give them.
    void giveModels(s32 count) { state.models.assign(static_cast<size_t>(count), WorldMapModel{}); }

    WorldMapTask& task(s32 slot) { return state.tasks[slot]; }
};

/// The game's draw, written out from its constants: the seed's next value's bits 16 to 30.
inline s32 referenceDraw(u32& seed)
{
    seed = seed * 1103515245u + 12345u;
    return static_cast<s32>((seed >> 16) & 0x7FFF);
}

} // namespace corvath::test
