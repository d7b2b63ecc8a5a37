// One fighter's turn, step by step: his action, the enemies' reactions, the battle events' script points and
// the end of the turn. The session starts a turn with `beginTurn` and steps it with `BattleKernel::stepTurn`.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;

/// What `runTurnSteps` answers.
enum class TurnAnswer : u8 {
    Busy = 1,
    Over = 2, ///< Or the rules failed.
};

/// Starts the current actor's turn and runs its first steps.
void beginTurn(BattleKernel& kernel, u8 startArgument);
TurnAnswer runTurnSteps(BattleKernel& kernel, u8 inputCode);

} // namespace corvath
