// The small rules that turns, command input, enemy scripts and the session share: guarding, escaping with the
// party's write-back, a gear's figures for its turn, who still stands, who acts next and the action queue's
// opening.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;

void guardCombatant(BattleKernel& kernel, u32 combatant);
void clearGuard(BattleKernel& kernel, u32 combatant);

/// One roll; below 50 the party gets away, and is written back into the game state first.
bool tryEscape(BattleKernel& kernel);
/// The party's hit points, EP, use counters and gears' fuel and hit points, into the game state.
void storePartyToGameState(BattleKernel& kernel);

/// Fills the kernel's gear figures for party slot `slot`, whose command input opens.
void prepareGearTurn(BattleKernel& kernel, u32 slot);

/// Works out who stands, and ends the battle when a side has nobody left.
void updateStandingMask(BattleKernel& kernel);
bool isPartyDown(const BattleKernel& kernel);

struct NextActor {
    u8 combatant = 255;
    u8 counter = 255;
};
/// The fighter other than `a` whose turn comes first, walking the random order.
NextActor lowestTurnCounter(const BattleKernel& kernel, u32 a);
void announceNextActor(BattleKernel& kernel, u32 a);

void openActionQueue(BattleKernel& kernel, u8 actor);
/// Clears the record at the queue's count, keeping its target mask, actor, parameter and performance.
void resetPerformanceRecord(BattleKernel& kernel);

void saveStepCursor(BattleKernel& kernel);
void restoreCurrentActor(BattleKernel& kernel);

/// The command flags or one of the ten status words, by their layout offset; any other offset gives `innate9`.
u16 statusWordAt(const BattleKernel& kernel, u32 combatant, u32 offset);

} // namespace corvath
