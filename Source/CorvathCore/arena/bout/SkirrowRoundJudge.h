// Judging a round: who was knocked out, what the round's result tells the game, the countdown that lets the gears
// fight, and how far apart the gears stand. The bout's frame calls it once, after the gears have read their input.
#pragma once

#include "arena/state/SkirrowArena.h"

namespace corvath {

/// Handed to the game once a round ends; 0 while none has.
enum class SkirrowRoundResult : u8 {
    None = 0,
    WonHurt = 1,
    WonHealthy = 2,
    WonBarely = 3,
    LostOpponentHurt = 129,
    LostByDoubleHeat = 133,
    LostByBoostHeat = 132,
    LostBySpecialHeat = 131,
    LostWithoutThirdAttack = 130,
    LostOpponentHealthy = 134,
    LostOpponentBarely = 135,
    LostWithoutAttacking = 136,
};

/// What the round says of side 0's play, once side 1 (`side1Down`) or side 0 is knocked out.
SkirrowRoundResult skirrowRoundResult(const SkirrowGear& side0, const SkirrowGear& side1, bool side1Down);

/// The round's judging for this bout frame. Stops at a fault, which the arena holds.
void judgeSkirrowRound(SkirrowArena& arena);

} // namespace corvath
