// The battle's interpreter of sprite scripts: the engine's script format and instruction set with the battle's
// own instructions, three of which carry out one of the 107 numbered slot codes (camera shots, effect tasks,
// speeds and angles, sounds, special models, pictures and show effects). Faults go through the sprite engine's
// fault, which stops the battle with the engine's sentence.
#pragma once

#include "base/Types.h"

#include <span>

namespace corvath {

class BattleSlots;
struct SpriteObject;

/// The operands a slot code is handed.
struct SlotOperands {
    u8 op1 = 0, op2 = 0, op3 = 0;
    bool fromScript = false; ///< The operands are the script's own bytes, not a variable's.
    u32 position = 0;        ///< Just after the slot-code number.

    s32 op12() const { return static_cast<s16>(op1 | op2 << 8); }
};

/// The argument of fault 1 for a slot code that cannot run.
inline constexpr u32 kSlotCodeFaultBase = 0xC300;
inline constexpr u8 kFirstSlotCode = 1, kLastSlotCode = 107;

/// Runs the object's script until it waits, returns or faults. `start` is the value a test begins with.
void runSlotCodes(BattleSlots& slots, SpriteObject& object, s32 start);

/// One slot code; codes outside 1 to 107 do nothing.
void execSlotCode(BattleSlots& slots, SpriteObject& object, u8 code, const SlotOperands& operands);

/// The instructions the battle adds to the engine's, and the slot codes, by number; for the reader's check.
std::span<const u8> battleInstructionNumbers();
std::span<const u8> slotCodeNumbers();

} // namespace corvath
