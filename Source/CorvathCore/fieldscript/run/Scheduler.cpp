/*
 * Decides which actor and which of its threads runs, and hands the running itself to the
 * interpreter. On entry the init scripts run to their end; after that, each tick gives every
 * eligible actor a short turn that resumes from its thread's saved pc and stores it again. Scripts
 * started by startActorThread only fill a thread and wait for a later turn to choose it. The
 * initDone flag separates the two phases: while it is false, a departure does not stop scripts.
 */
#include "fieldscript/run/Scheduler.h"

#include "field/actors/ActorSprites.h"
#include "field/map/EventScriptImage.h"
#include "field/state/FieldState.h"
#include "fieldscript/code/Opcode.h"
#include "fieldscript/run/Interpreter.h"

#include <algorithm>
#include <utility>

namespace corvath {

namespace {

constexpr s32 kBudgetPerTick = 8;

u16 entryOffset(const FieldState& state, u32 actor, u8 entry)
{
    return state.map.scriptImage->entries[actor][entry];
}

bool runsScripts(const FieldState& state, u32 actor)
{
    return state.actorSlots[actor].status.has(SlotFlag::Scripted) && !state.actors[actor].flags.has(ActorFlag::Removed);
}

// Such an actor gets no turn, and its threads keep their places. An empty party slot holds
// kNoActor, which must not count as a match.
bool isWalkedByAScript(const FieldParty& party, u32 actor)
{
    return party.partyActorsPaused && actor != kNoActor && std::ranges::count(party.partySlots, actor) != 0;
}

/// The lowest priority number wins, and among equals the last slot. With every thread idle the loop script starts.
u8 chooseThread(FieldActor& actor, u16 loopOffset)
{
    u8 best = 0;
    for (u8 slot = 1; slot < FieldActor::kThreadCount; ++slot) {
        // Priorities 5, 3, 3, 7 choose slot 2, because an equal number replaces the earlier slot.
        if (actor.threads[slot].priority <= actor.threads[best].priority)
            best = slot;
    }
    if (!actor.threads[best].isIdle())
        return best;
    // Slot 0 is set up afresh, so a loop script whose thread has gone idle begins again from its
    // start.
    actor.threads[0].savedPc = loopOffset;
    actor.threads[0].priority = kLoopPriority;
    return 0;
}

Outcome runActorTick(FieldState& state, u32 index)
{
    makeActorCurrent(state, index);
    FieldActor& actor = state.actors[index];
    actor.flags.clear(ActorFlag::FollowsTrail);
    if (isWalkedByAScript(state.party, index))
        return {};

    actor.currentThread = chooseThread(actor, entryOffset(state, index, kLoopEntry));
    actor.pc = actor.thread().savedPc;
    state.run.runToEnd = false;
    if (!actor.flags.has(ActorFlag::Paused))
        CORVATH_CHECK(runActorScript(state, kBudgetPerTick));
    // The actor's pc is only the working copy; without this store the next turn would repeat the
    // same instructions. A paused actor stores back what it has just loaded.
    actor.thread().savedPc = actor.pc;
    return {};
}

/// The talk check passes over an actor whose talk script would end at once.
Outcome noteEmptyTalkScript(FieldState& state, u32 index)
{
    makeActorCurrent(state, index);
    FieldActor& actor = state.actors[index];
    const ByteSpan bytecode = state.map.scriptImage->bytecode();
    actor.pc = entryOffset(state, index, kTalkEntry);
    if (actor.pc >= bytecode.size())
        return failure(formatFieldFault(state, actor.pc, FieldFault::PcOutsideBytecode, actor.pc));
    if (bytecode[actor.pc] == opcodeByte(Opcode::End))
        actor.flags.set(ActorFlag::NoTalkScript);
    // This leaves the pc where runInitScript starts, which does not set it itself.
    actor.pc = entryOffset(state, index, kInitEntry);
    return {};
}

Outcome runInitScript(FieldState& state, u32 index)
{
    makeActorCurrent(state, index);
    state.run.spritesAssigned = 0;
    state.run.runToEnd = true;
    CORVATH_CHECK(runActorScript(state, kUnlimitedBudget));
    // An actor whose init script assigned no sprite is given one from the map below, and goes
    // without a shadow.
    if (state.run.spritesAssigned != 0)
        return {};
    if (!setActorSprite(state, index, SpriteSource::Map, 0, 0, ActorSprite::kChosenByScript, false)) {
        const FieldFault code = std::exchange(state.faultCode, FieldFault::None);
        return failure(formatFieldFault(state, state.actors[index].pc, code, state.faultArgument));
    }
    state.actors[index].flags.set(ActorFlag::NoShadow);
    return {};
}

} // namespace

Outcome scheduleFieldScripts(FieldState& state)
{
    // Last tick's value is kept, and the flag starts out false for this tick's scripts to set.
    state.control.controlledSteeredBefore = std::exchange(state.control.controlledSteered, false);
    state.run.windowOpenedThisTick = false;

    const bool onlyFirst = state.movie.onlyFirstActor == MovieMode::FullScreen;
    // The minimum keeps the count at 0 on a map without actors.
    const size_t count = onlyFirst ? std::min<size_t>(state.actors.size(), 1) : state.actors.size();
    for (u32 index = 0; index < count; ++index) {
        if (!runsScripts(state, index))
            continue;
        // Asked again before each actor, since a script earlier in the same tick may have begun
        // the departure.
        if (state.run.initDone && state.departures.stopsScripts())
            break;
        CORVATH_CHECK(runActorTick(state, index));
    }
    return {};
}

Outcome runActorInitScripts(FieldState& state)
{
    state.run.initDone = false;
    state.variables[FieldVariable::ClearedAtEntry] = 0;
    refreshPartyVariables(state);
    for (u32 index = 0; index < state.actors.size(); ++index)
        CORVATH_CHECK(noteEmptyTalkScript(state, index));
    // A second loop, so that every actor's pc stands on its init entry before the first init
    // script runs; one script may run another actor from inside itself.
    for (u32 index = 0; index < state.actors.size(); ++index)
        CORVATH_CHECK(runInitScript(state, index));
    state.run.initDone = true;
    return {};
}

Outcome runFirstActorEntry(FieldState& state, u8 entry)
{
    if (state.actors.empty()) {
        return failure("field map ", state.map.mapNumber12, ": the first actor has no script state to run its script ",
                       entry, " with");
    }
    makeActorCurrent(state, 0);
    FieldActor& actor = state.actors.front();
    // The script only borrows the first actor: its threads are emptied for the run, and afterwards
    // the copy is put back, pc and threads included. Just the three fields copied into it below
    // outlast the script.
    FieldActor before = actor;
    actor.threads = {};
    actor.pc = entryOffset(state, 0, entry);

    state.run.initDone = false;
    state.run.runToEnd = true;
    const Outcome outcome = runActorScript(state, kUnlimitedBudget);
    state.run.initDone = true;

    before.riding = actor.riding;
    before.moveBounds = actor.moveBounds;
    before.partValues = actor.partValues;
    actor = before;
    return outcome;
}

// False, with nothing changed, when the actor is not found, when one of its threads already
// carries this entry, or when none is free.
bool startActorThread(FieldState& state, s32 actor, u8 entry, u8 priority)
{
    FieldActor* const found = state.findActor(actor);
    if (!found || std::ranges::count(found->threads, entry, &ThreadSlot::entry) != 0)
        return false;
    // The lowest free slot is taken, while chooseThread favours the highest among equals, so a new
    // script overtakes one of equal priority only from a higher slot.
    const auto thread = std::ranges::find_if(found->threads, &ThreadSlot::isFree);
    if (thread == found->threads.end())
        return false;
    thread->savedPc = entryOffset(state, actor, entry);
    thread->entry = entry;
    thread->priority = priority & kIdlePriority;
    return true;
}

// The copy goes one way: what a script writes to these variables leaves the party as it is and is
// lost at the next refresh.
void refreshPartyVariables(FieldState& state)
{
    for (u32 slot = 0; slot < kPartySize; ++slot)
        state.variables.partyCharacter(slot) = state.party.partyCharacters[slot];
}

} // namespace corvath
