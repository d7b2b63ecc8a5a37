// The start of a game, which the start list's new-game command runs. With a clear save in the save folder it asks
// "Start a New Game+?"; "Yes" lets the player pick a clear save on the Menu's load screen and then choose on the New
// Game+ page what the new game takes over from it. Leaving the page goes back to the load screen with the game state
// that the Menu held before, and leaving the load screen asks the question again.
#pragma once

#include "menu/base/MenuScreen.h"

namespace corvath {

class MainMenu;
class SaveFolder;

/// What the start of a game asks the Menu's command to do.
enum class NewGameFlowResult : u8 {
    /// Build a new game from the disc.
    PlainNewGame,
    /// The Menu's game state is the New Game+ already.
    NewGamePlus,
    Cancelled,
};

/// One of the slots holds a save that passes the checks and records a cleared game; damaged slots are passed over.
bool findClearSave(const SaveFolder* saves);

/// `result` is a `NewGameFlowResult`. The frame comes from the Menu's arena.
MenuScreen startNewGameFlow(MainMenu& menu, u8& result);

/// The New Game+ page: `started` is true when the Menu's game state became the New Game+.
MenuScreen runNewGamePlusPage(MainMenu& menu, bool& started);

} // namespace corvath
