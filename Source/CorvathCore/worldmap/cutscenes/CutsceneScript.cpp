/*
 * Interprets a cutscene's script, a list of 16-bit words, inside one world map task.
 * startCutsceneScript puts the task at offset 0; each later tick runCutsceneScript decodes
 * instructions and calls their handlers through a table until one yields or faults. The position
 * lives in the task, so the script resumes where it stopped, while a named place lasts only for
 * the tick. A fault leaves its sentence in the state and answers task state 0.
 */
#include "worldmap/cutscenes/CutsceneScript.h"

#include "worldmap/WorldMapState.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/sound/WorldMapSound.h"

#include <optional>
#include <span>

namespace corvath {
namespace {

/// An instruction with its operands read as signed words; two-word instructions have b and c 0.
struct ScriptInstruction {
    // The length counts words and includes the operation word itself, so the next instruction
    // starts 2 * length bytes further on.
    u16 operation = 0;
    s32 length = 0;
    s16 a = 0, b = 0, c = 0;
};

/// What the run does after an instruction.
enum class ScriptFlow : u8 { Next, Yield, Fault };

/// The task keeps its script position, a byte offset, in its first work word after the sprite index.
s32& scriptPosition(WorldMapTask& task)
{
    return task.moreWork[0];
}

/// The wait counter is the slot's tick counter, signed.
s16 waitCounter(const WorldMapTask& task)
{
    return static_cast<s16>(task.tickCounter);
}

/// One tick of the machine: the script, its slot, and the place the tick has named.
struct ScriptTick {
    WorldMapState& state;
    WorldMapTask& task;
    std::span<const u16> words;
    std::optional<EmitterPlace> place;
};

u16 fault(ScriptTick& tick, std::string sentence)
{
    tick.state.fault = std::move(sentence);
    return 0;
}

ScriptFlow end(ScriptTick& tick, const ScriptInstruction&)
{
    // Yielding leaves the position on this instruction, so if the task is run again it ends the
    // run again instead of reading past the script.
    tick.state.playerControl = 0;
    tick.state.exitCode = 0;
    return ScriptFlow::Yield;
}

ScriptFlow wait(ScriptTick& tick, const ScriptInstruction& in)
{
    // A zero counter means the wait has not begun. With an operand of 3 the first tick stores 3
    // and yields, the next two count to 2 and 1 and yield, and the fourth reaches 0 and goes on in
    // that same tick. The counter is then 0 again, ready for the next wait.
    if (waitCounter(tick.task) == 0) {
        tick.task.tickCounter = static_cast<u16>(in.a);
        return ScriptFlow::Yield;
    }
    tick.task.tickCounter = static_cast<u16>(tick.task.tickCounter - 1);
    return waitCounter(tick.task) <= 0 ? ScriptFlow::Next : ScriptFlow::Yield;
}

ScriptFlow signal(ScriptTick& tick, const ScriptInstruction& in)
{
    // The game posts to any slot number the script gives; one past the 64 would write outside the slots.
    if (in.a < 0 || in.a >= kWorldMapTaskSlots) {
        tick.state.setFault("a world map cutscene's script signals task slot ", in.a, ", which is none of the 64");
        return ScriptFlow::Fault;
    }
    tick.state.signalWorldMapTask(in.a, static_cast<u16>(in.b));
    return ScriptFlow::Next;
}

ScriptFlow setPoint(ScriptTick& tick, const ScriptInstruction& in)
{
    // Sets the start position alone, in 20.12; unlike setCutscenePoint it does not rebuild the
    // model list.
    tick.state.startPosition[0] = in.a * 4096;
    tick.state.startPosition[1] = in.b * 4096;
    tick.state.startPosition[2] = in.c * 4096;
    return ScriptFlow::Next;
}

ScriptFlow namePlace(ScriptTick& tick, const ScriptInstruction& in)
{
    // Later effects in the same tick share this place until another is named. After a wait the
    // script has to name it again.
    tick.place = EmitterPlace{{in.a, in.b, in.c, 0}};
    return ScriptFlow::Next;
}

ScriptFlow startEffect(ScriptTick& tick, const ScriptInstruction& in)
{
    // startEmitterGroup also accepts an empty place, as scene 8's start shows, so the demand for a
    // named one is made here.
    if (!tick.place) {
        tick.state.setFault("a world map cutscene's script starts effect ", in.a, " at a place it has not named");
        return ScriptFlow::Fault;
    }
    startEmitterGroup(tick.state.emitters, in.a, tick.place, std::nullopt);
    return ScriptFlow::Next;
}

ScriptFlow stopEffect(ScriptTick& tick, const ScriptInstruction& in)
{
    stopEmitterGroup(tick.state.emitters, in.a);
    return ScriptFlow::Next;
}

ScriptFlow clearEffect(ScriptTick& tick, const ScriptInstruction& in)
{
    clearGroupParticles(tick.state.emitters, in.a);
    return ScriptFlow::Next;
}

ScriptFlow songVolume(ScriptTick& tick, const ScriptInstruction& in)
{
    // With no sound object the instruction is passed over and the script goes on, so its timing is
    // the same with or without sound.
    if (tick.state.sound)
        tick.state.sound->setSongVolume(in.a, in.b);
    return ScriptFlow::Next;
}

ScriptFlow playEffect(ScriptTick& tick, const ScriptInstruction& in)
{
    if (tick.state.sound)
        tick.state.sound->playEffect(in.a);
    return ScriptFlow::Next;
}

ScriptFlow fadeEffect(ScriptTick& tick, const ScriptInstruction& in)
{
    if (tick.state.sound)
        tick.state.sound->fadeEffectVolume(in.a, in.b, in.c);
    return ScriptFlow::Next;
}

ScriptFlow setFade(ScriptTick& tick, const ScriptInstruction& in)
{
    tick.state.fade.mode = in.a;
    tick.state.fade.step = in.b;
    return ScriptFlow::Next;
}

using OperationHandler = ScriptFlow (*)(ScriptTick& tick, const ScriptInstruction& in);

// Indexed by the operation word, so the order must follow ScriptOperation: entry 5 is startEffect
// because StartEffect is 5.
constexpr std::array<OperationHandler, kScriptOperations> kOperations{
    end,        wait,        signal,     setPoint,   namePlace,  startEffect,
    stopEffect, clearEffect, songVolume, playEffect, fadeEffect, setFade,
};

const std::vector<u16>& scriptOfTask(const WorldMapState& state, const WorldMapTask& task)
{
    // Both scripts run under routine 144; the routine the task started with tells them apart. Any
    // start other than 151 gets the first script.
    const CutsceneScripts& scripts = state.programTables->cutscenes.scripts;
    return task.startRoutine == kSecondScriptStart ? scripts.second : scripts.first;
}

constexpr std::string_view kRanOut = "a world map cutscene's script ran out of its instructions";

} // namespace

u16 startCutsceneScript(WorldMapState& state, s32 slot)
{
    scriptPosition(state.tasks[slot]) = 0;
    return taskState(TaskState::Run);
}

u16 runCutsceneScript(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    ScriptTick tick{state, task, scriptOfTask(state, task), std::nullopt};
    const s64 count = static_cast<s64>(tick.words.size());
    s64 position = scriptPosition(task);
    // The position comes from the task's work words, so it is checked before use; an odd offset
    // would fall between two words.
    if (position < 0 || position % 2 != 0)
        return fault(tick, std::string(kRanOut));
    for (;;) {
        const s64 i = position / 2;
        if (i >= count)
            return fault(tick, std::string(kRanOut));
        ScriptInstruction in;
        in.operation = tick.words[i];
        in.length = cutsceneOperationLength(in.operation);
        // Checked before the operands are read: at word 8 of 10, an instruction of four words
        // would need 12 and faults.
        if (i + in.length > count)
            return fault(tick, "a world map cutscene's script ends inside an instruction");
        in.a = static_cast<s16>(tick.words[i + 1]);
        if (in.length >= 3) {
            in.b = static_cast<s16>(tick.words[i + 2]);
            in.c = static_cast<s16>(tick.words[i + 3]);
        }
        // This bound protects the handler table's index below.
        if (in.operation >= kScriptOperations)
            return fault(tick, concat("a world map cutscene's script has operation ", in.operation,
                                      ", which the program lacks"));
        const ScriptFlow flow = kOperations[in.operation](tick, in);
        // The handler has already written its own sentence to the state.
        if (flow == ScriptFlow::Fault)
            return 0;
        // Returning before the position moves is what makes a wait come up again on the next tick.
        if (flow == ScriptFlow::Yield)
            return taskState(TaskState::Run);
        position += 2 * in.length;
        // Stored after each finished instruction, so a later yield leaves the task pointing at the
        // instruction that yielded.
        scriptPosition(task) = static_cast<s32>(position);
        if (scriptPosition(task) < 0)
            return fault(tick, std::string(kRanOut));
    }
}

} // namespace corvath
