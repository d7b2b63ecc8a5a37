// A cutscene's director: a task that walks a list of timed steps. While its value is 1 it counts down; when the
// countdown runs out it reads the next entry, whose step is an event of the scene; the scene's routine carries the
// event out and sets the value back to 1. Step 64 ends every script.
#pragma once

#include "base/Types.h"

#include <span>

namespace corvath {

struct DirectorScript;
struct WorldMapState;
struct WorldMapTask;

/// Value and countdown from the entry at the task's index; the index stays.
void readDirectorEntry(WorldMapState& state, WorldMapTask& task, const DirectorScript& script);
/// One tick of waiting; a countdown run out reads the entry and moves the index on.
void stepDirector(WorldMapState& state, WorldMapTask& task, const DirectorScript& script);
/// The same on a scene's own constant arrays.
void stepFixedDirector(WorldMapState& state, WorldMapTask& task, std::span<const u16> steps,
                       std::span<const u16> durations);
/// A director on a scene's own arrays as its routine: while it waits it steps them; any other value is an event,
/// which `event` carries out before the director waits again.
u16 runFixedDirector(WorldMapState& state, WorldMapTask& task, std::span<const u16> steps,
                     std::span<const u16> durations, void (*event)(WorldMapState&, WorldMapTask&));

} // namespace corvath
