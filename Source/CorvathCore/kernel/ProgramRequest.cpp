/*
 * Sets up and updates the orders that the programs share: the opening movie for the start disc,
 * the defaults of a new game, and what follows a battle. The end of a battle is settled from its
 * outcome, a waiting movie, `chainedBattle` and the map in the game state.
 */
#include "kernel/ProgramRequest.h"

#include "kernel/state/GameState.h"

namespace corvath {
namespace {

constexpr u8 kDisc1OpeningMovie = 16;
constexpr u8 kDisc2OpeningMovie = 7;
constexpr u32 kNewGameOptions = 0x02547688;

constexpr u8 kGameOverOutcome = 129;
/// A battle's ending tests one of the four bits that mark a place on the world map.
constexpr u16 kBattleOnWorldMap = 0x0400;

bool playGoesOn(u8 outcome)
{
    return outcome == 1 || outcome == 33 || outcome == 64;
}

} // namespace

ProgramRequest::ProgramRequest(u32 startDiscIndex)
    : movieNumber(startDiscIndex == 0 ? kDisc1OpeningMovie : kDisc2OpeningMovie), discIndex(startDiscIndex)
{
}

void ProgramRequest::resetForNewGame()
{
    noBattlePrepared = true;
    gameOptions = kNewGameOptions;
}

std::optional<BattleSetup> ProgramRequest::battleSetupAt(u32 index) const
{
    if (index >= battleSetups.size())
        return std::nullopt;
    return battleSetups[index];
}

// A movie goes before a chained battle, and that before the map. An outcome in neither branch
// leaves `nextProgram` as it was.
void ProgramRequest::afterBattle(u8 outcome, bool movieFollows, GameState& game)
{
    if (playGoesOn(outcome)) {
        if (movieFollows)
            nextProgram = ProgramId::Movie;
        else if (chainedBattle != 0)
            nextProgram = ProgramId::Battle;
        else
            nextProgram = game.placeMap() & kBattleOnWorldMap ? ProgramId::WorldMap : ProgramId::Field;
    } else if (outcome == kGameOverOutcome) {
        // At 0 the Field does not resume from `fieldHandOver`.
        fieldCounter = 0;
        nextProgram = ProgramId::Field;
        game.storeScriptPlace(kGameOverMap, 0, 0, 0);
    }
    if (chainedBattle == 0)
        noBattlePrepared = true;
}

} // namespace corvath
