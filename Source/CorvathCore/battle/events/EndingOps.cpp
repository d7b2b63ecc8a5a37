// The instructions that decide how the battle ends and what follows it, the event's own music, and the leader's
// gear, which a script can bring onto the stage.
#include "battle/events/ScriptInstructions.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/TurnHelpers.h"
#include "kernel/state/GameState.h"

namespace corvath {

namespace {

namespace Op {
constexpr u8 MusicStarts = 9, PlayMusic = 10, StopMusic = 11, ReleaseMusic = 12, LeaderSequence = 26;
} // namespace Op

namespace Hud {
constexpr u8 BoardingFirst = 33, BoardingSecond = 34, Boarded = 38;
} // namespace Hud

constexpr u8 kLoudVolume = 0x7F;
constexpr u8 kMovieBit = 0x80;
constexpr u8 kWon = 1;
constexpr u8 kCharacterWithoutSequence = 7;
constexpr u8 kBoosterLevel = 4;
constexpr u32 kBoosterCountdown = 6;
constexpr u8 kBoosterTurns = 3;
constexpr u16 kBoosterOpenedFlag = 0x4000; ///< Bit 6 of the leader's side-record byte 27.
constexpr u16 kMarkedFlag = 0x0001;

void send(BattleKernel& kernel, u8 op, std::initializer_list<u16> arguments)
{
    // The span views the caller's braced list, which lives only until the calling statement ends.
    kernel.sendEventOp(op, std::span(arguments.begin(), arguments.size()));
}

void hud(BattleKernel& kernel, u8 command)
{
    if (kernel.links.stage)
        kernel.links.stage->hudCommand(command, 0, 0);
}

// Raises one end request, which the closing events read later, and finishes the instruction.
s32 request(ScriptCall& call, u32 which)
{
    call.kernel.endRequests.requests[which] = 1;
    return call.done();
}

/// Starts the event's music at a volume, after stopping one that already plays.
s32 playMusic(ScriptCall& call, u8 volume)
{
    if (!call.read(1))
        return kStay;
    ScriptMachineState& script = call.kernel.script;
    // Stage 0 is the first pass. If music is playing, it is released and the instruction comes
    // back at stage 1, which skips this block, so the start message is not sent twice.
    if (call.stage == 0) {
        send(call.kernel, Op::MusicStarts, {});
        if (script.musicPlaying) {
            send(call.kernel, Op::ReleaseMusic, {});
            call.stage = 1;
            return kAgain;
        }
    }
    // Set for the silent variant too, so a later stop or play still releases the music.
    script.musicPlaying = 1;
    script.musicId = call.operand(0);
    script.keptVolume = volume;
    send(call.kernel, Op::PlayMusic, {call.operand(0), volume});
    return call.done();
}

/// The first of positions 0 to 7 whose party gear entry is free, the leader's own first; none with fault 19.
std::optional<u8> freeGearPosition(const BattleKernel& kernel)
{
    const auto isFree = [&](u32 p) {
        return kernel.occupancy.entries[PlaceOccupancy::entryOf(p, false, true)].count == 0;
    };
    // A position of 8 or more is no candidate and falls through to the search from 0.
    const u8 own = kernel.places[0].position;
    if (own < 8 && isFree(own))
        return own;
    for (u8 p = 0; p < 8; ++p)
        if (isFree(p))
            return p;
    return std::nullopt;
}

} // namespace

void BattleKernel::reenterLeader()
{
    combatants[0].gearNumber = 0;
    if (links.game)
        links.game->character(0).gear = 0;
    CombatantPlace& place = places[0];
    // Kept before the place is overwritten below, because settleLeader needs the old position and
    // occupant to free the spot on foot.
    script.leaderFootPosition = place.position;
    script.leaderFootOccupant = place.occupant;
    const std::optional<u8> position = freeGearPosition(*this);
    // On this fault the gear number is already cleared, but the leader's place and the occupancy
    // are still untouched.
    if (!position) {
        fail(RulesFault::NoFreeGearPosition);
        return;
    }
    // Claims the spot for one occupant, with bit 0 standing for occupant 0, which the place
    // records just below.
    occupancy.entries[PlaceOccupancy::entryOf(*position, false, true)] = {1, 0x01};
    place.position = *position;
    place.occupant = 0;
    place.placement = stageLayout.gearPlacement(*position);
    if (links.stage)
        links.stage->pushObject(0);
}

// Second half of boarding, run once the stage is no longer busy: it frees the spot on foot that
// reenterLeader remembered and marks the leader as in gear.
void BattleKernel::settleLeader()
{
    affected[0] = 1;
    combatants[0].presence.set(Presence::InGear);
    const u8 foot = script.leaderFootPosition;
    if (foot < 8) {
        PlaceOccupancy::Entry& entry = occupancy.entries[PlaceOccupancy::entryOf(foot, false, false)];
        // Subtracts 1 only from a nonzero count, so 2 becomes 1 and 0 stays 0 instead of wrapping
        // to 255.
        entry.count = static_cast<u8>(entry.count - (entry.count != 0));
        // Clears just the leader's bit: for occupant 2, 0b0101 becomes 0b0001.
        entry.occupants &= static_cast<u8>(~(1u << (script.leaderFootOccupant & 7)));
    }
    states[0].gearState = CombatantState::CallingGear;
    places[0].inGear = 1;
    hud(*this, Hud::Boarded);
}

namespace script_ops {

s32 endEvents(ScriptCall& call)
{
    call.kernel.script.stop = 1;
    return request(call, EndRequests::kEndEvents);
}

s32 markClosing(ScriptCall& call)
{
    // Makes runClosingEvents pass 1 to the end display, replacing the 0 of a win or the 2 of an
    // escape.
    return request(call, EndRequests::kSkipDisplay);
}

s32 allowDefeat(ScriptCall& call)
{
    // With this set, beginLost treats a defeat in an event battle as an ending of its own, with
    // end code 1, instead of a plain loss.
    return request(call, EndRequests::kAllowDefeat);
}

s32 winBattle(ScriptCall& call)
{
    // Unless the end-events request is also set, the win request makes setUpClosingRun return
    // early, so the scripts get no closing run.
    call.kernel.endCode = kWon;
    call.kernel.script.stop = 1;
    return request(call, EndRequests::kWin);
}

s32 setResultWord(ScriptCall& call)
{
    if (!call.read(2))
        return kStay;
    EndRequests& ends = call.kernel.endRequests;
    // Stored one higher than the operand: 4 is kept as 5.
    ends.chainedBattle = static_cast<u8>(call.operand(0) + 1);
    ends.chainedTransition = static_cast<u8>(call.operand(1));
    ends.chainFlag = 1;
    return call.done();
}

s32 setReturnPlace(ScriptCall& call)
{
    if (!call.read(4))
        return kStay;
    // The second and third operands swap places in the call. The counter reset below is requested
    // even without a game state.
    if (GameState* game = call.kernel.links.game)
        game->storeScriptPlace(call.operand(0), call.operand(2), call.operand(1), call.operand(3));
    call.kernel.endRequests.counterReset = 1;
    return call.done();
}

s32 setResultRecord(ScriptCall& call)
{
    if (!call.read(4))
        return kStay;
    EndRequests& ends = call.kernel.endRequests;
    // The top bit is set on the first byte, so 0x05 is stored as 0x85. The fourth operand is kept
    // as a full word.
    ends.movieBytes = {static_cast<u8>(call.operand(0) | kMovieBit), static_cast<u8>(call.operand(1)),
                       static_cast<u8>(call.operand(2))};
    ends.movieWord = call.operand(3);
    ends.movieFlag = 1;
    return call.done();
}

s32 setResultByte(ScriptCall& call)
{
    if (!call.read(1))
        return kStay;
    call.kernel.endRequests.requestValue = static_cast<u8>(call.operand(0));
    // The value itself may be 0, so a separate flag records that one was given.
    call.kernel.endRequests.requestFlag = 1;
    return call.done();
}

s32 noOperation(ScriptCall& call)
{
    return call.done();
}

s32 playEventMusic(ScriptCall& call)
{
    return playMusic(call, kLoudVolume);
}

s32 playEventMusicSilent(ScriptCall& call)
{
    return playMusic(call, 0);
}

s32 stopEventMusic(ScriptCall& call)
{
    ScriptMachineState& script = call.kernel.script;
    // musicPlaying stays set between the two passes; clearing it at stage 0 would make the second
    // pass end here without releasing the music.
    if (!script.musicPlaying)
        return call.done();
    if (call.stage == 0) {
        send(call.kernel, Op::StopMusic, {});
        call.stage = 1;
        return kAgain;
    }
    send(call.kernel, Op::ReleaseMusic, {});
    script.musicPlaying = 0;
    return call.done();
}

s32 boardGear(ScriptCall& call)
{
    BattleKernel& kernel = call.kernel;
    if (call.stage == 0) {
        kernel.reenterLeader();
        if (kernel.failed())
            return kStay;
        // Keeps later passes from calling reenterLeader again, which would claim another gear
        // position and overwrite the remembered spot on foot. The busy test below already runs in
        // this same pass.
        call.stage = 1;
    }
    if (kernel.isStageBusy())
        return kAgain;
    kernel.settleLeader();
    return call.done();
}

s32 leaderSequence(ScriptCall& call)
{
    BattleKernel& kernel = call.kernel;
    ScriptRunRegisters& run = kernel.script.run;
    // Takes three passes: prepare and send, first display command, second display command. The
    // wait counter is 1 only between the first and the second.
    switch (call.stage) {
    case 0:
        prepareGearTurn(kernel, 0);
        send(kernel, Op::LeaderSequence, {0});
        // Character 7 ends here, after the turn is prepared and the message sent but without the
        // display commands. A fault takes priority and stays on the instruction.
        if (kernel.failed() || kernel.party.characters[0] == kCharacterWithoutSequence)
            return kernel.failed() ? kStay : call.done();
        run.waitCounter = 1;
        call.stage = 1;
        return kAgain;
    case 1:
        hud(kernel, Hud::BoardingFirst);
        run.waitCounter = 0;
        call.stage = 2;
        return kAgain;
    default: hud(kernel, Hud::BoardingSecond); return call.done();
    }
}

s32 boostLeaderGear(ScriptCall& call)
{
    Combatant& leader = call.kernel.combatants[0];
    leader.attackLevel = kBoosterLevel;
    leader.statusCountdown[kBoosterCountdown] = kBoosterTurns;
    if (GameState* game = call.kernel.links.game)
        game->sideRecord(0).flagWord |= kBoosterOpenedFlag;
    return call.done();
}

s32 markCombatant(ScriptCall& call)
{
    call.operands(1);
    const u8 slot = call.kernel.actorSlot(call.operand(0));
    // Covers a fault from reading the operand as well as from finding the slot, and must pass
    // before the slot is used as an index.
    if (call.kernel.failed() || !call.kernel.checkCombatant(slot))
        return kStay;
    call.kernel.combatants[slot].hitReactFlags |= kMarkedFlag;
    return call.done();
}

} // namespace script_ops

} // namespace corvath
