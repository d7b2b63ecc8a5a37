// The page on which the player chooses, before a New Game+ begins, what the new game takes over from the cleared
// save. The start menu keeps the choices, opens and closes the page and starts the game with them.
#pragma once

#include "options/rows/OptionRow.h"
#include "saves/newgame/NewGamePlus.h"

namespace corvath {

std::string_view newGamePlusTitle();

/// Seven rows, one for each choice in its order, then "Start".
std::vector<OptionRow> buildNewGamePlusRows(const NewGamePlusChoices& choices);

/// Flips choice `index` between 0 and 1; false, changing nothing, for an index past the choices ("Start").
bool toggleNewGamePlusChoice(NewGamePlusChoices& choices, s32 index);

} // namespace corvath
