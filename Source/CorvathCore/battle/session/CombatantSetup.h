// Filling the eleven fighters when a battle is created, one phase a frame: the party from the game state's
// records, the enemies from the scene and everyone's place on the stage, then the battle's items and the first
// turn order. A failure sets the kernel's error byte and the phase returns.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;
struct BattleDataFile;
struct BattleScene;

/// Phase 0 the party, 1 places and enemies, 2 items and order. Nothing happens once the error byte is set.
void setupCombatants(BattleKernel& kernel, u32 phase, const BattleDataFile& data, const BattleScene& scene);

/// The end of phase 1: the party's stats with their bonuses, the fixed companions, who rides.
void finishCombatantSetup(BattleKernel& kernel);
void deriveMemberStats(BattleKernel& kernel);
void setFixedCompanions(BattleKernel& kernel);

} // namespace corvath
