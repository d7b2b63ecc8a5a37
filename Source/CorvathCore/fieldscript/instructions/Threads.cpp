// Starting another actor's scripts and waiting for them, and resetting an actor's own threads.
#include "fieldscript/run/Instruction.h"
#include "fieldscript/run/Scheduler.h"

#include <algorithm>

namespace corvath {

namespace {

void finishWait(Instruction& in, FieldActor& target)
{
    in.thread().waitPhase = WaitPhase::None;
    target.threads[in.actor.waitSlot].blocked = false;
    in.next();
}

/// The actor whose script is meant. Null when the instruction is dealt with, as it is for a removed one.
FieldActor* runningTarget(Instruction& in)
{
    FieldActor* const target = in.actorOrSkip(0);
    if (!target || !target->flags.has(ActorFlag::Removed))
        return target;
    finishWait(in, *target);
    return nullptr;
}

/// Gives the thread that was started. For a script that already runs there is none, and the pc has moved on; without
/// a free thread there is none either, and the instruction is run again.
std::optional<u8> startThread(Instruction& in, FieldActor& target)
{
    const u8 entry = in.byte(1) % kEntriesPerActor;
    const u8 priority = in.byte(1) / kEntriesPerActor;
    const auto runningThread = [&] { return std::ranges::find(target.threads, entry, &ThreadSlot::entry); };
    if (runningThread() != target.threads.end())
        in.next();
    else if (startActorThread(in.state, static_cast<s32>(in.actorNumber(0)), entry, priority))
        return static_cast<u8>(runningThread() - target.threads.begin());
    return std::nullopt;
}

void startScript(Instruction& in)
{
    FieldActor* const target = runningTarget(in);
    if (target && startThread(in, *target))
        in.next();
}

/// The thread is blocked, so that no other start takes it before its end has been seen.
void startAwaitedThread(Instruction& in, FieldActor& target)
{
    if (const std::optional<u8> slot = startThread(in, target)) {
        target.threads[*slot].blocked = true;
        in.actor.waitSlot = *slot;
        in.thread().waitPhase = WaitPhase::Started;
    }
}

bool hasBegun(const FieldActor& target, u8 slot)
{
    return target.currentThread == slot || target.threads[slot].isIdle();
}

void startScriptWaitStart(Instruction& in)
{
    FieldActor* const target = runningTarget(in);
    if (!target)
        return;
    if (in.thread().waitPhase == WaitPhase::None)
        startAwaitedThread(in, *target);
    else if (in.thread().waitPhase == WaitPhase::Started)
        hasBegun(*target, in.actor.waitSlot) ? finishWait(in, *target) : in.yield();
}

void startScriptWaitEnd(Instruction& in)
{
    FieldActor* const target = runningTarget(in);
    if (!target)
        return;
    switch (in.thread().waitPhase) {
    case WaitPhase::None: return startAwaitedThread(in, *target);
    case WaitPhase::Started:
        if (!hasBegun(*target, in.actor.waitSlot))
            return in.yield();
        in.thread().waitPhase = WaitPhase::AwaitingEnd;
        return;
    case WaitPhase::AwaitingEnd:
        return target->threads[in.actor.waitSlot].isIdle() ? finishWait(in, *target) : in.yield();
    }
}

void endAndRestartLoop(Instruction& in)
{
    for (ThreadSlot& thread : in.actor.threads) {
        if (thread.priority == kLoopPriority)
            thread.savedPc = in.state.map.scriptImage->entries[in.actorIndex()][kLoopEntry];
    }
    in.thread().end();
    in.yield();
}

void resetThreads(Instruction& in)
{
    in.actor.threads = {};
    in.actor.currentThread = 0;
    in.actor.callDepth = 0;
    in.actor.message.messageOptions = 0;
    in.yield();
}

constexpr HandlerRow kRows[] = {
    {Opcode::StartScript, startScript},
    {Opcode::StartScriptWaitStart, startScriptWaitStart},
    {Opcode::StartScriptWaitEnd, startScriptWaitEnd},
    {Opcode::EndAndRestartLoop, endAndRestartLoop},
    {Opcode::ResetThreads, resetThreads},
};

} // namespace

HandlerRows threadInstructions()
{
    return kRows;
}

} // namespace corvath
