// What one run of an enemy's script works on: the enemy, the request being written, and the script's variables
// and combatant fields, reached by the numbers the instructions carry. Every access out of range sets the
// kernel's error byte, reads 0 and writes nothing.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;

/// One four-byte instruction.
struct EnemyInstruction {
    u8 opcode, b1, b2, b3;

    /// The constant of b2 (low byte) and b3.
    u16 constant() const { return static_cast<u16>(b2 | b3 << 8); }
};

/// The index 0 to 10 of the lowest fighter bit of `mask`; 11 when none of bits 0 to 10 is set.
u8 lowestBitIndex(u16 mask);

struct EnemyScriptRun {
    BattleKernel& kernel;
    u32 enemy;  ///< The bank, 0 to 7.
    u32 cursor; ///< The request being written, 0 to 31.
    bool* mark = nullptr;

    u32 combatant() const { return enemy + 3; }

    // Byte variables 0 to 15, word variables 0 to 15 and double words 0 to 11 are the enemy's own; larger
    // numbers reach the following enemies' variables.
    u8 byte(u32 v);
    void setByte(u32 v, u8 value);
    u16 word(u32 v);
    void setWord(u32 v, u16 value);
    u32 dword(u32 v);
    void setDword(u32 v, u32 value);
    /// The fighter that word variable `v` names by its lowest bit; 11 for none.
    u32 combatantOfWord(u32 v) { return lowestBitIndex(word(v)); }

    /// Sets byte `b` of the request buffer from the current request's start; bounded by the buffer.
    void setRequestByte(u32 b, u8 value);
    /// The current request moves on; past the 32nd, the script has overrun the buffer.
    void advanceCursor();
};

// The fighters' fields that scripts reach, by field number 0 to 23.
u8 combatantByteField(BattleKernel& kernel, u32 combatant, u32 field);
void setCombatantByteField(BattleKernel& kernel, u32 combatant, u32 field, u8 value);
u16 combatantWordField(BattleKernel& kernel, u32 combatant, u32 field);
void setCombatantWordField(BattleKernel& kernel, u32 combatant, u32 field, u16 value);

/// The sixteen battle words of the game state.
u16 gameWord(BattleKernel& kernel, u32 n);
void setGameWord(BattleKernel& kernel, u32 n, u16 value);

} // namespace corvath
