// The settings that change the game's pace and balance.
#pragma once

#include "kernel/settings/SettingDefault.h"

namespace corvath {

// Describes pace and balance as one-byte enums and switches in two groups that can be compared
// whole, each member starting from the default under its key.
enum class TextSpeed : u8 { Original, Double, Quadruple, Instant };
enum class AutoAdvance : u8 { Off, Slow, Normal, Fast };
// `ProgramRunner::speedIndex` uses the value as an index into the speed table: `Quadruple` is 2,
// which gives a multiplier of 4. The order must match that table.
enum class BattleSpeed : u8 { Normal, Double, Quadruple };

struct GameSettings {
    bool chapterCards = settingDefault<bool>("game.chapter_cards");
    TextSpeed textSpeed = settingDefault<TextSpeed>("game.text_speed");
    AutoAdvance autoAdvance = settingDefault<AutoAdvance>("game.auto_advance");
    BattleSpeed battleSpeed = settingDefault<BattleSpeed>("game.battle_speed");
    bool partyChangeAnywhere = settingDefault<bool>("game.party_change_anywhere");

    bool operator==(const GameSettings&) const = default;
};

enum class RewardRate : u8 { Original, OneAndAHalf, Double, Triple, Quadruple };
// `Original` is 3 here, not 0 as in `RewardRate`; a value set to zero means `None`.
enum class EncounterRate : u8 { None, Quarter, Half, Original, Double };

struct BalanceSettings {
    RewardRate experience = settingDefault<RewardRate>("balance.experience");
    RewardRate gold = settingDefault<RewardRate>("balance.gold");
    EncounterRate encounters = settingDefault<EncounterRate>("balance.encounters");
    // While this is off, `takeSpeedButtons` sets the player's chosen speed back to index 0
    // whenever a program's frame is run.
    bool explorationFastForward = settingDefault<bool>("balance.exploration_fast_forward");

    bool operator==(const BalanceSettings&) const = default;
};

} // namespace corvath
