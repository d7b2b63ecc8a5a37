// The rules that turn one actor, one target and an attack record into an outcome and an amount, picked by the
// record's kind: eight for actions on foot and eleven for actions in gears. Each works on the action registers
// and writes at the target index, sometimes also at the actor.
#pragma once

#include "base/Types.h"

#include <span>

namespace corvath {

class BattleKernel;
struct Combatant;

using AttackKind = void (*)(BattleKernel&);

void strikeKind(BattleKernel& kernel);
void etherRecoveryKind(BattleKernel& kernel);
void statusKind(BattleKernel& kernel);
void drainKind(BattleKernel& kernel);
void ratioKind(BattleKernel& kernel);
void dispelKind(BattleKernel& kernel);
void reviveKind(BattleKernel& kernel);
void gearRepairKind(BattleKernel& kernel);

void gearStrikeKind(BattleKernel& kernel);
void gearStatusKind(BattleKernel& kernel);
void gearWearResetKind(BattleKernel& kernel);
void gearRepairRatioKind(BattleKernel& kernel);
void gearBoosterKind(BattleKernel& kernel);
void fuelLossKind(BattleKernel& kernel);
void fuelGainKind(BattleKernel& kernel);
void gearCleanseKind(BattleKernel& kernel);
void etherSkillRecoveryKind(BattleKernel& kernel);

/// By kind number.
std::span<const AttackKind> footKinds();
std::span<const AttackKind> gearKinds();

/// A gear status from the record, or (`weaponForm`) from the gear user's weapon for five turns; false when it
/// does not take.
bool inflictGearStatus(BattleKernel& kernel, bool weaponForm);
void setGearStatusCounter(Combatant& fighter, u16 bit, u8 duration);

} // namespace corvath
