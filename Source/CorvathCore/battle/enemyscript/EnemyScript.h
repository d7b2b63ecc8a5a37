// The enemies' script machine: each enemy's byte program of four-byte instructions, run at its turn, as a
// reaction to being acted on and as a step script, testing conditions on the fighters, computing in the
// enemy's variables and writing requests that `performTurnRequests` then carries out.
#pragma once

#include "battle/enemyscript/EnemyScriptRun.h"

namespace corvath {

/// Runs enemy `enemy`'s script (bank 0 to 7) from byte `start` of the scene's script bytes, writing requests
/// from `cursor` on; the cursor after the run. `mark`, when given, is set where the script reaches 0x62.
u32 runEnemyScript(BattleKernel& kernel, u32 enemy, u32 start, u32 cursor, bool* mark = nullptr);

/// Enemy fighter `combatant` (3 to 10) decides its turn: the requests and the queue are cleared first.
void runEnemyTurnScript(BattleKernel& kernel, u32 combatant);
/// Enemy fighter `combatant` reacts to what was done to it, and its requests are carried out; whether its
/// script reached 0x62.
bool runEnemyReactionScript(BattleKernel& kernel, u32 combatant);
/// Enemy `enemy` (0 to 7) runs its step script on from where it stopped; false on a fault.
bool runEnemyStepScript(BattleKernel& kernel, u32 enemy);
/// Before enemy fighter `enemy` reacts: what fighter `acting` did, in its variables.
void prepareReactionVariables(BattleKernel& kernel, u32 acting, u32 enemy);

/// Whether a condition instruction of 0x81 to 0x98 or 0x9B holds.
bool evalEnemyCondition(EnemyScriptRun& run, const EnemyInstruction& instruction);
/// Carries out one action instruction (opcode below 0x80).
void execEnemyScriptOp(EnemyScriptRun& run, const EnemyInstruction& instruction);

} // namespace corvath
