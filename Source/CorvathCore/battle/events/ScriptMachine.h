// The battle-event script machine: up to sixteen cooperative contexts of eight priority levels each, stepped
// one slice at a time by whoever drives the battle. It never waits by itself: an instruction that waits for the
// presentation, a message or a timer answers so, and runs again on a later call.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;
struct BattleScriptContext;

/// Where a script image keeps its context count and entry records; the code after them is what every program
/// counter and entry offset counts from.
inline constexpr u32 kContextCountOffset = 64;
inline constexpr u32 kEntryRecordsOffset = 68;
inline constexpr u32 kEntryRecordSize = 16;
inline constexpr u32 kSliceSteps = 4;

/// What an instruction answers besides its length: stay and spend a step, or end the slice and run again.
inline constexpr s32 kStay = 0;
inline constexpr s32 kAgain = -1;

/// Advances the machine's mode; true while the caller should call again on a later frame, false once the mode
/// has ended or the rules have stopped.
bool runBattleScripts(BattleKernel& kernel);

/// Instructions 24 to 75; any other opcode stops the rules with fault 24.
s32 execBattleScriptOp(BattleKernel& kernel, u8 context, u8 opcode, u32 pc, BattleScriptContext& record);

} // namespace corvath
