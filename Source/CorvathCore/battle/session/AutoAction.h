// What a party member does when he acts by himself: call his gear, cast a Vidiz, attack or guard, and whom
// he aims at. The choice is the first step of his automatic action; carrying it out is the command task's.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;

/// Chooses the member's automatic action into the command input's automatic-action bytes, drawing in the
/// game's order; false when the rules failed on the way.
bool chooseAutoAction(BattleKernel& kernel, u32 slot);

} // namespace corvath
