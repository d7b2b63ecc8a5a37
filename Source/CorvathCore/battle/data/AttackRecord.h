// One of a battle's 440 attack records, as the battle data file stores them and the kernel copies them in.
#pragma once

#include "base/Types.h"

#include <array>
#include <cstddef>

namespace corvath {

inline constexpr u32 kAttackRecordCount = 440;
inline constexpr u32 kAttackRecordSize = 36;

/// Bits of `AttackRecord::flags`. The attack kinds read further bits by their own names.
enum class AttackFlag : u16 {
    ActionCodeFromRecord = 0x0001, ///< On foot, the action code is `actionCode`.
    ClearsStatuses = 0x0004,
    GearResolution = 0x0010, ///< Resolved in the gear form even on foot.
    AlsoOnActor = 0x0080,    ///< Under the alternative rules the status also lands on the actor.
    Ether = 0x0100,
    WeaponStatus = 0x0800,
    NoCounter = 0x2000,
    InflictsStatus = 0x4000,
};

struct AttackRecord {
    u16 availability; ///< 1 usable; 0x2000 sealed by a status; 0x4000 sealed under the alternative rules.
    u16 actionCode;
    std::array<u8, 4> carried4;
    /// Bit 0 marks a record that a standing-in character's performance replaces; in a gear's strike the highest
    /// set bit picks one of the gear target's sixteen resistances.
    u16 resistSelector;
    u16 flags;      ///< AttackFlag.
    u8 powerFlags;  ///< Which attack values are summed: 0x80 A, 0x40 B, 0x20 C, 0x10 D.
    u8 power;       ///< In twentieths, a divisor or turns, by kind.
    u8 altDuration; ///< Status turns under the alternative rules.
    u8 cost;        ///< EP or fuel; halved and doubled by the user's statuses at setup.
    u8 specialChance;
    s8 accuracy;
    u8 kind; ///< 0 to 7 on foot, 0 to 10 in a gear.
    u8 carried19;
    u8 chanceSource; ///< 0 the user's status skill, 1 `statusChance`.
    u8 powerMode;    ///< Kinds 3 and 4: their sub-kind.
    u8 defenceMode;
    u8 statusChance; ///< Percent.
    u8 statusClass;  ///< The dispelling kind: the words it clears.
    u8 carried25;
    u16 statusBits;
    std::array<u8, 4> effectWord; ///< Byte 2 (record byte 30) carries the element in its low 6 bits.
    u16 word32;                   ///< The fuel cost of a gear's attack; a gear's special takes its figure here.
    s8 delayCost;                 ///< Taken off the agility that sets the fighter's next turn.
    u8 carried35;

    u8 element() const { return effectWord[2]; }
    u8& element() { return effectWord[2]; }
    bool has(AttackFlag flag) const { return (flags & static_cast<u16>(flag)) != 0; }

    /// Bytes 32 to 35 as one figure, where a gear's fuel per charge comes from it.
    u32 wideWord32() const { return word32 | u32{static_cast<u8>(delayCost)} << 16 | u32{carried35} << 24; }
};

static_assert(sizeof(AttackRecord) == kAttackRecordSize);
static_assert(offsetof(AttackRecord, resistSelector) == 8 && offsetof(AttackRecord, flags) == 10);
static_assert(offsetof(AttackRecord, cost) == 15 && offsetof(AttackRecord, specialChance) == 16);
static_assert(offsetof(AttackRecord, powerFlags) == 12 && offsetof(AttackRecord, accuracy) == 17);
static_assert(offsetof(AttackRecord, kind) == 18 && offsetof(AttackRecord, chanceSource) == 20);
static_assert(offsetof(AttackRecord, statusChance) == 23 && offsetof(AttackRecord, statusBits) == 26);
static_assert(offsetof(AttackRecord, effectWord) == 28);
static_assert(offsetof(AttackRecord, word32) == 32 && offsetof(AttackRecord, delayCost) == 34);

/// The number of a fighter's attack record for action `action`: 38 for each party slot on foot, 42 for each in a
/// gear, and the enemies' shared moves from 240.
constexpr u32 attackRecordIndex(u32 combatant, bool inGear, u32 action)
{
    if (combatant >= 3)
        return 240 + action;
    return (inGear ? 114 + 42 * combatant : 38 * combatant) + action;
}
inline constexpr u32 kPartyAttackCount = 38;

/// Whether a number names an attack record: a gear's block holds 41 of its 42 numbers, and 338 to 439 none.
constexpr bool isValidAttackIndex(u32 index)
{
    if (index < 114)
        return true;
    if (index < 240)
        return (index - 114) % 42 <= 40;
    return index < 338;
}
inline constexpr u32 kGearAttackCount = 41;
inline constexpr u32 kEnemyMoveCount = 98;

} // namespace corvath
