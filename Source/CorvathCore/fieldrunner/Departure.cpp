/*
 * Winds up a field map and decides what survives it. For another program, prepareDeparture stores
 * the party and place in the game state, closes the map and completes the request according to its
 * kind. For another map, carryOverTo copies chosen fields from the old state into a fresh one, so
 * a field that is not named there starts anew. The old state must still be whole for either, since
 * both read from it.
 */
#include "fieldrunner/Departure.h"

#include "field/FieldRequest.h"
#include "field/PositionalSounds.h"
#include "field/effects/FieldEffects.h"
#include "field/party/PartySpriteFiles.h"
#include "field/party/StoredPlace.h"
#include "field/state/FieldState.h"
#include "field/windows/FieldMessageWindows.h"
#include "kernel/state/GameState.h"
#include "sound/FieldMusicService.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u16 kEncounterSong = 29;
constexpr s32 kNoSong = 255;
constexpr u32 kProgramMask = 0x7F;
constexpr u32 kNewGameBit = 0x80;

// Leaves the song and entrance in the place, where startField picks them up: word 8994 becomes the
// requested song and word 8992 the entrance variable. Without music the song is stored as kNoSong.
void storeSongAndEntrance(const FieldState& state)
{
    GameState& game = *state.links.gameState;
    game.setPlaceWord8994(static_cast<u16>(state.links.music ? state.links.music->requestedSong() : kNoSong));
    game.setPlaceWord8992(game.variable(kEntranceVariable));
}

Outcome prepareBattle(FieldState& state, FieldRequest& request)
{
    // The place is stored from the leader's actor, so a battle cannot be prepared without one and
    // the departure fails.
    const FieldActor* leader = state.findActor(state.party.leader);
    if (!leader)
        return failure("the field leaves for a battle, and its leader, actor ", u32{state.party.leader},
                       ", has no script state");
    storePlaceInGameState(state, *leader);
    storeSongAndEntrance(state);

    const FieldDepartures& asked = state.departures;
    // Tells a random encounter from a battle that the script asked for. It chooses the battle
    // kind, and only a random one brings song 29; for the other, ownSong is false and
    // handOverToBattle does not read the song.
    const bool drawn = state.encounter.encounterDrawn;
    request.nextProgram = ProgramId::Battle;
    request.battle = {.comesBack = !asked.battleThenMap,
                      .setupIndex = state.encounter.drawnGroup,
                      .battleByte = drawn ? asked.encounterBattleKind : asked.pendingBattleKind,
                      .ownSong = drawn,
                      .song = drawn ? kEncounterSong : u16{0}};
    return {};
}

/// Moves are carried without their frame counts, so none of them runs on in the new map.
void carryCamera(const FieldCamera& old, FieldCamera& next)
{
    next.pathPoints = old.pathPoints;
    for (const auto path : {&FieldCamera::targetPath, &FieldCamera::eyePath}) {
        (next.*path).position = (old.*path).position;
        (next.*path).step = (old.*path).step;
    }
    for (const auto tween : {&FieldCamera::distanceScaleTween, &FieldCamera::tiltTween, &FieldCamera::distanceTween}) {
        (next.*tween).value = (old.*tween).value;
        (next.*tween).step = (old.*tween).step;
    }
    next.scriptHeading = old.scriptHeading;
    next.scriptTilt = old.scriptTilt;
    next.scriptDistance = old.scriptDistance;
    next.shake.shakeFrames = old.shake.shakeFrames;
    next.cameraPitch = old.cameraPitch;
}

void carryLook(const SceneLook& old, SceneLook& next)
{
    // In each run of kColourMatrix words the first kCoefficients keep the new map's values, and
    // only the words after them are carried.
    for (size_t word = 0; word < old.lightMatrices.size(); ++word)
        if (word % SceneLook::kColourMatrix >= SceneLook::kCoefficients)
            next.lightMatrices[word] = old.lightMatrices[word];
    // The lights stay but lose their actors, since those belong to the map that is being left.
    next.pointLights = old.pointLights;
    for (PointLight& light : next.pointLights)
        light.actor = PointLight::kForNobody;
}

