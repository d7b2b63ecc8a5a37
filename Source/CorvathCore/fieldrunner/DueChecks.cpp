/*
 * Answers whether a departure that the field has asked for may happen now. Each due check first
 * makes sure that nothing holds the departure up, then applies the timing rule of its own kind.
 * They read the state without clearing any request; only checkMapChangeDue writes to it, to
 * remember the map it last saw.
 */
#include "fieldrunner/DueChecks.h"

#include "field/state/FieldState.h"
#include "sound/FieldMusicService.h"

#include <utility>

namespace corvath {

namespace {

// A leader without an actor counts as having none of the flags.
bool leaderHasAny(const FieldState& state, ActorFlags flags)
{
    const FieldActor* leader = state.findActor(state.party.leader);
    return leader && leader->flags.hasAny(flags);
}

/// Something is being loaded or kept that a departure would cut off.
bool isDepartureHeldUp(const FieldState& state)
{
    return (state.links.music && state.links.music->isStartPending()) || state.run.extAnimLoading ||
           state.vramRequests.areaKept || state.party.partyChanging;
}

} // namespace

bool isDepartureAskedFor(const FieldState& state)
{
    const FieldDepartures& asked = state.departures;
    return asked.programPending || asked.arenaPending || asked.worldMapExitPending || asked.battlePending ||
           asked.mapChangePending;
}

bool isFieldIdle(const FieldState& state)
{
    return !isDepartureAskedFor(state) && !isDepartureHeldUp(state);
}

bool isBattleDue(const FieldState& state)
{
    if (!state.departures.battlePending || isDepartureHeldUp(state))
        return false;
    // A battle from the script waits for odd frame parity, as program exits do.
    if (!state.encounter.encounterDrawn)
        return state.clock.frameParity == 1;
    // A random battle lets a jump land first.
    return state.control.action.actionMode != 0 || !leaderHasAny(state, ActorFlag::Action);
}

bool checkMapChangeDue(FieldState& state)
{
    if (!state.departures.mapChangePending || isDepartureHeldUp(state))
        return false;
    const s32 map = state.map.mapNumber & FieldMap::kNumberMask;
    // Due only when two calls running see the same map number and the fade is over: 40, then 41,
    // then 41 passes on the third call. The exchange stands first so that the number is noted even
    // during a fade.
    return std::exchange(state.departures.mapChangeCheckMap, map) == map && state.vramRequests.fade.frames == 0;
}

std::optional<FieldRequestKind> dueProgramExit(const FieldState& state)
{
    if (state.clock.frameParity != 1 || isDepartureHeldUp(state))
        return std::nullopt;
    // If several exits are pending, the world map goes before the arena, and the arena before
    // another program.
    if (state.departures.worldMapExitPending)
        return FieldRequestKind::WorldMap;
    if (state.departures.arenaPending)
        return FieldRequestKind::Arena;
    if (state.departures.programPending)
        return FieldRequestKind::Program;
    return std::nullopt;
}

bool isLeaderInTheAir(const FieldState& state)
{
    return leaderHasAny(state, kInTheAirFlags);
}

} // namespace corvath
