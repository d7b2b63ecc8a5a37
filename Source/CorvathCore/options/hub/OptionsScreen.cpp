/*
 * Runs the Options as a coroutine of the main Menu, one pass of its loop a frame. A pass lets the
 * hub follow the host, draws what is due, gives the hub the pad's command and suspends. The hub
 * makes the decisions, and the drawing functions read its state. Without a host the coroutine ends
 * before any window opens.
 */
#include "options/hub/OptionsScreen.h"

#include "kernel/pad/Pad.h"
#include "menu/main/MainMenu.h"
#include "options/hub/OptionsHub.h"
#include "options/hub/OptionsView.h"

namespace corvath {
namespace {

constexpr s32 kListWindow = 3;
constexpr s32 kHelpWindow = 4;

OptionsOpener openerOf(const MainMenu& menu)
{
    return {.game = menu.services.gameState,
            .expansionChangesAnything = menu.services.expansionEdited == 1,
            .expansionWayBack = menu.services.expansionWayBack,
            .openedFromPlay = menu.request.mode == main_mode::kInPlay,
            .saveFolder = menu.services.saveStore,
            .saveTitles = menu.services.menuFiles,
            .keys = menu.services.keyListener,
            .faceSwap = menu.services.pad && menu.services.pad->exchangeFaceButtons};
}

OptionsCommand commandOf(u8 padCommand)
{
    // Values past L1 become None, so the cast yields only listed commands.
    return padCommand <= static_cast<u8>(OptionsCommand::L1) ? static_cast<OptionsCommand>(padCommand)
                                                             : OptionsCommand::None;
}

void draw(MainMenu& menu, const OptionsState& state)
{
    drawOptionRows(menu, state);
    drawOptionHelp(menu, state);
}

MenuScreen runOptionsMenu(MainMenu& menu, bool startOnLastPage)
{
    if (!menu.services.portHost)
        co_return;
    OptionsHub hub(*menu.services.portHost, openerOf(menu));
    hub.open(startOnLastPage);
    menu.resetListCursor(0);
    bool redraw = true;
    bool firstFrame = true;
    co_await menu.suspendUntilNextFrame();
    for (;;) {
        redraw = hub.followHost() || redraw;
        if (redraw)
            draw(menu, hub.state);
        redraw = false;
        drawOptionCursor(menu, hub.state);
        // The windows open after the first draw, so their contents are in place when they appear.
        if (firstFrame) {
            openOptionsWindows(menu);
            if (menu.request.mode == main_mode::kInPlay)
                co_await menu.slidePartyPanels(false, false);
            firstFrame = false;
        }
        // Taken before the command, so that its effect can be told by comparison.
        const u32 rowsBefore = hub.rowsGeneration();
        const s32 cursorBefore = hub.state.cursorRow;
        const s32 topBefore = hub.state.scrollTop;
        const OptionsStep step = hub.handleCommand(commandOf(menu.padCommand), menu.heldButtons);
        if (step.soundCue != 0)
            menu.playSoundCue(step.soundCue);
        if (step.close)
            break;
        // Acted on in the next pass, after the suspension; the cursor is drawn on every pass
        // regardless.
        redraw = hub.rowsGeneration() != rowsBefore || hub.state.cursorRow != cursorBefore ||
                 hub.state.scrollTop != topBefore;
        co_await menu.suspendUntilNextFrame();
    }
    // Wipes the hub's state but not its way-back flag, which is therefore still readable below.
    hub.close();
    hideOptions(menu);
    // The game now stands where the disc's own story takes it up, and is entered there as a loaded game is.
    if (hub.leavesForWayBack())
        menu.saveLoaded = 1;
}

} // namespace

void openOptionsWindows(MainMenu& menu)
{
    menu.openWindow(kListWindow, 12, 10, 292, 132, true, true, LayerLists::kSpriteLayer, true);
    menu.openWindow(kHelpWindow, 8, 143, 304, 48, false, true, LayerLists::kSpriteLayer, false);
    menu.startSpinIn();
}

MenuScreen openOptionsMenu(MainMenu& menu, bool startOnLastPage)
{
    return runOptionsMenu(menu, startOnLastPage);
}

} // namespace corvath
