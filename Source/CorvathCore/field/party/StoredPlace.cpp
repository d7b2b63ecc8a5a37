/*
 * Copies the field's present place, party and script variables into the game state, and loads the
 * variables back from it. The call made in each tick stores the party and the leader's place,
 * steps the timer, parks the ridden gears and then writes the clock and the leader's coordinates.
 * The save form does only the storing of the place, on whatever variables and game state it is
 * handed.
 */
#include "field/party/StoredPlace.h"

#include "field/state/FieldState.h"
#include "field/state/FieldTimer.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/state/GameState.h"
#include "sound/FieldMusicService.h"

namespace corvath {

namespace {

constexpr u16 kNoSong = 255;
// The walkmesh layer sits above the map number in one word: layer 2 on map 100 gives 0x8064.
constexpr int kParkedLayerShift = 14;

Failure lacksScriptState(std::string_view role, u32 actor)
{
    return failure("the field's ", role, " ", actor, " has no script state");
}

/// A gear that is ridden is parked wherever its rider stands.
Outcome storeRiddenGears(FieldState& state, const GameState& game)
{
    // A slot is passed over when its member is not in a gear or it has no actor. A rider whose
    // actor is missing ends the loop with a failure, and the slots before him stay written.
    for (u32 slot = 0; slot < kPartySize; ++slot) {
        const u8 index = state.party.partySlots[slot];
        if (!game.partySlotInGear(slot) || index == kNoActor)
            continue;
        const FieldActor* rider = state.findActor(index);
        if (!rider)
            return lacksScriptState("party member", index);
        state.variables.parkedGear(slot, FieldVariable::ParkedGearMap) =
            static_cast<u16>(rider->walkmeshLayer << kParkedLayerShift | (state.map.mapNumber & FieldMap::kNumberMask));
        state.variables.parkedGear(slot, FieldVariable::ParkedGearX) = static_cast<u16>(rider->x());
        state.variables.parkedGear(slot, FieldVariable::ParkedGearZ) = static_cast<u16>(rider->z());
    }
    return {};
}

} // namespace

Outcome storePartyAndPlace(FieldState& state)
{
    // While the game state is held nothing here runs, so the scripts' timer stands still too.
    if (state.departures.holdGameState)
        return {};
    // The leader is looked up before the first write, so a failure here changes nothing.
    const FieldActor* leader = state.findActor(state.party.leader);
    if (!leader)
        return lacksScriptState("leader", state.party.leader);

    state.input.padHeldGathered.set(state.input.padHeld);
    GameState& game = *state.links.gameState;
    game.setParty(state.party.partyCharacters);
    storePlaceInGameState(state, *leader);
    stepFieldTimer(state);
    CORVATH_CHECK(storeRiddenGears(state, game));

    ScriptVariables& variables = state.variables;
    // These words are written after the variables were copied to the game state, so that copy
    // holds their earlier values. The clock is cut into words above its lowest byte: 0x02153A10
    // gives 0x153A for minutes and seconds and 0x0002 for hours.
    variables[FieldVariable::PlayTimeMinutesSeconds] = static_cast<u16>(state.clock.playFrames >> 8);
    variables[FieldVariable::PlayTimeHours] = static_cast<u16>(state.clock.playFrames >> 24);
    variables[FieldVariable::LeaderX] = static_cast<u16>(leader->x());
    variables[FieldVariable::LeaderZ] = static_cast<u16>(leader->z());
    variables[FieldVariable::LeaderY] = static_cast<u16>(leader->y());
    return {};
}

// Works on the field's own variables, so the scripts see the new values at once.
void storePlaceInGameState(FieldState& state, const FieldActor& leader)
{
    storePlaceForSave(state, leader, state.variables, *state.links.gameState);
}

void storePlaceForSave(const FieldState& state, const FieldActor& leader, ScriptVariables& variables, GameState& game)
{
    const auto map = static_cast<u16>(state.map.mapNumber);
    const u16 song = state.links.music ? static_cast<u16>(state.links.music->requestedSong()) : kNoSong;
    // The octant and the entrance are read from the game state before `storeFieldVariables`
    // overwrites its variables at the end. The facing stored is therefore that of the last copied
    // octant, not the camera's octant written below.
    game.storeFieldPlace(map, static_cast<u16>(game.variable(kCameraOctantVariable) * kEighthTurn),
                         game.variable(kEntranceVariable), song);

    variables[FieldVariable::HeaderWord] = game.headerWord;
    variables[FieldVariable::EntryMode] = static_cast<u16>(game.entryMode);
    variables[FieldVariable::LeaderOctant] = turnCodeOfFacing(leader.facing);
    variables[FieldVariable::CameraOctant] = state.camera.octant();
    variables[FieldVariable::CameraTilt] = static_cast<u16>(state.camera.tilt);
    variables[FieldVariable::Map] = map;
    for (u32 slot = 0; slot < kPartySize; ++slot)
        variables.partyCharacter(slot) = state.party.partyCharacters[slot];
    // Must come last, so that the words set above go into the game state with the rest.
    storeFieldVariables(variables, game);
}

void loadFieldVariables(ScriptVariables& variables, const GameState& game)
{
    variables = {};
    for (u32 index = 0; index < kGameVariableCount; ++index)
        variables.words[index] = game.variable(index);
}

// Only the first `kGameVariableCount` words go back; the map's own half ends with the map.
void storeFieldVariables(const ScriptVariables& variables, GameState& game)
{
    for (u32 index = 0; index < kGameVariableCount; ++index)
        game.setVariable(index, variables.words[index]);
}

} // namespace corvath
