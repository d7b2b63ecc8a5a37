// One record of the action queue: what an action did to each fighter, which the show plays. The game's own
// record is 72 bytes; the presentation reads it by those byte numbers (`gameByte`).
#pragma once

#include "base/Types.h"

#include <array>
#include <optional>

namespace corvath {

inline constexpr u32 kActionQueueSize = 32;
inline constexpr u32 kPerformanceGameSize = 72;

/// What an action did to one fighter.
enum class ActionOutcome : u8 {
    HpDamage = 0,
    EpDamage = 1,
    HpRecovery = 2,
    EpRecovery = 3,
    Miss = 4,
    Guarded = 5,
    NoEffect = 6,
    Countered = 7,
    StatusHpLoss = 8, ///< The end-of-turn losses that statuses cause.
    StatusEpLoss = 9,
    FuelLoss = 10,
    FuelGain = 11,
    Untouched = 255,
};

/// What the running total over a fighter shows so far.
enum class ShownKind : u8 {
    Damage = 0,
    Recovery = 2,
    GuardedDamage = 5,
    Nothing = 255,
};

struct PerformanceRecord {
    std::array<u16, 11> amounts;
    std::array<u32, 11> wholeAmounts;
    u16 targetMask;
    std::array<ActionOutcome, 11> outcomes;
    u8 actor;
    std::array<u16, 11> shownAmounts;
    std::array<u32, 11> shownWholeAmounts;
    std::array<ShownKind, 11> shownWholeKinds;
    u8 wholeAmountsFlag; ///< `fix.battle_whole_amounts` when the record was committed.
    u16 parameter;
    std::array<ShownKind, 11> shownKinds;
    u8 performance;
    u8 further; ///< 255 when reset.

    /// Byte `n` (0 to 71) of the game's record, where this one keeps it.
    std::optional<u8> gameByte(u32 n) const;
};

} // namespace corvath
