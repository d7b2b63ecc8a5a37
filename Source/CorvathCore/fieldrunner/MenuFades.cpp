// The field's side of the Menu: the fade out to it, the fade back, and catching up with what the player did there.
#include "field/gears/PartyGears.h"
#include "field/party/PartySpriteFiles.h"
#include "fieldrunner/FieldRunner.h"
#include "fieldrunner/GearBoarding.h"
#include "fieldscript/run/Scheduler.h"
#include "kernel/Kernel.h"

namespace corvath {

namespace {

// The level rises by one a frame from 0, so 32 frames end at 31, which is kMenuLevel.
constexpr s32 kFadeOutFrames = 32;
constexpr s32 kReturnFrames = 35;
constexpr s32 kReturnToBlackFrames = 33;
/// The level at which the Menu is left; the fade back rests there for two frames.
constexpr s32 kMenuLevel = kFadeOutFrames - 1;

/// Where a player who has loaded nothing is taken.
constexpr u16 kNothingLoadedMap = 4;
// A stored place of 16624 becomes map 240 once its two top bits are masked off.
constexpr u16 kPlaceNumberMask = 0x3FFF;
constexpr u16 kFirstWorldMapPlace = 1024;

// Frames count from 1. After the two at rest, the fade to black goes from 33 on frame 3 to 63 on
// frame 33. The plain fade goes from 30 on frame 3 to 0 on frame 33 and stays there for the last
// two of its 35 frames.
u8 returnFadeLevel(s32 frame, bool toBlack)
{
    if (frame <= 2)
        return kMenuLevel;
    return static_cast<u8>(toBlack ? frame + kMenuLevel - 1 : std::max(kMenuLevel + 2 - frame, 0));
}

// Two ways out of the Menu change the place: a loaded save, and a Load Game request that comes
// back in the ordinary mode. Other combinations leave the state as it was.
void returnFromMenu(FieldState& state, u8 menuMode, EntryMode gameMode)
{
    GameState& game = *state.links.gameState;
    const auto holdPlace = [&](u16 map) {
        state.departures.holdGameState = true;
        state.variables[FieldVariable::EntryMode] = static_cast<u16>(gameMode);
        state.variables[FieldVariable::PreviousMap] = map;
    };

    if (gameMode == EntryMode::SaveLoaded) {
        const u16 map = game.placeMap() & kPlaceNumberMask;
        holdPlace(map);
        // The entrance is taken from the save's variable only for places below 1024; from there up
        // the place word keeps its value.
        if (map < kFirstWorldMapPlace)
            game.setPlaceWord8992(game.variable(kSaveEntranceVariable));
    } else if (gameMode == EntryMode::Ordinary && menuMode == static_cast<u8>(RequestedMenu::LoadGame)) {
        holdPlace(kNothingLoadedMap);
        state.map.mapNumber = kNothingLoadedMap;
        game.setPlaceWord8992(0);
        game.setPlaceMap(kNothingLoadedMap);
        game.setVariable(kEntranceVariable, 0);
    }
}

Outcome reloadPartyFiles(PartySpriteFiles& files)
{
    // The file numbers stay the same and only their contents are loaded again; an empty slot has
    // no file.
    for (u32 slot = 0; slot < kPartySize; ++slot)
        if (files.fileNumbers[slot] != kNoPartySprite)
            CORVATH_CHECK(loadPartySpriteFile(files, slot, files.fileNumbers[slot]));
    return {};
}

/// A script's Member Change enters the map anew, so that its scripts set the new party up.
Outcome reenterWithNewParty(FieldState& state, PartySpriteFiles& files)
{
    // Numbers and mode are cleared before the preparation, so that it starts with no record of the
    // party that left.
    files.fileNumbers.fill(kNoPartySprite);
    files.mode = PartySpriteMode::NotPrepared;
    CORVATH_CHECK(
        preparePartySpriteFiles(files, state.map.isGearMap(), *state.links.gameState, state.party.partyCharacters));
    state.departures.mapChangePending = true;
    state.movement.spriteFacingsFrozen = true;
    return {};
}

Outcome runAfterMenuScript(FieldState& state)
{
    constexpr u8 kAfterMenuEntry = 3;
    // The suppression covers this one entry. The outcome is kept instead of being returned at
    // once, so that the flag is lowered after a failure too.
    state.run.spawnSuppressed = true;
    Outcome outcome = runFirstActorEntry(state, kAfterMenuEntry);
    state.run.spawnSuppressed = false;
    return outcome;
}

} // namespace

void FieldRunner::prepareMenu()
{
    // This comes first because the request below carries the leader's gear form.
    updateLeaderGearForm(state);
    const FieldMenuState& menu = state.menu;
    pendingMenuRequest = {.kind = FieldRequestKind::Menu,
                          .menu = {menu.mode(), menu.menuArg, menu.byPlayersButton(), state.party.leaderGearForm}};
    // The party and its riding are noted before the Menu can change them; refreshPartyAfterMenu
    // compares against these copies.
    menuPartyBytes.characters = kernel.gameState.party();
    for (u32 slot = 0; slot < kPartySize; ++slot)
        menuPartyBytes.riding[slot] = kernel.gameState.partySlotInGear(slot);
    fadeCount = 0;
    countdown = kFadeOutFrames;
    frameState = FrameState::MenuFadeOut;
}

Outcome FieldRunner::resumeAfterMenu(EntryMode gameMode)
{
    // Only a field that waits on the Menu's own request may resume here; a wait for another
    // request is refused before anything is changed.
    if (frameState != FrameState::WaitingForHost || resumeCode != ChainPoint::MenuButton)
        return failure("the field has no menu to go on after");
    request = {};
    returnFromMenu(state, state.menu.mode(), gameMode);
    fadeCount = 0;
    countdown = state.departures.returnFade ? kReturnToBlackFrames : kReturnFrames;
    frameState = FrameState::MenuReturnFade;
    return {};
}

// Steps both fades: countdown ends them and fadeCount gives the level. The fade out uses fadeCount
// before raising it, so it begins at level 0; the return raises it first, so its frames begin at
// 1.
Outcome FieldRunner::stepMenuFade()
{
    MenuFade& fade = state.vramRequests.menuFade;
    framePhase = FramePhase::MenuFade;
    fade.shown = true;
    --countdown;

    if (frameState == FrameState::MenuFadeOut) {
        fade.level = static_cast<u8>(fadeCount++);
        if (countdown == 0)
            raiseRequest(pendingMenuRequest, ChainPoint::MenuButton);
        return {};
    }
    fade.level = returnFadeLevel(++fadeCount, state.departures.returnFade);
    if (countdown > 0)
        return {};
    // A return that ended in black leaves the screen marked as faded out; the plain one clears the
    // mark.
    state.vramRequests.fadedOut = state.departures.returnFade;
    frameState = FrameState::Running;
    CORVATH_CHECK(refreshPartyAfterMenu());
    return continueChain(resumeCode);
}

Outcome FieldRunner::refreshPartyAfterMenu()
{
    if (state.menu.menuRequest == RequestedMenu::MemberChange) {
        CORVATH_CHECK(reenterWithNewParty(state, partySpriteFiles));
    } else {
        // A different party counts only if the player's button opened the Menu; otherwise the
        // current files are just loaded again.
        const bool partyChanged = state.menu.byPlayersButton() && kernel.gameState.party() != menuPartyBytes.characters;
        CORVATH_CHECK(partyChanged ? refreshPartySprites(state) : reloadPartyFiles(partySpriteFiles));
        CORVATH_CHECK(runAfterMenuScript(state));
        // The Menu may have put members into their gears or taken them out; they take the form it left.
        GearChanges changed{};
        // The comparison comes after the script has run, so riding that the script changes is
        // included.
        for (u32 slot = 0; slot < kPartySize; ++slot)
            changed[slot] = kernel.gameState.partySlotInGear(slot) != menuPartyBytes.riding[slot];
        CORVATH_CHECK(syncBoarding(state, changed, false));
    }
    // The request is cleared last, since the choice of branch above depends on it.
    state.menu.menuRequest = RequestedMenu::None;
    state.menu.menuPending = 0;
    return {};
}

} // namespace corvath
