// The fighters' conditions: five status words with their guard or permanent words, and fourteen turn counters
// that run them out. How a status is inflicted, with its chance, guards and message; how its countdown is set
// and scaled; and how countdowns run out at a turn's start.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;

/// On the target register and the target index; one draw unless the target fights in a gear.
bool applyStatus(BattleKernel& kernel, u8 chance, u8 statusClass, u16 bits);
void statusMessage(BattleKernel& kernel, u8 statusClass, u16 bits);
/// With the actor as the source and no second fighter.
void startStatusCountdown(BattleKernel& kernel, u8 combatant, u8 statusClass, u16 bits, u8 turns);
inline constexpr u8 kNoCombatant = 255;
void setStatusCountdown(BattleKernel& kernel, u8 source, u8 other, u8 combatant, u8 statusClass, u16 bits, u8 turns);
/// One turn off the fighter's countdowns. On foot it gives a bit for each status that ran out: 0x4000 for
/// `status0` 0x1000, 0x2000 and 0x1000 for `status2` 0x1000 and 0x0800, 0x0800 to 0x0080 for `status5` 0x8000 to
/// 0x0800, 0x0040 to 0x0010 for `status7` 0x8000, 0x4000 and 0x1000, 0x0008 and 0x0004 for `status9`'s two
/// fields. In a gear it gives 0.
u16 tickStatusCountdowns(BattleKernel& kernel, u8 combatant);
/// Whether the party may take the condition that takes a member's own commands.
bool partyConditionTest(const BattleKernel& kernel);

} // namespace corvath
