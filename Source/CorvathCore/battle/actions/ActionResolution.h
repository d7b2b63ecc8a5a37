// One action of one fighter (an attack, an ether, a daravuvad, a gear's move, an enemy's move, a counter)
// resolved on the eleven fighters: its record is picked, the targets are walked in fighter order, the record's
// kind works out each target's outcome and amount, the target's reactions and the record's statuses follow.
// Nothing is taken off hit points here: the outcomes wait in the action registers for the turn to apply them.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;

/// Clears the shown mask, takes the kernel's standing mask and resolves `action` of `actor` on `targets`.
void beginAction(BattleKernel& kernel, u8 actor, u8 action, u16 targets, u16 actionCode);
/// The action that the registers describe.
void resolveAction(BattleKernel& kernel);
/// Its form for a fighter in a gear, or a record resolved as one.
void resolveGearAction(BattleKernel& kernel);

/// A pending seal takes the fighter's ethers away; `lookAtRecord` first asks whether the current record is an
/// ether.
void sealCommands(BattleKernel& kernel, u32 combatant, bool lookAtRecord);
void unsealCommands(BattleKernel& kernel, u32 combatant);
/// The availability of the fighter's sealable records, by the alternative rules.
void setCommandAvailability(BattleKernel& kernel, u32 combatant, u16 value);

} // namespace corvath
