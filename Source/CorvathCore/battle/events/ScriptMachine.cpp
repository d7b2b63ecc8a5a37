/*
 * Drives the battle-event scripts through three modes, load, run and close, each a small state
 * machine that does a little work per call. The start methods set the mode, and runBattleScripts
 * steps it until it answers false. A run visits the contexts in order, gives each a slice of up to
 * four steps on its highest level in use, and begins another pass after the last. All progress
 * lives in the kernel's script state, so any call can stop and the next one resume.
 * tickScriptFrame separately counts the wait timers and turns a confirmation into input.
 */
#include "battle/events/ScriptMachine.h"

#include "base/ByteReader.h"
#include "battle/events/ScriptInstructions.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "text/window/AutoAdvanceTimer.h"
#include "text/window/MessageWindow.h"

#include <algorithm>

namespace corvath {

namespace {

// Marks an unused byte register: a free level's state and entry, no awaited entry, no run mark, or
// an unfilled place in the run order.
constexpr u8 kFreeByte = 0xFF;
constexpr u8 kLoadedCursorPhase = 4;
constexpr u8 kConfirmCode = 4;

/// The sub-states of a run.
namespace RunStep {
// Start must stay 0, because clearing the registers is what puts a new run there.
constexpr u8 Start = 0, Pick = 1, ChooseLevel = 2, Execute = 3, PassEnd = 4;
} // namespace RunStep

/// The event operations that the close mode sends.
namespace CloseOp {
constexpr u8 StopMusic = 11, ReleaseMusic = 12, ReleaseObjects = 32;
} // namespace CloseOp

// This also sets the mode to Idle, whose value is 0. A caller that starts a mode therefore sets it
// after this call, and a mode that ends here makes later runBattleScripts calls answer false.
void clearRunRegisters(ScriptMachineState& script)
{
    script.run = {};
}

/// Every register but the image, its messages, its text mode and its overrides; the window is kept, emptied.
void clearMachine(BattleKernel& kernel)
{
    ScriptMachineState& script = kernel.script;
    const ScriptImage image = script.image;
    const MessageTable messages = script.messages;
    const u8 textMode = script.textMode;
    const OverriddenTable* overrides = script.overrides;
    // The window is moved out first, since the assignment below would destroy it.
    std::unique_ptr<MessageWindow> window = std::move(script.window);
    // Resets the run mode and variablesLive as well, so callers set those afterwards. The message
    // placement returns to its declared defaults.
    script = {};
    script.image = image;
    script.messages = messages;
    script.textMode = textMode;
    script.overrides = overrides;
    script.window = std::move(window);
    if (script.window)
        script.window->close();
    kernel.endRequests = {};
}

void freeLevels(BattleScriptContext& record)
{
    record.levelPc.fill(kFreeLevel);
    record.levelState.fill(kFreeByte);
    record.levelEntry.fill(kFreeByte);
}

// Leaves level 0 ready at the context's entry 0 and the other levels free, with contexts running
// in index order.
void prepareContext(BattleKernel& kernel, u32 c)
{
    BattleScriptContext& record = kernel.script.contexts[c];
    freeLevels(record);
    kernel.script.runOrder[c] = static_cast<u8>(c);
    record.levelPc[0] = scriptEntryOffset(kernel, c, 0);
    record.levelState[0] = 0;
    record.levelEntry[0] = 0;
    record.currentLevel = 0;
    record.awaitedEntry = kFreeByte;
    record.speaker = kNoSpeaker;
    record.runMark = kFreeByte;
}

void loadImage(BattleKernel& kernel)
{
    ScriptMachineState& script = kernel.script;
    const ByteSpan image = script.image;
    // The 68 bytes checked here cover the four-byte count at offset 64, so the read below stays
    // inside the image.
    if (image.size() < kEntryRecordsOffset) {
        kernel.fail(RulesFault::ScriptImagePastEnd);
        return;
    }
    const u32 count = loadAt<u32>(image, kContextCountOffset);
    if (count > kScriptContextCount) {
        kernel.fail(RulesFault::ContextOutOfRange);
        return;
    }
    script.contextCount = count;
    // Three contexts put the code at 68 + 16 * 3 = 116. An image that ends exactly there still
    // loads, and the first opcode fetch then stops the rules.
    script.codeBase = u64{kEntryRecordsOffset} + u64{kEntryRecordSize} * count;
    if (script.codeBase > image.size()) {
        kernel.fail(RulesFault::ScriptImagePastEnd);
        return;
    }
    script.runOrder.fill(kFreeByte);
    for (u32 c = 0; c < count; ++c)
        prepareContext(kernel, c);
    script.text.cursorPhase = kLoadedCursorPhase;
    script.timersRunning = 1;
    script.confirmWait = 0;
    script.loaded = 1;
}

/// Load: the image is taken in one frame after it was asked for.
bool stepLoad(BattleKernel& kernel)
{
    ScriptMachineState& script = kernel.script;
    // The first call just marks the request, and the second does the whole load.
    if (script.run.subState == 0) {
        script.run.subState = 1;
        return true;
    }
    clearMachine(kernel);
    // Must follow clearMachine, which zeroes it.
    script.variablesLive = 1;
    loadImage(kernel);
    if (kernel.links.stage)
        kernel.links.stage->attachEventObjects();
    clearRunRegisters(script);
    return false;
}

/// The highest level in use, or none.
std::optional<u8> highestLevel(const BattleScriptContext& record)
{
    // With eight levels this looks from 7 down to 0. An entry on level 5 thus holds back one on
    // level 2 until level 5 is free again.
    for (u32 level = kScriptLevelCount; level-- > 0;)
        if (record.levelPc[level] != kFreeLevel)
            return static_cast<u8>(level);
    return std::nullopt;
}

// Opcodes below 24 index the table here, and the rest go through the checked dispatcher, which
// faults on 76 and above. Both ways build the same ScriptCall.
s32 executeInstruction(BattleKernel& kernel, BattleScriptContext& record, u8 opcode, u32 pc)
{
    ScriptMachineState& script = kernel.script;
    if (opcode >= kFirstExecutedOp)
        return execBattleScriptOp(kernel, script.run.currentContext, opcode, pc, record);
    const ScriptInstruction& instruction = scriptInstructions()[opcode];
    ScriptCall call{kernel, script.run.currentContext, record, pc, instruction.length, script.run.instructionStage};
    return instruction.handler(call);
}

// Goes keeps stepRun looping, even when the slice has just ended and the next context is to be
// picked. Busy returns true to the caller, and Over returns false.
enum class Slice { Goes, Busy, Over };

/// One instruction of the current level; `Goes` while the slice has steps left.
Slice executeStep(BattleKernel& kernel)
{
    ScriptMachineState& script = kernel.script;
    ScriptRunRegisters& run = script.run;
    BattleScriptContext& record = script.contexts[run.currentContext];
    const u32 pc = record.levelPc[record.currentLevel];
    // Covers the opcode byte alone; operands are read later through the kernel. An offset equal to
    // the image size is already past the end.
    if (script.codeBase + pc >= script.image.size()) {
        kernel.fail(RulesFault::ScriptImagePastEnd);
        return Slice::Over;
    }
    const u8 opcode = script.image[script.codeBase + pc];
    const s32 result = executeInstruction(kernel, record, opcode, pc);
    if (kernel.failed())
        return Slice::Over;
    // The program counter, stage and budget stay as they are, and Execute skips chooseLevel, which
    // would zero the stage. The order position stays too, so no other context runs until this
    // instruction answers something else.
    if (result == kAgain) {
        run.subState = RunStep::Execute;
        return Slice::Busy;
    }
    // Looked up after the handler ran, so a program counter it wrote itself is kept: such
    // instructions have length 0 and add nothing. The sum wraps at 16 bits.
    u16& levelPc = record.levelPc[record.currentLevel];
    levelPc = static_cast<u16>(levelPc + result);
    run.instructionStage = 0;
    // Opcode 0 gives up the rest of the slice. Anything else costs one step, kStay included, so an
    // instruction that keeps staying runs at most four times before the next context gets its
    // turn.
    run.stepBudget = opcode == 0 ? 0 : static_cast<u8>(run.stepBudget - 1);
    if (run.stepBudget != 0) {
        // Choosing again after each step lets a higher level that was just started take over
        // within the same slice.
        run.subState = RunStep::ChooseLevel;
        return Slice::Goes;
    }
    ++run.orderPosition;
    run.subState = RunStep::Pick;
    return Slice::Goes;
}

// A context with no level in use is a fault, not an idle context, so a script has to keep at least
// one level occupied.
bool chooseLevel(BattleKernel& kernel)
{
    ScriptRunRegisters& run = kernel.script.run;
    BattleScriptContext& record = kernel.script.contexts[run.currentContext];
    const std::optional<u8> level = highestLevel(record);
    if (!level) {
        kernel.fail(RulesFault::NoActiveLevel);
        return false;
    }
    record.currentLevel = *level;
    record.currentEntry = record.levelEntry[*level];
    run.instructionStage = 0;
    run.subState = RunStep::Execute;
    return true;
}

/// The end of a pass: the next one, or the run's end when the passes counter says so.
bool endPass(BattleKernel& kernel)
{
    ScriptMachineState& script = kernel.script;
    // Zero means no limit. From 2 the counter drops to 1 and the run ends; from 3 one more pass
    // follows. A counter found at 1 drops to 0 and the run goes on without limit.
    if (script.passesLeft != 0 && --script.passesLeft == 1) {
        clearRunRegisters(script);
        return false;
    }
    // With no contexts, Pick and PassEnd would hand over to each other forever inside one stepRun
    // call.
    if (script.contextCount == 0) {
        kernel.fail(RulesFault::NoActiveLevel);
        return false;
    }
    script.run.orderPosition = 0;
    script.run.subState = RunStep::Pick;
    return true;
}

bool stepRun(BattleKernel& kernel)
{
    ScriptMachineState& script = kernel.script;
    ScriptRunRegisters& run = script.run;
    if (run.subState == RunStep::Start) {
        if (BattleStage* stage = kernel.links.stage) {
            stage->loadExtraSoundBank();
            stage->markSlots(0);
        }
        // Tested after the stage work above, so a stopped script still loads the sound bank and
        // marks the slots.
        if (script.stop) {
            clearRunRegisters(script);
            return false;
        }
        run.orderPosition = 0;
        run.subState = RunStep::Pick;
    }
    for (;;) {
        if (kernel.failed())
            return false;
        switch (run.subState) {
        case RunStep::Pick:
            if (run.orderPosition >= script.contextCount) {
                run.subState = RunStep::PassEnd;
                break;
            }
            run.currentContext = script.runOrder[run.orderPosition];
            // The order is filled with 0xFF past the loaded contexts, and such a value would index
            // outside the context array.
            if (run.currentContext >= kScriptContextCount) {
                kernel.fail(RulesFault::ContextOutOfRange);
                return false;
            }
            run.stepBudget = kSliceSteps;
            run.subState = RunStep::ChooseLevel;
            // Picking ends the call, so the first call of a run executes nothing. With three
            // contexts and no waits, call 2 runs context 0 and picks 1, and call 4 runs context 2,
            // ends the pass and picks 0.
            return true;
        case RunStep::ChooseLevel:
            if (!chooseLevel(kernel))
                return false;
            [[fallthrough]];
        case RunStep::Execute:
            switch (executeStep(kernel)) {
            case Slice::Goes: break;
            case Slice::Busy: return true;
            case Slice::Over: return false;
            }
            break;
        case RunStep::PassEnd:
            if (!endPass(kernel))
                return false;
            break;
        default: return false;
        }
    }
}

void sendOp(BattleKernel& kernel, u8 op)
{
    kernel.sendEventOp(op, {});
}

/// Close: the event's music stops, and its objects go, one step a call.
bool stepClose(BattleKernel& kernel)
{
    ScriptMachineState& script = kernel.script;
    ScriptRunRegisters& run = script.run;
    switch (run.subState) {
    case 0:
        if (script.musicPlaying) {
            sendOp(kernel, CloseOp::StopMusic);
            run.subState = 1;
            return true;
        }
        [[fallthrough]];
    case 2:
        if (script.loaded) {
            sendOp(kernel, CloseOp::ReleaseObjects);
            run.subState = 3;
            return true;
        }
        clearRunRegisters(script);
        return false;
    case 1:
        sendOp(kernel, CloseOp::ReleaseMusic);
        run.subState = 2;
        return true;
    default:
        script.loaded = 0;
        clearRunRegisters(script);
        return false;
    }
}

} // namespace

u16 scriptEntryOffset(BattleKernel& kernel, u32 context, u32 entry)
{
    // Entry 3 of context 2 lies at 68 + 32 + 6 = 106, low byte first. Entry 8 of context 0 lies at
    // 84, which is entry 0 of context 1. The 64-bit sum keeps a large entry number from wrapping
    // past the bounds check.
    const u64 at = u64{kEntryRecordsOffset} + u64{kEntryRecordSize} * context + 2 * u64{entry};
    const ByteSpan image = kernel.script.image;
    if (at + 2 > image.size()) {
        kernel.fail(RulesFault::ScriptImagePastEnd);
        return 0;
    }
    return static_cast<u16>(image[at] | image[at + 1] << 8);
}

void BattleKernel::startEventScripts(ScriptImage image, ByteSpan messages, u8 textMode,
                                     const OverriddenTable* overrides)
{
    script.image = image;
    Result<MessageTable> table = parseMessageTable(messages);
    // A message table that does not parse becomes an empty one and does not stop the rules.
    script.messages = table.failed() ? MessageTable{} : *table;
    script.textMode = textMode;
    script.overrides = overrides;
    // Runs after the four assignments above because it carries exactly those fields over, and
    // before the mode is set because it clears the mode. The overrides remain a plain pointer, so
    // that table must outlive the script's use of it.
    clearMachine(*this);
    script.variablesLive = 0;
    script.run.mode = ScriptMode::Load;
}

// Contexts, variables and program counters are left alone, so a second run goes on where the last
// one stopped.
void BattleKernel::startScriptRun()
{
    clearRunRegisters(script);
    script.run.mode = ScriptMode::Run;
}

// Drops whatever a run was in the middle of, including a waiting instruction's stage.
void BattleKernel::startScriptClose()
{
    clearRunRegisters(script);
    script.run.mode = ScriptMode::Close;
}

bool runBattleScripts(BattleKernel& kernel)
{
    if (kernel.failed())
        return false;
    switch (kernel.script.run.mode) {
    // The step runs first and the fault is read after it, so a step that fails midway still
    // answers false.
    case ScriptMode::Load: return stepLoad(kernel) && !kernel.failed();
    case ScriptMode::Run: return stepRun(kernel) && !kernel.failed();
    case ScriptMode::Close: return stepClose(kernel) && !kernel.failed();
    default: return false;
    }
}

void BattleKernel::tickScriptFrame(bool confirm)
{
    if (script.timersRunning)
        for (BattleScriptContext& record : script.contexts)
            if (record.waitTimerRunning)
                record.waitTimer = static_cast<s16>(std::max(record.waitTimer - 1, 0));
    const AutoAdvance mode = static_cast<AutoAdvance>(options.autoAdvance);
    bool advanced = false;
    // Outside a confirm wait the code is wiped each frame, so an old confirmation cannot answer a
    // later message. During a wait it is left as it stands.
    if (!script.confirmWait) {
        input.inputCode = kNoInput;
        stepAutoAdvance(script.autoAdvanceTimer, mode, false, 0, 1);
    } else {
        // The window is tested first because it is null until the battle's first message.
        const bool counting = script.window && script.text.typing && script.window->isWaiting();
        advanced =
            stepAutoAdvance(script.autoAdvanceTimer, mode, counting, counting ? script.window->glyphCount() : 0, 1);
    }
    // Comes after the wipe above, so a confirmation given this frame survives it. A timed advance
    // produces the same code as a real one.
    if (confirm || advanced)
        input.inputCode = kConfirmCode;
}

} // namespace corvath
