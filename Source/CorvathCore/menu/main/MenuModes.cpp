// The main Menu's top screen: it prepares the module, runs the screens of the request's mode and closes the Menu.
#include "base/Strings.h"
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"

namespace corvath {

MenuScreen MainMenu::runMenuMode()
{
    prepare();
    windowsOn = 1;
    soundCuesOn = 1;
    GameState* game = services.gameState;
    switch (request.mode) {
    case main_mode::kInPlay:
        co_await runMenuOpening();
        co_await runMainCommandList();
        // The dispatcher shows the list's cursor again as it tidies up, but after a load the list has ended: left
        // shown, the hand would stay where the saves page had it, pointing at nothing under the questions that follow.
        if (saveLoaded)
            hideCommandCursor();
        if (saveLoaded && game && services.discNumber != u32{game->byte6612()} + 1)
            co_await runWantedDiscCheck();
        break;
    case main_mode::kStartScreen:
        if (game)
            game->entryMode = EntryMode::Ordinary;
        co_await runStartCommandList();
        shown[main_shown::kCommandLabels] = shown[main_shown::kPageLabels] = 0;
        hideCommandLists();
        if (game && game->entryMode == EntryMode::SaveLoaded)
            co_await runWantedDiscCheck();
        else if (game && game->entryMode == EntryMode::Ordinary)
            co_await runDiscCheck(0, false);
        break;
    case main_mode::kDiscChangePrompt: co_await runDiscChangeSavePrompt(); break;
    case main_mode::kSavePrompt: co_await runSavePrompt(); break;
    default: stopWithError(concat("the Menu's mode ", u32{request.mode}, " is not built yet")); co_return;
    }
    if (wantsDisc2VersionPrompt())
        co_await runDisc2VersionPrompt();
    co_await closeMainMenu();
}

MenuScreen MainMenu::closeMainMenu()
{
    if (request.mode == main_mode::kInPlay) {
        hideCommandLists();
        shown[main_shown::kCommandLabels] = shown[main_shown::kPageLabels] = 0;
        if (!saveLoaded)
            co_await slidePartyPanels(false, false);
        shown[main_shown::kMoney] = shown[main_shown::kPlayTime] = 0;
        if (request.parameter == 0 && listCursor <= 6 && services.gameState)
            services.gameState->headerKind = static_cast<u8>(listCursor);
    }
    co_await suspendUntilNextFrame();
    windowsOn = 0;
    co_await suspendUntilNextFrame();
    co_await suspendUntilNextFrame();
    while (frameParity != 0)
        co_await suspendUntilNextFrame();
}

} // namespace corvath
