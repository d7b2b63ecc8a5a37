// The computer player's choices, shared by its states and its practice partner: the random decision bits, whether
// to strike, which special move, and the entries into its four states. Every draw is from the arena's seed, in the
// order the game makes them.
#pragma once

#include "arena/state/SkirrowArena.h"

namespace corvath {

/// One computer-controlled side and its opponent, for one frame.
struct SkirrowAiTurn {
    SkirrowArena& arena;
    SkirrowGear& gear;
    SkirrowGear& opponent;
    SkirrowAi& ai;

    /// Bits 16 to 23 of a draw.
    s32 randomByte() { return arena.draw() & 0xFF; }
    bool coin() { return (arena.draw() & 1) != 0; }
    /// A draw whose bits 16 and 17 are both clear.
    bool quarterChance() { return (arena.draw() & 3) == 0; }
    void push(SkirrowCommand command) { gear.pushCommand(command); }
};

SkirrowAiTurn aiTurn(SkirrowArena& arena, SkirrowGear& gear);

void rerollAiBits(SkirrowAiTurn& turn);
/// The edge rule of edge-rule bouts, for the side-1 gear; true when it acted.
bool applyEdgeRule(SkirrowAiTurn& turn);
/// An attack burst of one to three blows, or a strike at a knocked-down opponent.
void startAttack(SkirrowAiTurn& turn);
/// `Attack` with its repeats, stopped and not boosting.
void enterAttack(SkirrowAiTurn& turn);
void strike(SkirrowAiTurn& turn);
/// A strike when `wantsStrike` says so.
void tryStrike(SkirrowAiTurn& turn);
/// Queues one to three blows, each the first or second attack on a coin.
void attackBurst(SkirrowAiTurn& turn);
bool wantsStrike(SkirrowAiTurn& turn);
/// False only when the gear has no special moves.
bool trySpecialMove(SkirrowAiTurn& turn);
/// True when the caller should hold.
bool tryStrikeOrSpecial(SkirrowAiTurn& turn);
void enterRetreat(SkirrowAiTurn& turn);
void enterApproach(SkirrowAiTurn& turn);
void enterHold(SkirrowAiTurn& turn);
/// Sidesteps the opponent's nearest shot; `flag` 1 asks the profile before striking back.
void dodgeShot(SkirrowAiTurn& turn, bool flag);
/// The chance to guard grows with the level.
void maybeGuard(SkirrowAiTurn& turn);
void guard(SkirrowAiTurn& turn);
/// After the state, every frame: boost and guard, the stick's magnitude ramped and its direction turned toward the
/// target.
void stepAiMovement(SkirrowAiTurn& turn);

} // namespace corvath
