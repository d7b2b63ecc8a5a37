// The action in progress: who acts with what on whom, and what it did to each fighter before anything is
// subtracted. Resolution fills it; committing an outcome copies it into the action queue.
#pragma once

#include "battle/actions/PerformanceRecord.h"

namespace corvath {

struct ActionRegisters {
    /// Twelve entries of which the fighters use eleven.
    std::array<u32, 12> amounts;
    std::array<ActionOutcome, 12> outcomes;
    u8 requestedActor;
    u8 actionNumber;
    u16 targetMask; ///< Bit i is fighter i.
    u16 actionCode;
    u16 standingMask; ///< The kernel's, when the action began.
    u16 shownMask;    ///< Fighters found down or falling while the amounts were applied.
    u8 actor;
    u8 targetIndex; ///< The loop's position.
    u8 user;        ///< Whose attack values are used.
    u8 gearUser;
    u8 target, gearTarget, markTarget;
    u16 attackRecord;
    u8 messageCode; ///< The battle message the HUD shows; 0 none.
    u8 specialRoll;
    u8 outOfAmmunition;
    u16 revivedMask; ///< Bit 15: an item could not act on a target in a gear.
    std::array<u8, 4> effectWord;
    u8 element;
    u8 lastActionNumber;
};

/// The totals shown over a fighter across the hits of one turn, damage and recovery netted.
struct ShownTotals {
    std::array<u16, 11> amounts;
    std::array<ShownKind, 11> kinds;
    std::array<u32, 11> wholeAmounts;
    std::array<ShownKind, 11> wholeKinds;
};

} // namespace corvath
