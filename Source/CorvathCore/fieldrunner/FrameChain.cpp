// A running frame: the tick, and around it the checks that may leave the running state.
#include "field/gears/PartyGears.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldrunner/DueChecks.h"
#include "fieldrunner/FieldRunner.h"
#include "fieldrunner/GearBoarding.h"
#include "fieldrunner/MapPicture.h"
#include "fieldrunner/ScreenTransition.h"
#include "kernel/Kernel.h"

namespace corvath {

// Runs the steps from the given point on, so a halted frame can be taken up again in the middle. A
// step that answers false ends the call without endFrame, so a step that stops but still wants the
// end-of-frame work must call it itself, as checkProgramExits does.
Outcome FieldRunner::continueChain(ChainPoint point)
{
    // Adding one to the enumerator makes the declared order of ChainPoint the order of the checks.
    // MenuButton ends the loop, so a point declared after it would not run from here.
    for (; point != ChainPoint::MenuButton; point = static_cast<ChainPoint>(static_cast<u8>(point) + 1)) {
        CORVATH_TRY(goesOn, runChainPoint(point));
        if (!goesOn)
            return {};
    }
    checkMenuButton();
    return endFrame();
}

Result<bool> FieldRunner::runChainPoint(ChainPoint point)
{
    switch (point) {
    case ChainPoint::Controller: return checkController();
    case ChainPoint::Pause: return checkPause();
    case ChainPoint::Tick: return runTick();
    case ChainPoint::BattleAndMapChange: return checkBattleAndMapChange();
    case ChainPoint::ProgramExits: return checkProgramExits();
    case ChainPoint::MapPicture: return checkMapPicture();
    case ChainPoint::Movie: return checkMovie();
    case ChainPoint::Menu: return checkMenu();
    case ChainPoint::MenuButton: break;
    }
    return true;
}

bool FieldRunner::checkController()
{
    // checkPause or stepPaused puts this value back before the tick, so whatever the counter gains
    // during a halt is dropped.
    savedFrameCounter = kernel.gameState.frameCounter;
    if (kernel.pad.ports[0].connected)
        return true;
    haltFor(FrameState::ControllerWait);
    return false;
}

bool FieldRunner::checkPause()
{
    const FieldInput& input = state.input;
    // Start does not pause while kRunButton is held.
    if (input.pressedOrRepeated().has(GameButton::Start) && !input.padHeld.has(kRunButton) &&
        !state.control.pauseDisabled) {
        haltFor(FrameState::Paused);
        return false;
    }
    kernel.gameState.frameCounter = savedFrameCounter;
    return true;
}

Result<bool> FieldRunner::runTick()
{
    state.variables[FieldVariable::FieldRunning] = 1;
    if (takeSoftReset())
        return false;
    // Passing false leaves endFrame to the end of the chain; with true, a frame that runs through
    // would do that work twice.
    CORVATH_CHECK(stepField(false));
    return state.departures.dissolveKind == DissolveKind::None || !startScreenTransition(*this);
}

// A battle is looked at first, so when both are due the map change is not even checked in this
// frame.
Result<bool> FieldRunner::checkBattleAndMapChange()
{
    if (isBattleDue(state)) {
        state.messageWindows->closeAll();
        CORVATH_CHECK(raiseDepartureRequest(FieldRequestKind::Battle));
        return false;
    }
    if (checkMapChangeDue(state)) {
        bool waiting = false;
        CORVATH_CHECK(beginMapChange(waiting));
        // A change that needs no further frames has loaded its map by now, and the rest of the
        // chain runs on the new map within the same frame.
        if (waiting)
            return false;
        completeMapChange();
    }
    return true;
}

Result<bool> FieldRunner::checkProgramExits()
{
    if (const auto exit = dueProgramExit(state)) {
        CORVATH_CHECK(raiseDepartureRequest(*exit));
        return false;
    }
    // The later checks wait until the field is idle, but the frame still counts as finished, hence
    // the endFrame here.
    if (!isFieldIdle(state)) {
        CORVATH_CHECK(endFrame());
        return false;
    }
    if (const std::optional<GearChanges> changes = checkGearBoarding(state, boardingLatch))
        CORVATH_CHECK(syncBoarding(state, *changes, true));
    return true;
}

bool FieldRunner::checkMapPicture()
{
    if (!state.input.pressedOrRepeated().has(GameButton::Select) || state.departures.mapChangePending ||
        !state.control.controlledSteered)
        return true;
    const std::optional<ScenePicture> picture = findMapPicture(state);
    if (!picture)
        return true;
    state.vramRequests.mapPicture = *picture;
    countdown = kMapPictureFadeFrames;
    frameState = FrameState::MapPictureIn;
    return false;
}

bool FieldRunner::checkMovie()
{
    // A movie starts on parity 1 and checkMenu acts on the other parity, so the two never open in
    // the same frame.
    if (state.clock.frameParity != 1 || !state.movie.moviePending)
        return true;
    state.movie.movieStops = 0;
    state.movie.movieFrame = 0;
    frameState = FrameState::MovieStart;
    return false;
}

bool FieldRunner::checkMenu()
{
    FieldMenuState& menu = state.menu;
    if (!menu.requested() || state.clock.frameParity == 1 || isLeaderInTheAir(state))
        return true;
    state.messageWindows->closeAll();
    // The menu may have been disabled after the button was pressed. Such a request is dropped,
    // while one that did not come from the button goes through regardless of menuDisabled.
    if (menu.byPlayersButton() && menu.menuDisabled) {
        menu.menuRequest = RequestedMenu::None;
        return true;
    }
    prepareMenu();
    return false;
}

// Runs after checkMenu, so the request made here is taken up in a later frame at the earliest.
void FieldRunner::checkMenuButton()
{
    FieldMenuState& menu = state.menu;
    if (!state.input.pressedOrRepeated().has(kMenuButton) || menu.menuDisabled || menu.requested() ||
        !state.control.controlledSteered)
        return;
    const bool changesMembers = partyChangeAnywhere && state.input.padHeld.has(GameButton::L2);
    menu.menuRequest = changesMembers ? RequestedMenu::MemberChangeByButton : RequestedMenu::MainByButton;
    menu.menuArg = menu.mainMenuArg;
}

} // namespace corvath
