/*
 * Steps a cutscene's director through its timed entries, keeping the entry index, the value and
 * the countdown in the task. A countdown that drops below zero loads the next step and its
 * duration, and the index then moves on to the entry after it.
 */
#include "worldmap/cutscenes/CutsceneDirector.h"

#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneTables.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"

namespace corvath {

using namespace director_task;

void readDirectorEntry(WorldMapState& state, WorldMapTask& task, const DirectorScript& script)
{
    const s32 index = entryIndex(task);
    if (index < 0 || index >= script.size()) {
        state.setFault("a world map cutscene's director reads entry ", index, " of a script of ", script.size());
        return;
    }
    value(task) = script.steps[index];
    setCountdown(task, script.durations[index]);
}

void stepDirector(WorldMapState& state, WorldMapTask& task, const DirectorScript& script)
{
    // Zero still counts as waiting, so a countdown of 2 goes to 1, then 0, and the third call
    // reads the entry.
    setCountdown(task, countdown(task) - 1);
    if (countdown(task) >= 0)
        return;
    readDirectorEntry(state, task, script);
    ++entryIndex(task);
}

void stepFixedDirector(WorldMapState& state, WorldMapTask& task, std::span<const u16> steps,
                       std::span<const u16> durations)
{
    const s16 left = static_cast<s16>(countdown(task) - 1);
    if (left >= 0) {
        setCountdown(task, left);
        return;
    }
    const s32 index = entryIndex(task);
    // Both arrays are checked, as they are separate spans and may differ in length.
    if (index < 0 || static_cast<size_t>(index) >= steps.size() || static_cast<size_t>(index) >= durations.size()) {
        state.setFault("a world map cutscene's director reads past its steps, at ", index);
        return;
    }
    value(task) = steps[index];
    setCountdown(task, durations[index]);
    ++entryIndex(task);
}

u16 runFixedDirector(WorldMapState& state, WorldMapTask& task, std::span<const u16> steps,
                     std::span<const u16> durations, void (*event)(WorldMapState&, WorldMapTask&))
{
    if (value(task) == kDirectorWaits) {
        stepFixedDirector(state, task, steps, durations);
        return state.faulted() ? task.state : taskState(TaskState::Run);
    }
    event(state, task);
    // Set after the event, so a value the event leaves there is overwritten. The event's tick
    // counts nothing down: an entry with duration 2 read at tick 10 has its event at 11, and the
    // next is read at 14.
    value(task) = kDirectorWaits;
    return taskState(TaskState::Run);
}

} // namespace corvath
