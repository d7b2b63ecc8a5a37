// The settings that change the game's pace and balance.
#pragma once

#include "base/Types.h"

namespace corvath {

enum class TextSpeed : u8 { Original, Double, Quadruple, Instant };
enum class AutoAdvance : u8 { Off, Slow, Normal, Fast };
enum class BattleSpeed : u8 { Normal, Double, Quadruple };

struct GameSettings {
    bool chapterCards = true;
    TextSpeed textSpeed = TextSpeed::Double;
    AutoAdvance autoAdvance = AutoAdvance::Off;
    BattleSpeed battleSpeed = BattleSpeed::Normal;
    bool partyChangeAnywhere = false;

    bool operator==(const GameSettings&) const = default;
};

enum class RewardRate : u8 { Original, OneAndAHalf, Double, Triple, Quadruple };
enum class EncounterRate : u8 { None, Quarter, Half, Original, Double };

struct BalanceSettings {
    RewardRate experience = RewardRate::Original;
    RewardRate gold = RewardRate::Original;
    EncounterRate encounters = EncounterRate::Original;
    bool explorationFastForward = false;

    bool operator==(const BalanceSettings&) const = default;
};

} // namespace corvath
