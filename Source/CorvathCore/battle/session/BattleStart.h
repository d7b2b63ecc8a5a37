// The two routines that bracket a battle's setup: a clean kernel for the new battle that keeps its links and
// options, and the few values settled, and fixed edits made to the game state, as the first turn draws near.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;
struct BattleSetupFields;

/// Every member as a new kernel has it, but for the links, the launch's two bytes and the options; then the
/// setup and the scene's bytes, from which the enemies' script offsets count.
void resetBattleKernel(BattleKernel& kernel, const BattleSetupFields& setup, ByteSpan scene);
void prepareBattleStart(BattleKernel& kernel);

} // namespace corvath
