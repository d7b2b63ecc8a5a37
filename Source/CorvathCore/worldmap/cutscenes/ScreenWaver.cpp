/*
 * Two tasks share `state.waver`: the steering task writes the rows' ranges, and the waver task
 * draws a random shift for each row within them. `startScreenWaver` has to come first, because
 * both running routines raise a fault while the waver is not set up. The steering task keeps its
 * mode in the step word, so a mode goes on working tick after tick until another signal replaces
 * it.
 */
#include "worldmap/cutscenes/ScreenWaver.h"

#include "base/Random.h"
#include "worldmap/WorldMapState.h"

namespace corvath {
namespace {

/// The steering task's modes, set by the director's signals 1 to 5.
enum class WaverMode : u16 { Streaks = 1, Grow = 2, Shrink = 3, Scatter = 4, Narrow = 5 };

constexpr s32 kMostLevel = 64;
constexpr s32 kLeastLevel = 2;

/// The steering task's level, in its first work word after the sprite index.
s32& steeringLevel(WorldMapTask& task)
{
    return task.moreWork[0];
}

void setEveryRange(ScreenWaver& waver, s32 level)
{
    waver.rowRanges.fill(static_cast<u16>(level));
}

/// One row in four, at random, takes a range from 1 to 64.
void scatterRow(ScreenWaver& waver, u32& seed, s32 row)
{
    if ((nextRandom(seed) & 3) == 0)
        waver.rowRanges[row] = static_cast<u16>((nextRandom(seed) & 63) + 1);
}

// The end is drawn afresh after each row, so a streak covers 1 to 32 rows. The furthest start is
// 128 + 31 = 159, whose last possible row is 190, still inside the 192.
void scatterStreak(ScreenWaver& waver, u32& seed, s32 base, s32 mask)
{
    const s32 start = base + (nextRandom(seed) & mask);
    // The result is dropped, but the draw moves the seed on, and without it the later numbers
    // would differ.
    nextRandom(seed);
    for (s32 row = start;; ++row) {
        scatterRow(waver, seed, row);
        if (row >= start + (nextRandom(seed) & 31))
            break;
    }
}

void steer(WorldMapState& state, WorldMapTask& task)
{
    ScreenWaver& waver = state.waver;
    u32& seed = *state.seed;
    s32& level = steeringLevel(task);
    switch (static_cast<WaverMode>(task.step)) {
    case WaverMode::Streaks:
        setEveryRange(waver, level);
        scatterStreak(waver, seed, 0, 63);
        scatterStreak(waver, seed, 64, 63);
        scatterStreak(waver, seed, 128, 31);
        break;
    case WaverMode::Grow:
        // Clamped before the step, so 64 stays 64.
        level = std::min(level, kMostLevel - 1) + 1;
        setEveryRange(waver, level);
        break;
    case WaverMode::Shrink:
        // Clamped before the step: 2 stays 2, and the starting level 1 goes up to 2.
        level = std::max(level, kLeastLevel + 1) - 1;
        setEveryRange(waver, level);
        break;
    case WaverMode::Scatter:
        for (s32 row = 0; row < kWaverRows; ++row)
            scatterRow(waver, seed, row);
        break;
    case WaverMode::Narrow: setEveryRange(waver, 2); break;
    default: break;
    }
}

} // namespace

u16 startScreenWaver(WorldMapState& state, s32)
{
    state.waver.rowRanges.fill(0);
    state.waver.rowShifts.fill(0);
    state.waver.setUp = 1;
    // Range 1 gives r % 1 - 1 / 2 = 0, so the picture stands still until it is steered, and the
    // division has no zero.
    state.waver.rowRanges.fill(1);
    return taskState(TaskState::Run);
}

u16 runScreenWaver(WorldMapState& state, s32 slot)
{
    ScreenWaver& waver = state.waver;
    if (waver.setUp != 1) {
        state.setFault("the screen's waver runs before it was set up");
        return state.tasks[slot].state;
    }
    for (s32 row = 0; row < kWaverRows; ++row) {
        const s32 r = nextRandom(*state.seed);
        const s32 range = waver.rowRanges[row];
        if (range == 0) {
            state.setFault("the screen's waver shifts a row within nothing: the original stops on a division by zero");
            return state.tasks[slot].state;
        }
        // Centred on 0: a draw of 100 in range 64 gives 36 - 32 = 4.
        waver.rowShifts[row] = static_cast<s16>(r % range - range / 2);
    }
    return taskState(TaskState::Run);
}

u16 startWaverSteering(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    task.step = 0;
    steeringLevel(task) = 1;
    return taskState(TaskState::Run);
}

u16 runWaverSteering(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    if (state.waver.setUp == 0) {
        state.setFault("the screen's waver is steered before it was set up");
        return task.state;
    }
    // Other signals are left in place and do not change the mode.
    if (task.signal >= 1 && task.signal <= 5) {
        task.step = task.signal;
        task.signal = 0;
    }
    steer(state, task);
    return taskState(TaskState::Run);
}

} // namespace corvath
