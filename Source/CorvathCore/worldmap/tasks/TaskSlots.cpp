// The life of a task: spawned into the first free slot, run in slot order once a tick, woken by a signal.
#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneScene.h"

namespace corvath {

// The run routine must not be 0, or the slot would still count as free. Position, work words and
// sprite index keep what the slot's last task left there.
void WorldMapState::spawnWorldMapTask(u8 startRoutine, u8 runRoutine)
{
    for (WorldMapTask& task : tasks) {
        if (!task.isFree())
            continue;
        task.state = taskState(TaskState::Start);
        task.countdown = 0;
        task.signal = 0;
        task.startRoutine = startRoutine;
        task.runRoutine = runRoutine;
        task.step = 0;
        task.tickCounter = 0;
        return;
    }
    // A full slot array loses the task, as the game does.
}

void WorldMapState::runWorldMapTasks()
{
    // A task spawned into a later slot runs in this same tick, one in an earlier slot waits for
    // the next. A fault ends the loop before the next slot.
    for (s32 slot = 0; slot < kWorldMapTaskSlots && !faulted(); ++slot) {
        WorldMapTask& task = tasks[slot];
        if (task.isFree())
            continue;
        switch (static_cast<TaskState>(task.state)) {
        // The answer is stored after the routine returns, so it replaces any state that the
        // routine set on its own slot by a restart or signal.
        case TaskState::Start: task.state = dispatchWorldMapTask(slot, task.startRoutine); break;
        case TaskState::Run: task.state = dispatchWorldMapTask(slot, task.runRoutine); break;
        case TaskState::Countdown:
            // A countdown of 3 becomes Run on the third tick, and the run routine is first called
            // on the fourth.
            if (--task.countdown <= 0)
                task.state = taskState(TaskState::Run);
            break;
        case TaskState::Sleep: break;
        case TaskState::FreeRequest:
            setFault("a world map task asked to free its sprite, which the program would free again every tick");
            break;
        default: break;
        }
    }
}

u16 WorldMapState::dispatchWorldMapTask(s32 slot, u8 routine)
{
    if (routine == kIdleStartRoutine)
        return taskState(TaskState::Run);
    if (routine == kFirstSleepRoutine || routine == kSecondSleepRoutine)
        return taskState(TaskState::Sleep);
    if (routine >= 1 && routine <= kLastWorldMapRoutine) {
        const TaskRoutineEntry& entry = (*routines)[routine];
        if (entry.routine)
            return entry.routine(*this, slot, entry.variant);
    }
    if (routine > kLastWorldMapRoutine) {
        const DispatchedRoutine cutscene = dispatchCutsceneRoutine(*this, slot, routine);
        if (cutscene.found)
            return cutscene.state;
    }
    // The slot keeps its present state, and the fault stops the runner.
    setFault("the world map's task routine ", routine, " (slot ", slot, ") is not built");
    return tasks[slot].state;
}

// Only the state and the start routine change: the run routine, step and any posted signal stay. A
// free slot stays free.
void WorldMapState::restartWorldMapTask(u8 routine, s32 slot)
{
    tasks[slot].state = taskState(TaskState::Start);
    tasks[slot].startRoutine = routine;
}

// One signal can wait at a time: until the receiver sets its signal back to 0, further ones are
// refused with false. A signal also cuts short a sleep, a countdown or a pending start.
bool WorldMapState::signalWorldMapTask(s32 slot, u16 value)
{
    WorldMapTask& task = tasks[slot];
    if (task.signal != 0)
        return false;
    task.signal = value;
    task.state = taskState(TaskState::Run);
    return true;
}

} // namespace corvath
