// The rules' one error byte: the first fault stops every rule, and the battle ends with
// "the battle's rules stopped (their fault N)".
#pragma once

#include "base/Types.h"

#include <string>

namespace corvath {

enum class RulesFault : u8 {
    None = 0,
    UnresolvablePowerFlags = 1,
    ModeAboveTwo = 2, ///< A power or defence mode.
    ChanceSourceAboveOne = 3,
    InvalidAttackRecord = 4, ///< Or an item id above 47.
    AttackKindPastTable = 5,
    StatusGroupPastTable = 6,
    CombatantRegisterPastTable = 7,
    PlacePastStage = 8,
    EnemyKindPastScene = 9,
    CharacterOrGearPastTable = 10,
    CombatantOutOfRange = 11,
    ReadPastTable = 12, ///< The item table, the game state block or the growth table.
    ScriptVariableOutsideBank = 13,
    EnemyScriptPastEnd = 14,
    RequestsWithoutEnd = 15,
    ActionQueueFull = 16,
    StackFullOrBadField = 17,
    ScriptTableLocked = 18,
    NoFreeGearPosition = 19,
    NoAutomaticTarget = 20,
    ScriptImagePastEnd = 21,
    VariableOperandOutOfRange = 22,
    ContextOutOfRange = 23,
    OpcodePastTable = 24,
    MissingMessage = 25,
    NoActiveLevel = 26,
    TurnDuringEnemyRequest = 27,
    PresentationStopped = 28,
};

/// "the battle's rules stopped (their fault N)", N in decimal.
std::string rulesFaultSentence(RulesFault code);

} // namespace corvath