// Only the steps of the two fades go along. Their frame counts stay fresh, so a fade does not run
// on.
void carryScreen(const FieldVramRequests& old, FieldVramRequests& next)
{
    next.fade.steps = old.fade.steps;
    next.screenFade.steps = old.screenFade.steps;
    next.pictureHold = old.pictureHold;
    next.compassAngle = old.compassAngle;
    next.hiResStill = old.hiResStill;
}

// Departures still pending stay pending in the new map. The pending map change is left out, so the
// change that is being carried out is not asked for a second time.
void carryDepartures(const FieldDepartures& old, FieldDepartures& next)
{
    next.battlePending = old.battlePending;
    next.stopPending0 = old.stopPending0;
    next.pendingBattleKind = old.pendingBattleKind;
    next.worldMapExitPending = old.worldMapExitPending;
    next.programPending = old.programPending;
    next.exitProgram = old.exitProgram;
    next.arenaPending = old.arenaPending;
    next.arenaSetup = old.arenaSetup;
    next.skirrowResult = old.skirrowResult;
    next.transitionPicture = old.transitionPicture;
}

} // namespace

void closeMap(FieldState& state)
{
    state.effects->freeAllSlots();
    resetPositionalSounds(state);
    state.messageWindows->closeAll();
}

Outcome prepareDeparture(FieldState& state, FieldRequest& request)
{
    // The kept area is written back first, while the map is still open.
    state.vramRequests.writeBackArea();
    // Comes before closeMap, so a failure here leaves the effects, sounds and windows as they
    // were.
    CORVATH_CHECK(storePartyAndPlace(state));
    closeMap(state);
    // The sprite files belong to the program and outlive this map, so their mode has to be set
    // back by hand.
    if (state.links.partySpriteFiles)
        state.links.partySpriteFiles->mode = PartySpriteMode::NotPrepared;

    switch (request.kind) {
    case FieldRequestKind::Battle: return prepareBattle(state, request);
    case FieldRequestKind::WorldMap: request.nextProgram = ProgramId::WorldMap; break;
    case FieldRequestKind::Arena:
        storeSongAndEntrance(state);
        request.nextProgram = ProgramId::Arena;
        request.arenaSetup = state.departures.arenaSetup;
        break;
    case FieldRequestKind::Program:
        // The low seven bits name the program and the top bit asks for a new game: 0x83 gives
        // program 3 with newGame set.
        request.nextProgram = static_cast<ProgramId>(state.departures.exitProgram & kProgramMask);
        request.newGame = state.departures.exitProgram & kNewGameBit;
        break;
    default: break;
    }
    return {};
}

// The old state is not const because its message windows are handed over, not copied. It should be
// treated as used up afterwards.
void carryOverTo(FieldState& old, FieldState& next)
{
    carryCamera(old.camera, next.camera);
    carryLook(old.look, next.look);
    carryScreen(old.vramRequests, next.vramRequests);
    carryDepartures(old.departures, next.departures);

    next.party.partyCharacters = old.party.partyCharacters;
    next.encounter.countdown = old.encounter.countdown;
    next.encounter.groupWeights = old.encounter.groupWeights;
    next.encounter.drawnGroup = old.encounter.drawnGroup;
    next.effects->effectTemplate = old.effects->effectTemplate;
    next.effects->effectOwner = old.effects->effectOwner;
    next.input.padHeldGathered = old.input.padHeldGathered;
    std::copy_n(old.gears.gearSlotAnimation.begin(), 2, next.gears.gearSlotAnimation.begin());
    next.gears.gearSlotBank = old.gears.gearSlotBank;
    next.run.windowOpenedThisTick = old.run.windowOpenedThisTick;
    // After the swap the new state has the old windows and the old state has the fresh ones, so
    // both still hold a set.
    std::swap(next.messageWindows, old.messageWindows);

    next.movie.movieRequest = old.movie.movieRequest;
    // The rest of the movie request is kept, but the new map starts without a cue set.
    next.movie.movieRequest.cueSet = FieldMovieRequest::kNoCueSet;
    next.movie.movieFrame = old.movie.movieFrame;
    next.clock.timerCounter = old.clock.timerCounter;
    next.clock.timerMode = old.clock.timerMode;
    next.control.action.actionCooldownLength = old.control.action.actionCooldownLength;
    next.menu.menuArg = old.menu.menuArg;
    // A Menu asked for in the old map is still pending in the new one, with its argument.
    next.menu.menuPending = old.menu.menuPending;
}

} // namespace corvath
