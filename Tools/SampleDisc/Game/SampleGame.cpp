/*
 * Expands the list in Areas.inc twice, into declarations and then into calls in the list's order,
 * while the boot's subset is called by hand.
 */
#include "Game/SampleGame.h"

namespace sample {

#define SAMPLE_AREA(add) void add(DiscBuilder&);
#include "Game/Areas.inc"
#undef SAMPLE_AREA

void addSampleGame(DiscBuilder& disc)
{
#define SAMPLE_AREA(add) add(disc);
#include "Game/Areas.inc"
#undef SAMPLE_AREA
}

void addBootData(DiscBuilder& disc, u16 firstMap)
{
    addArctangentTable(disc);
    addFont(disc);
    addNames(disc);
    addChapters(disc);
    addMovieCues(disc);
    addFieldTables(disc);
    // `addNewGame` would start the game on `kStartMap`, whatever `firstMap` says.
    addNewGameOn(disc, firstMap);
    addBootNotice(disc);
    addBattles(disc);
    addBattleEffects(disc);
    addArena(disc);
}

} // namespace sample
