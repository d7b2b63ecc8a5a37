// What the computer player keeps for one side: the state it is in and for how long, where it steers the stick,
// whether it boosts, and the random decision bits it re-rolls as it goes.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

enum class SkirrowAiState : u8 { Hold, Attack, Retreat, Approach };

inline constexpr u8 kSkirrowAiStates = 4;

/// The practice menu's choices for the partner on side 1; their names are the arena's texts from 43 on.
enum class PracticeBehaviour : u8 {
    Bystander,
    OnGuard,
    Controller2,
    UpAndAtEm,
    Slowpoke,
    MagicFirer,
    MagicJumper,
    Kangaroo,
    GiveChase,
    RunAway,
    BackDash,
    EasyBattle,
    NormalBattle,
    HardBattle,
};

inline constexpr u8 kPracticeBehaviours = 14;

/// Bits of `SkirrowAi::decisionBits` above the decision byte.
enum class SkirrowAiBit : u32 {
    StrikeDown = 1u << 8,
    Profile0 = 1u << 9,
    /// Retreats and approaches wander less long.
    Profile1 = 1u << 10,
    Profile2 = 1u << 11,
    Coin = 1u << 12,
    /// Kept through a re-roll: the practice partner's guard.
    PracticeGuard = 1u << 13,
};

struct SkirrowAi {
    /// Frames left in the state; some states test it for a negative value.
    s16 timer = 0;
    SkirrowAiState state = SkirrowAiState::Hold;
    u8 repeats = 0;
    /// In the stick's frame: 0 toward the opponent, 2048 away.
    s16 targetDirection = 0;
    /// 0 or 255.
    s16 targetMagnitude = 0;
    bool boost = false;
    /// 0 easy, 1 normal, 2 hard.
    u8 level = 0;
    /// The gear table's four bytes of the computer's probabilities.
    std::array<s32, 4> profile{};
    /// 0 counts the hold's timer down; 1 waits until the gear has cooled.
    s32 holdPhase = 0;
    /// Heat above which boosting becomes unlikely.
    s32 heatLimit = 0;
    /// The ground distance beyond which a retreat ends.
    s32 retreatDistance = 0;
    /// Bits 0-7 the decision byte; see `SkirrowAiBit` for the rest.
    u32 decisionBits = 0;

    u8 decisionByte() const { return static_cast<u8>(decisionBits); }
    bool has(SkirrowAiBit bit) const { return (decisionBits & static_cast<u32>(bit)) != 0; }
};

} // namespace corvath
