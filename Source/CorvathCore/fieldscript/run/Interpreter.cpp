/*
 * Decodes the instruction at the current actor's pc, looks up its handler and calls it, over and
 * over, until something ends the run. Handlers steer the loop through the pc, the yield flag and
 * the budget, all read again after each instruction. An actor has to be made current before a run
 * starts.
 */
#include "fieldscript/run/Interpreter.h"

#include "fieldscript/run/FieldOpTable.h"

#include <utility>

namespace corvath {

namespace {

void executeInstruction(FieldState& state, const FieldOpTable& table, u16 pc)
{
    const EventScriptImage& image = *state.map.scriptImage;
    if (pc >= image.bytecodeLength()) {
        state.raiseFault(FieldFault::PcOutsideBytecode, pc);
        return;
    }
    const u8* const bytes = image.paddedBytecode().data() + pc;
    const Opcode opcode = bytes[0] == kExtendedPrefix ? extendedOpcode(bytes[1]) : static_cast<Opcode>(bytes[0]);
    const FieldOp& op = table[InstructionIndex::placeOf(opcode)];
    Instruction instruction(state, *op.info, pc);
    op.handler(instruction);
}

/// Gives the pc of the last instruction begun.
u16 runInstructions(FieldState& state, s32 budget)
{
    const FieldOpTable& table = fieldOpTable();
    ScriptRun& run = state.run;
    run.yieldFlag = false;
    run.runBudget = budget;
    for (s32 executed = 1;; ++executed) {
        const u16 pc = run.currentActor->pc;
        executeInstruction(state, table, pc);
        if (state.hasFault())
            return pc;
        if (run.runToEnd)
            run.runBudget = kUnlimitedBudget;
        // The count starts at 1, so a budget of 8 ends after the eighth instruction. When running
        // to the end a yield is ignored and a waiting instruction is tried again at once, up to
        // the fixed limit.
        if ((run.initDone && state.departures.stopsScripts()) || (run.yieldFlag && !run.runToEnd) ||
            executed >= run.runBudget || executed == kMaxInstructionsPerRun)
            return pc;
    }
}

} // namespace

void makeActorCurrent(FieldState& state, u32 actor)
{
    state.run.currentActorIndex = actor;
    state.run.currentActor = &state.actors[actor];
}

Outcome runActorScript(FieldState& state, s32 budget)
{
    const u16 pc = runInstructions(state, budget);
    if (!state.hasFault())
        return {};
    const FieldFault code = std::exchange(state.faultCode, FieldFault::None);
    return failure(formatFieldFault(state, pc, code, state.faultArgument));
}

void runCurrentActorToEnd(FieldState& state, u32 actor)
{
    // The current actor and the run's flags and budget are overwritten and not put back, so the
    // calling instruction must save what it still needs.
    makeActorCurrent(state, actor);
    state.run.runToEnd = true;
    runInstructions(state, kUnlimitedBudget);
}

} // namespace corvath
