/*
 * Tests a state group by group and returns the first failure, whose text gives the value that was
 * out of range. checkStateRanges takes the game state, the request, the play time and last the
 * field's snapshot; none of the checks changes the state.
 */
#include "saves/state/StateRanges.h"

#include "saves/state/SaveState.h"

namespace corvath {
namespace {

bool isStartKind(StartKind kind)
{
    using enum StartKind;
    // Names the allowed kinds one by one, so that a number between or beyond them is refused
    // whatever values they have.
    return kind == Ordinary || kind == Cleared || kind == NewGamePlus || kind == NewGamePlusExtended;
}

Outcome checkGameState(const GameState& game)
{
    // The main Menu keeps its cursor only when it stands on one of its first seven commands.
    constexpr u8 kLastRememberedCursor = 6;
    if (game.entryMode > EntryMode::LostInEvent)
        return failure("its entry mode is ", static_cast<u32>(game.entryMode));
    if (game.headerKind > kLastRememberedCursor)
        return failure("its Menu's cursor is ", u32{game.headerKind});
    if (game.expansionMode > ExpansionMode::Expansion)
        return failure("its expansion mode is ", static_cast<u32>(game.expansionMode));
    if (!isStartKind(game.startKind))
        return failure("its start kind is ", static_cast<u32>(game.startKind));
    return {};
}

Outcome checkRequest(const ProgramRequest& request)
{
    // The index counts from 0 and the message from 1: index 1 passes, and index 2 is reported as
    // disc 3.
    if (request.discIndex > 1)
        return failure("it was saved on disc ", request.discIndex + 1);
    return {};
}

/// The clock counts each unit up to 60 and stops for good at 100 hours.
Outcome checkPlayTime(const PlayTime& time)
{
    constexpr u8 kPerUnit = 60;
    constexpr u8 kLastHour = 100;
    const bool counted = time.frames < kPerUnit && time.seconds < kPerUnit && time.minutes < kPerUnit;
    // The stopped flag must agree with the time: 99:59:59.59 passes only while running,
    // 100:00:00.00 only when stopped.
    const bool atTheEnd = time.hours == kLastHour && time.frames == 0 && time.seconds == 0 && time.minutes == 0;
    if (!counted || time.hours > kLastHour || time.stopped != atTheEnd)
        return failure("its play time is ", u32{time.hours}, ":", u32{time.minutes}, ":", u32{time.seconds}, ".",
                       u32{time.frames}, time.stopped ? ", stopped" : "");
    return {};
}

} // namespace

Outcome checkStateRanges(const SaveState& state)
{
    CORVATH_CHECK(checkGameState(state.game));
    CORVATH_CHECK(checkRequest(state.request));
    CORVATH_CHECK(checkPlayTime(state.playTime));
    // A state taken on the world map carries no snapshot, so a null one is no failure.
    if (const auto& snapshot = state.request.fieldHandOver.battleSnapshot)
        CORVATH_CHECK(checkFieldBattleSnapshot(*snapshot));
    return {};
}

} // namespace corvath
