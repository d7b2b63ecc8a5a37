// The registers of the turn in progress: its numbered step, the steps it returns to, the enemy whose reaction
// it waits for and the party's affected bytes as the turn's end left them.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

/// The steps of one turn, as `runTurnSteps` walks them.
enum class TurnStep : u8 {
    Idle = 0,
    CommandTasks = 1,
    PartyActed = 2,
    AfterAction = 3,
    ActionScriptPoint = 4,
    StartReactions = 5,
    FindReaction = 6,
    ReactionScriptPoint = 7,
    NextReaction = 8,
    EnemyActed = 9,
    EnemyMessage = 10,
    EnemyAfterMessage = 11,
    EnemyScriptPoint = 12,
    CopyAffected = 13,
    ShowNextActor = 14,
    TurnEndStatus = 15,
    StandingAgain = 16,
    CloseTurn = 17,
    Rearm = 18,
    MessageCountdown = 19,
    MessageShown = 20,
    MessagePop = 21,
    StartRequests = 22,
    ShowRequests = 23,
    FinishRequests = 24,
    AwaitReaction = 25,
    AwaitScripts = 26,
    OneFrame = 27,
    OneFramePop = 28,
    AwaitShow = 29,
};
inline constexpr u32 kTurnReturnDepth = 4;

struct TurnSteps {
    TurnStep state;
    u8 startArgument;
    u8 enemyIndex; ///< 0 to 8, of the reaction loop.
    u8 countdown;
    std::array<TurnStep, kTurnReturnDepth> returnStack;
    u8 depth;
    u8 actingEnemy; ///< A fighter's slot, 3 to 10.
    u8 partyTurn;
    /// Set by every turn's start; a party member's turn then counts one more turn into the game state.
    u8 turnBegan;
    /// The party's affected bytes, taken as the enemies' steps end and again after the turn's end losses, and set for
    /// a member brought back: the HUD lays a member's panel figures out again while his byte is set, and clears it.
    std::array<u8, 3> affectedCopy;
};

} // namespace corvath
