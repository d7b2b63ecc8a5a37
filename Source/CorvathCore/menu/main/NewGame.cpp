// The start list's new-game command: the start of a game that the Options offer (a plain new game, or a New Game+
// from a clear save), and the new game's state read from the disc.
#include "kernel/state/NewGame.h"
#include "kernel/ProgramRequest.h"
#include "menu/main/MainMenu.h"

namespace corvath {

namespace {

enum class NewGameAnswer : u8 { FromDisc, AlreadyInPlace, Cancelled };

} // namespace

Result<GameState> MainMenu::newGameStateFromDisc() const
{
    if (!services.disc || !services.fileIndex || !services.text.nameTables || !services.gameState)
        return failure("the Menu has no disc to read the new-game file from");
    CORVATH_TRY(fresh, readNewGameState(*services.disc, *services.fileIndex, *services.text.nameTables));
    const GameState& current = *services.gameState;
    fresh.entryMode = current.entryMode;
    fresh.headerWord = current.headerWord;
    fresh.frameCounter = services.shopFixes.newGameClockFromZero ? 0 : current.frameCounter;
    return fresh;
}

MenuScreen MainMenu::runNewGameCommand(bool& stays)
{
    u8 answer = static_cast<u8>(NewGameAnswer::FromDisc);
    // Without the Options there is no New Game+ to offer, which is the flow's answer when no save is cleared.
    if (services.startNewGameFlow)
        co_await services.startNewGameFlow(*this, answer);
    if (failed)
        co_return;
    if (answer == static_cast<u8>(NewGameAnswer::Cancelled)) {
        stays = true;
        co_return;
    }
    if (answer == static_cast<u8>(NewGameAnswer::FromDisc)) {
        Result<GameState> fresh = newGameStateFromDisc();
        if (fresh.failed()) {
            stopWithError(fresh.error());
            co_return;
        }
        *services.gameState = std::move(fresh).value();
    }
    if (services.programRequest)
        services.programRequest->chainedBattle = 0;
    stays = false;
}

} // namespace corvath
