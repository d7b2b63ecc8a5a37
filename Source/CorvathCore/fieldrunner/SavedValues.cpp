/*
 * Copies a field's live values into a SavedFieldValues and back. Both directions walk the same
 * list in pairValues and differ only in the small function they pass, which assigns one way or the
 * other. Saving also notes the party's sprite numbers and riding, which the restore here doesn't
 * write back. Restoring then corrects a few values that must not come from the copy. Both
 * directions need a state whose messageWindows pointer is set.
 */
#include "fieldrunner/SavedValues.h"

#include "field/party/PartySpriteFiles.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldrunner/FieldBattleSnapshot.h"
#include "kernel/state/GameState.h"

namespace corvath {

namespace {

/// One list serves both directions, so that nothing is saved and then not restored.
void pairValues(auto& state, auto& saved, auto&& pair)
{
    // Each pair names the live value first and the saved one second, and both callers rely on that
    // order. A new value needs a member in SavedFieldValues and one line here.
    pair(state.variables, saved.variables);
    pair(state.camera, saved.camera);
    pair(state.look.clearColor, saved.clearColor);
    pair(state.look.backdropDepth, saved.backdropDepth);
    pair(state.look.fog, saved.fog);
    pair(state.look.sky, saved.sky);
    pair(state.look.backdropHidden, saved.backdropHidden);
    pair(state.look.lightMatrices, saved.lightMatrices);
    pair(state.look.ambientColor, saved.ambientColor);
    pair(state.look.pointLights, saved.pointLights);
    pair(state.look.pointLightColour, saved.pointLightColour);
    pair(state.look.sceneryDrift, saved.sceneryDrift);
    pair(state.look.sceneryScroll, saved.sceneryScroll);
    pair(state.look.driftSum, saved.driftSum);
    // Only these three screen effects are carried over from vramRequests; its other members keep
    // what the state being restored already has.
    pair(state.vramRequests.fade, saved.fade);
    pair(state.vramRequests.screenFade, saved.screenFade);
    pair(state.vramRequests.screenWave, saved.screenWave);
    pair(state.encounter.period, saved.encounterPeriod);
    pair(state.encounter.count, saved.encounterCount);
    pair(state.encounter.countdown, saved.encounterCountdown);
    pair(state.encounter.marks, saved.encounterMarks);
    pair(state.input.scriptPadMask, saved.scriptPadMask);
    pair(state.input.reverseControls, saved.reverseControls);
    pair(state.control.action, saved.action);
    pair(state.control.exitArea, saved.exitArea);
    pair(state.control.compassHidden, saved.compassHidden);
    pair(state.control.pauseDisabled, saved.pauseDisabled);
    pair(state.movement.floorPushAngle, saved.floorPushAngle);
    pair(state.movement.walkSpeedScale, saved.walkSpeedScale);
    pair(state.movement.modelTurnSpeed, saved.modelTurnSpeed);
    pair(state.touch.checksRan, saved.checksRan);
    pair(state.sounds.soundListener, saved.soundListener);
    pair(state.sounds.soundRange, saved.soundRange);
    pair(state.sounds.soundKeepMask, saved.soundKeepMask);
    pair(state.gears, saved.gears);
    pair(state.menu.menuDisabled, saved.menuDisabled);
    pair(state.departures.encounterBattleKind, saved.encounterBattleKind);
    pair(state.departures.scriptBattleKind, saved.scriptBattleKind);
    pair(state.clock.extraFrameLength, saved.extraFrameLength);
    // The open windows' mask is kept under another name. While it is not 0, the talk checks start
    // no talk script.
    pair(state.messageWindows->openMask, saved.noTalkChecks);
    pair(state.messageWindows->messageInterval, saved.messageInterval);
    pair(state.party.leader, saved.leader);
    pair(state.party.partyCharacters, saved.partyCharacters);
    pair(state.party.partySlots, saved.partySlots);
    pair(state.party.parkedGearActors, saved.parkedGearActors);
    pair(state.party.partyGearMode, saved.partyGearMode);
    pair(state.party.gearModeOverride, saved.gearModeOverride);
    pair(state.party.partyActorsPaused, saved.partyActorsPaused);
    pair(state.party.followersOff, saved.followersOff);
    pair(state.party.followTight, saved.followTight);
    pair(state.party.followersStand, saved.followersStand);
    pair(state.party.snapParty, saved.snapParty);
    pair(state.party.savedLeaderFlags, saved.savedLeaderFlags);
}

} // namespace

// Overwrites the listed members of saved. Where a link below is null, the matching member keeps
// what it held before.
void saveFieldValues(const FieldState& state, SavedFieldValues& saved)
{
    pairValues(state, saved, [](const auto& live, auto& kept) { kept = live; });
    // These numbers lie behind a link that may be null, so they can't go through the list.
    if (state.links.partySpriteFiles)
        saved.partySpriteNumbers = state.links.partySpriteFiles->fileNumbers;
    // Riding is asked for slot by slot and not held as one value, so it has no pair in the list
    // either.
    if (state.links.gameState)
        for (u32 slot = 0; slot < kPartySize; ++slot)
            saved.riding[slot] = state.links.gameState->partySlotInGear(slot);
}

void restoreFieldValues(FieldState& state, const SavedFieldValues& saved)
{
    // This copy has to be taken before the list runs, since the list replaces the whole camera.
    const FieldCamera loaded = state.camera;
    pairValues(state, saved, [](auto& live, const auto& kept) { live = kept; });

    // The next tick works these out anew.
    state.camera.lookAt = loaded.lookAt;
    // The rotation, pitch and height mark go back to the loaded camera's values together with
    // lookAt, so that the four stay consistent with one another.
    state.camera.worldRotation = loaded.worldRotation;
    state.camera.cameraPitch = loaded.cameraPitch;
    state.camera.targetHeightSet = loaded.targetHeightSet;
    // The wave comes back whole, including a mark that it has been stepped; clearing the mark lets
    // it be stepped again.
    state.vramRequests.screenWave.stepped = false;

    // The projection is not in the list, so its camera is set from the saved view by hand.
    state.projection.cameraGte = saved.camera.view.camera;
}

} // namespace corvath
