/*
 * Maps battle-script opcodes to lengths and handlers, and runs one instruction through that table.
 * The dispatcher picks an entry by opcode and wraps the kernel, context and program counter in a
 * ScriptCall that lives for one handler call. Through it a handler reads script bytes or decodes
 * operands into slots the whole machine shares, then answers how the program counter moves. An
 * entry's place in the table is its opcode, so inserting or reordering entries changes what
 * existing scripts do.
 */
#include "battle/events/ScriptInstructions.h"

#include "battle/session/BattleKernel.h"

namespace corvath {

using namespace script_ops;

namespace {

/// By opcode. Where two opcodes do one thing the game keeps both.
constexpr std::array<ScriptInstruction, kScriptOpcodeCount> kInstructions{{
    {"end", 0, end},
    {"jump", 0, jump},
    {"testOrJump", 8, testOrJump},
    {"startEntry", 3, startEntry},
    {"startEntryWaitRunning", 3, startEntryWaitRunning},
    {"startEntryWaitEnded", 3, startEntryWaitEnded},
    {"set", 6, set},
    {"setOne", 3, setOne},
    {"setZero", 3, setZero},
    {"add", 6, add},
    {"subtract", 6, subtract},
    {"orBits", 6, orBits},
    {"clearBits", 6, clearBits},
    {"increment", 3, increment},
    {"decrement", 3, decrement},
    {"andBits", 6, andBits},
    {"orBits", 6, orBits},
    {"xorBits", 6, xorBits},
    {"shiftLeft", 5, shiftLeft},
    {"shiftRight", 5, shiftRight},
    {"random", 3, random},
    {"randomBelow", 5, randomBelow},
    {"multiply", 6, multiply},
    {"divide", 6, divide},
    {"say", 4, say},
    {"sayAs", 5, sayAs},
    {"setMessageLayout", 11, setMessageLayout},
    {"setSpeaker", 2, setSpeaker},
    {"setInputModeTwo", 1, setInputModeTwo},
    {"setInputModeOne", 1, setInputModeOne},
    {"eventOpZeroAll", 3, eventOpZeroAll},
    {"eventOpZeroNone", 3, eventOpZeroNone},
    {"endEvents", 1, endEvents},
    {"markClosing", 1, markClosing},
    {"endRunAfterPass", 1, endRunAfterPass},
    {"performAndWait", 7, performAndWait},
    {"setResultWord", 5, setResultWord},
    {"allowDefeat", 1, allowDefeat},
    {"setReturnPlace", 9, setReturnPlace},
    {"setResultRecord", 9, setResultRecord},
    {"eventOpZeroBytes", 6, eventOpZeroBytes},
    {"eventOpOne", 9, eventOpOne},
    {"animateEventSprite", 5, animateEventSprite},
    {"wait", 3, wait},
    {"setRunMark", 3, setRunMark},
    {"playEventMusic", 3, playEventMusic},
    {"playEventMusicSilent", 3, playEventMusicSilent},
    {"setSongVolume", 5, setSongVolume},
    {"muteOrRestoreSong", 3, muteOrRestoreSong},
    {"eventOpFourteen", 9, eventOpFourteen},
    {"noOperation", 1, noOperation},
    {"stopEventMusic", 1, stopEventMusic},
    {"noOperation", 1, noOperation},
    {"openEventSprite", 5, openEventSprite},
    {"closeEventSprite", 3, closeEventSprite},
    {"winBattle", 1, winBattle},
    {"perform", 7, perform},
    {"boardGear", 1, boardGear},
    {"actorOpSixteen", 5, actorOpSixteen},
    {"actorOpSeventeen", 3, actorOpSeventeen},
    {"actorOpEighteen", 3, actorOpEighteen},
    {"actorOpNineteen", 3, actorOpNineteen},
    {"actorPerformAndWait", 9, actorPerformTwenty},
    {"actorPerformAndWait", 9, actorPerformTwentyOne},
    {"closeEventSpriteAndReset", 3, closeEventSpriteAndReset},
    {"eventOpFifteen", 7, eventOpFifteen},
    {"leaderSequence", 1, leaderSequence},
    {"eventOpTwentySeven", 1, eventOpTwentySeven},
    {"eventOpTwentyEight", 1, eventOpTwentyEight},
    {"actionOnTarget", 9, actionOnTarget},
    {"actionAndWait", 7, actionAndWait},
    {"stageOpAndWait", 1, stageOpTwentyFour},
    {"stageOpAndWait", 5, stageOpTwentyFive},
    {"setResultByte", 3, setResultByte},
    {"boostLeaderGear", 1, boostLeaderGear},
    {"markCombatant", 3, markCombatant},
}};

} // namespace

// Lets the run loop reach opcodes 0 to 23, which execBattleScriptOp refuses. Indexing the array
// checks nothing, so the caller must bound the opcode first.
const std::array<ScriptInstruction, kScriptOpcodeCount>& scriptInstructions()
{
    return kInstructions;
}

u8 ScriptCall::byte(u32 k) const
{
    return kernel.scriptByte(pc, k);
}

u16 ScriptCall::word(u32 k) const
{
    return kernel.scriptWord(pc, k);
}

// The slots belong to the machine, not to this call, and there are five of them. A later decode
// overwrites them, so a handler that needs an old operand copies it first.
u16 ScriptCall::operands(u32 n) const
{
    kernel.readScriptOperands(pc, n);
    return kernel.script.operands[0];
}

// A handler tests this before it acts, so that operands from a failed decode change no state.
bool ScriptCall::read(u32 n) const
{
    operands(n);
    return !kernel.failed();
}

// Gives what the latest decode left in slot i, so operands or read comes first and i stays below
// 5.
u16 ScriptCall::operand(u32 i) const
{
    return kernel.script.operands[i];
}

// Both ends are checked: 23 and 76 fail, 24 and 75 run. The kStay after a failure moves nothing,
// and executeStep looks at the kernel's fault before it uses the answer.
s32 execBattleScriptOp(BattleKernel& kernel, u8 context, u8 opcode, u32 pc, BattleScriptContext& record)
{
    if (opcode < kFirstExecutedOp || opcode >= kScriptOpcodeCount) {
        kernel.fail(RulesFault::OpcodePastTable);
        return kStay;
    }
    const ScriptInstruction& instruction = kInstructions[opcode];
    // The stage is bound by reference, so what a handler writes there lands in the run registers
    // and is still there when the instruction runs again after kAgain.
    ScriptCall call{kernel, context, record, pc, instruction.length, kernel.script.run.instructionStage};
    return instruction.handler(call);
}

} // namespace corvath
