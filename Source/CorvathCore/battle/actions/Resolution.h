// What the action rules share while one action is resolved: the fighters its registers name, its record, the
// ammunition charges that a gunner spends, and the plain bit tests of the status words.
#pragma once

#include "battle/session/BattleKernel.h"

#include <optional>
#include <span>

namespace corvath {

/// The fighter that a register names; a register past the eleven is a fault, and fighter 0 stands in.
Combatant& registerFighter(BattleKernel& kernel, u8 slot);

/// The attack record the registers name; a number that names none is a fault, and record 0 stands in.
AttackRecord& currentRecord(BattleKernel& kernel);

bool fightsInGear(const BattleKernel& kernel, u32 slot);
bool isEtherRecord(const AttackRecord& record);

/// The charge left in ammunition `item`: one byte for each item number in the game state, a gear's numbered from
/// 48 on. A number of 210 or more would lie past the state: a fault, and none.
std::optional<u8> ammunitionCharge(BattleKernel& kernel, u32 item);
/// One charge of `item` spent; a charge of 0 stays 0.
void spendAmmunitionCharge(BattleKernel& kernel, u32 item);

/// A battle message that a status of a class and bits shows.
struct StatusMessageRow {
    u8 statusClass;
    u16 bits;
    u8 message;
};
/// Sets the message of the row of (class, bits), looked up by the whole bits value; no row leaves it.
void showStatusMessage(BattleKernel& kernel, std::span<const StatusMessageRow> rows, u8 statusClass, u16 bits);

inline void setOutcome(BattleKernel& kernel, u32 slot, ActionOutcome outcome, u32 amount)
{
    kernel.action.outcomes[slot] = outcome;
    kernel.action.amounts[slot] = amount;
}

/// A status word and its guard or permanent word, read together.
constexpr bool anyOf(u16 word, u16 partner, u16 bits)
{
    return ((word | partner) & bits) != 0;
}

constexpr u16 addTenth(u32 value, u32 divisor, bool up)
{
    return static_cast<u16>(up ? value + value / divisor : value - value / divisor);
}

} // namespace corvath
