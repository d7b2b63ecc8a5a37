// The 76 instructions of the battle-event scripts, as one table of names, lengths and handlers. A handler
// answers its instruction's length when it has done its work (`done`), `kStay` to keep the program counter and
// spend a step, or `kAgain` to end the slice and run once more on the next call.
#pragma once

#include "battle/events/ScriptMachine.h"

#include <array>
#include <string_view>

namespace corvath {

/// One instruction as it runs.
struct ScriptCall {
    BattleKernel& kernel;
    u8 context;
    BattleScriptContext& record;
    u32 pc;    ///< Of the opcode, from the code's start.
    u8 length; ///< From the table.
    u8& stage; ///< The machine's instruction stage, kept across calls only after `kAgain`.

    s32 done() const { return length; }
    u8 byte(u32 k) const;
    u16 word(u32 k) const;
    /// Decodes `n` operand words into the kernel's operand slots and gives the first.
    u16 operands(u32 n) const;
    /// The same; false once the rules have stopped.
    bool read(u32 n) const;
    u16 operand(u32 i) const;
};

using ScriptHandler = s32 (*)(ScriptCall& call);

struct ScriptInstruction {
    std::string_view name;
    u8 length; ///< What the pc moves by when the instruction completes; 0 for those that set it themselves.
    ScriptHandler handler;
};

inline constexpr u32 kScriptOpcodeCount = 76;
inline constexpr u8 kFirstExecutedOp = 24; ///< Below it the run loop handles the instruction itself.

const std::array<ScriptInstruction, kScriptOpcodeCount>& scriptInstructions();

/// Word `entry` of context `context`'s entry record, which may reach into the next records or the code; 0 and
/// fault 21 past the image.
u16 scriptEntryOffset(BattleKernel& kernel, u32 context, u32 entry);

// The handlers, by group.
namespace script_ops {
// Control flow and entries, 0 to 5, and the run's own, 34 and 44.
s32 end(ScriptCall&);
s32 jump(ScriptCall&);
s32 testOrJump(ScriptCall&);
s32 startEntry(ScriptCall&);
s32 startEntryWaitRunning(ScriptCall&);
s32 startEntryWaitEnded(ScriptCall&);
s32 endRunAfterPass(ScriptCall&);
s32 setRunMark(ScriptCall&);
// Variables, 6 to 23.
s32 set(ScriptCall&);
s32 setOne(ScriptCall&);
s32 setZero(ScriptCall&);
s32 add(ScriptCall&);
s32 subtract(ScriptCall&);
s32 orBits(ScriptCall&);
s32 clearBits(ScriptCall&);
s32 increment(ScriptCall&);
s32 decrement(ScriptCall&);
s32 andBits(ScriptCall&);
s32 xorBits(ScriptCall&);
s32 shiftLeft(ScriptCall&);
s32 shiftRight(ScriptCall&);
s32 random(ScriptCall&);
s32 randomBelow(ScriptCall&);
s32 multiply(ScriptCall&);
s32 divide(ScriptCall&);
// Messages, 24 to 29.
s32 say(ScriptCall&);
s32 sayAs(ScriptCall&);
s32 setMessageLayout(ScriptCall&);
s32 setSpeaker(ScriptCall&);
s32 setInputModeTwo(ScriptCall&);
s32 setInputModeOne(ScriptCall&);
// The presentation's operations.
s32 eventOpZeroAll(ScriptCall&);
s32 eventOpZeroNone(ScriptCall&);
s32 performAndWait(ScriptCall&);
s32 eventOpZeroBytes(ScriptCall&);
s32 eventOpOne(ScriptCall&);
s32 animateEventSprite(ScriptCall&);
s32 wait(ScriptCall&);
s32 setSongVolume(ScriptCall&);
s32 muteOrRestoreSong(ScriptCall&);
s32 eventOpFourteen(ScriptCall&);
s32 openEventSprite(ScriptCall&);
s32 closeEventSprite(ScriptCall&);
s32 perform(ScriptCall&);
s32 actorOpSixteen(ScriptCall&);
s32 actorOpSeventeen(ScriptCall&);
s32 actorOpEighteen(ScriptCall&);
s32 actorOpNineteen(ScriptCall&);
s32 actorPerformTwenty(ScriptCall&);
s32 actorPerformTwentyOne(ScriptCall&);
s32 closeEventSpriteAndReset(ScriptCall&);
s32 eventOpFifteen(ScriptCall&);
s32 eventOpTwentySeven(ScriptCall&);
s32 eventOpTwentyEight(ScriptCall&);
s32 actionOnTarget(ScriptCall&);
s32 actionAndWait(ScriptCall&);
s32 stageOpTwentyFour(ScriptCall&);
s32 stageOpTwentyFive(ScriptCall&);
// Music.
s32 playEventMusic(ScriptCall&);
s32 playEventMusicSilent(ScriptCall&);
s32 stopEventMusic(ScriptCall&);
// The battle's end and the leader's gear.
s32 endEvents(ScriptCall&);
s32 markClosing(ScriptCall&);
s32 setResultWord(ScriptCall&);
s32 allowDefeat(ScriptCall&);
s32 setReturnPlace(ScriptCall&);
s32 setResultRecord(ScriptCall&);
s32 noOperation(ScriptCall&);
s32 winBattle(ScriptCall&);
s32 boardGear(ScriptCall&);
s32 leaderSequence(ScriptCall&);
s32 setResultByte(ScriptCall&);
s32 boostLeaderGear(ScriptCall&);
s32 markCombatant(ScriptCall&);
} // namespace script_ops

} // namespace corvath
