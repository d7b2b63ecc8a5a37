// Leaving the field for a battle, the world map or another program, and what those keep in the game state.
#include "field/party/StoredPlace.h"
#include "fieldscript/instructions/MapChanges.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/state/GameState.h"

namespace corvath {

namespace {

// Handlers here ask for a departure by raising flags in `state.departures`, or move words between
// script operands and the game state. One that has to wait yields without calling `next`, so the
// same instruction is met again in a later turn. Both battle instructions go through
// `tryAskForBattle`, whose result tells whether the request was made. The exit to the world map
// stores the party and its place in the game state as well. `transitionPending`, raised for a
// battle and for `startSkirrow`, is what `waitTransition` waits on.
bool tryAskForBattle(Instruction& in)
{
    FieldDepartures& departures = in.state.departures;
    in.yield();
    if (isFieldBusy(in.state) || departures.mapChangePending)
        return false;
    // The kind comes from the field state; the operand gives just the group.
    departures.pendingBattleKind = departures.scriptBattleKind;
    in.state.encounter.drawnGroup = in.lowByte(0);
    // `battlePending` makes `isFieldBusy` true, so a battle, walk or map change asked for after
    // this waits.
    departures.battlePending = departures.stopPending0 = departures.transitionPending = true;
    in.next();
    return true;
}

void battle(Instruction& in)
{
    tryAskForBattle(in);
}

void battleThenMap(Instruction& in)
{
    constexpr s32 kStayOnMap = 0x7FFF;
    // The request has already called `next`, but `in` still reads this instruction's own operands.
    if (tryAskForBattle(in) && in.value(2) != kStayOnMap) {
        // `setNextMap` leaves `mapChangePending` clear, so the map and entrance are noted without
        // asking for a map change now.
        setNextMap(in, 2, 3);
        in.state.departures.battleThenMap = true;
    }
}

/// The leader and the members who ride, whose places are about to be stored.
bool requireStoredActors(FieldState& state, const GameState& game)
{
    if (!state.requireActor(state.party.leader))
        return false;
    for (u32 slot = 0; slot < kPartySize; ++slot) {
        const u8 member = state.party.partySlots[slot];
        // Empty slots and members on foot are passed over, so neither can stop the exit.
        if (game.partySlotInGear(slot) && member != kNoActor && !state.requireActor(member))
            return false;
    }
    return true;
}

void exitToWorldMap(Instruction& in)
{
    constexpr u16 kCameraHeading = 0xFFFF;
    FieldState& state = in.state;
    in.yield();
    if (isFieldBusy(state))
        return;
    // The checks and the storing come before any departure flag is raised: a failure leaves no
    // half-made request.
    GameState* const game = in.requireGameState();
    if (!game || !requireStoredActors(state, *game) || !storePartyAndPlace(state).ok())
        return;
    state.control.exitArea = FieldControl::kControlOff;
    state.departures.worldMapExitPending = true;

    const auto [map, word, facing, entrance] = in.values<4, u16>(0);
    // A facing of 0xFFFF stands for the camera's heading. The stored angle is turned by half a
    // turn, and the mask brings the sum back into one turn.
    const s32 heading = facing == kCameraHeading ? state.camera.heading : facing;
    game->storeScriptPlace(map, word, static_cast<u16>((heading + kHalfTurn) & kAngleMask), entrance);
    state.departures.holdGameState = true;
    in.next();
}

/// The first request stands.
void runProgram(Instruction& in)
{
    FieldDepartures& departures = in.state.departures;
    if (!departures.programPending) {
        in.state.control.exitArea = FieldControl::kControlOff;
        departures.programPending = true;
        departures.exitProgram = static_cast<u32>(in.value(0));
    }
    // A later request is passed over with its operand unread, and the script goes on without
    // yielding.
    in.next();
}

void startSkirrow(Instruction& in)
{
    // This tests less than `isFieldBusy`: an `extAnimLoading` does not hold it up.
    if (isHandOverUnderWay(in.state))
        return in.yield();
    FieldDepartures& departures = in.state.departures;
    departures.arenaSetup = in.values<6, u8>(0);
    departures.transitionPending = departures.arenaPending = true;
    in.next();
}

void waitTransition(Instruction& in)
{
    // Yielding before the test costs the thread a turn even when no transition is pending.
    in.yield();
    in.waitUntil(!in.state.departures.transitionPending);
}

void getWorldMapPos(Instruction& in)
{
    if (const GameState* const game = in.requireGameState()) {
        const u64 words = game->words6188();
        // The lowest 16 bits go to operand 0: 0x0004000300020001 is stored as 1, 2, 3, 4.
        for (size_t operand = 0; operand < 4; ++operand)
            in.store(operand, static_cast<u16>(words >> 16 * operand));
    }
    in.next();
}

void setWorldMapPos(Instruction& in)
{
    if (GameState* const game = in.requireGameState()) {
        const std::array<u16, 4> words = in.values<4, u16>(0);
        game->setWords6188(words[0], words[1], words[2], words[3]);
    }
    in.next();
}

void getWorldMapFlags(Instruction& in)
{
    if (const GameState* const game = in.requireGameState())
        in.store(0, game->word6196());
    in.next();
}

void setWorldMapFlags(Instruction& in)
{
    if (GameState* const game = in.requireGameState())
        game->setWord6196(in.bits(0));
    in.next();
}

// The getter is a template argument, so one body serves two opcodes. The low half goes first:
// 0x00050003 stores 3, then 5.
template <u32 (GameState::*Word)() const>
void getBothHalves(Instruction& in)
{
    if (const GameState* const game = in.requireGameState()) {
        const u32 word = (game->*Word)();
        in.store(0, static_cast<u16>(word));
        in.store(1, static_cast<u16>(word >> 16));
    }
    in.next();
}

void getSkirrowResult(Instruction& in)
{
    in.store(0, in.state.departures.skirrowResult);
    in.next();
}

void getDiscNumber(Instruction& in)
{
    in.store(0, in.state.options.discNumber);
    in.next();
}

void setPauseDisabled(Instruction& in)
{
    in.state.control.pauseDisabled = in.byte(0) != 0;
    in.next();
}

constexpr HandlerRow kRows[] = {
    {Opcode::Battle, battle},
    {Opcode::BattleThenMap, battleThenMap},
    {Opcode::ExitToWorldMap, exitToWorldMap},
    {Opcode::RunProgram, runProgram},
    {Opcode::StartSkirrow, startSkirrow},
    {Opcode::WaitTransition, waitTransition},
    {Opcode::GetWorldMapPos, getWorldMapPos},
    {Opcode::SetWorldMapPos, setWorldMapPos},
    {Opcode::GetWorldMapFlags, getWorldMapFlags},
    {Opcode::SetWorldMapFlags, setWorldMapFlags},
    {Opcode::GetWorldMapState, getBothHalves<&GameState::dword6212>},
    {Opcode::GetWorldMapObjectPos, getBothHalves<&GameState::words6222And6226>},
    {Opcode::GetSkirrowResult, getSkirrowResult},
    {Opcode::GetDiscNumber, getDiscNumber},
    {Opcode::SetPauseDisabled, setPauseDisabled},
};

} // namespace

HandlerRows handOverInstructions()
{
    return kRows;
}

} // namespace corvath
