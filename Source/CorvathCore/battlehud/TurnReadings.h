// What the target display and the combo row read of the battle's kernel, each under the name of its meaning: the
// turn values the rules prepare for a member in a gear, the combo inputs and the combo tables.
#pragma once

#include "battle/data/BattleProgramTables.h"
#include "battle/session/BattleKernel.h"

namespace corvath {

/// The turn's numbers, prepared by the rules before the turn display is built.
struct TurnValues {
    /// One per combo index: what each attack costs.
    std::span<const u16, 15> comboValues;
    u16 number1 = 0;
    u8 number2 = 0; ///< 0 to 99.
    u8 number3 = 0;
    u8 number4 = 0;
    /// Marks in bits 15 to 11.
    u16 statusWord = 0;
    u8 flagA = 0;  ///< 0 or 1.
    u8 stateB = 0; ///< 0 to 4; 4 while the booster runs.
};

/// Numbers 2 and 3 are followed by the display's one unit mark, so they are the two percentages of the figures, the
/// booster's chance and the gear's wear (0 to 99 each); number 1 is the attack figure, the one of 16 bits, and number
/// 4, of two places, the gear's agility.
inline TurnValues turnValuesOf(const BattleKernel& kernel)
{
    const GearTurnFigures& gear = kernel.gearTurn;
    return {.comboValues = gear.fuelCosts,
            .number1 = gear.attackFigure,
            .number2 = gear.boosterChance,
            .number3 = gear.wear,
            .number4 = gear.agility,
            .statusWord = gear.displayWord,
            .flagA = gear.gearFlag,
            .stateB = gear.attackLevel};
}

/// The member's three hint-suppression words.
inline bool hintSuppressed(const BattleKernel& kernel, u8 slot, size_t word)
{
    return kernel.input.commandWords[slot][word] != 0;
}

/// The kernel continues a combo from its first button once a hit of it has been taken.
inline bool comboStartMode(const BattleKernel& kernel)
{
    return kernel.input.gearHits != 0;
}

/// Per combo index, the Daravuvad it completes (16 or more: none).
inline std::span<const u8, 15> comboStepTable(const BattleProgramTables& tables)
{
    return tables.gearAttacks;
}

/// The byte of a character's second record that holds the Daravuvads learned in a gear.
inline constexpr u32 kLearnedDaravuvadWord = 4;
/// The byte of it that holds the moves learned on foot.
inline constexpr u32 kLearnedSequenceMoveWord = 0;

} // namespace corvath
