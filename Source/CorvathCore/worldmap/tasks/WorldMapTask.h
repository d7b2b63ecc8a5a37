// One of the world map's 64 task slots. Everything that moves on the world map is a task: a start routine run until
// it says the task may run, then a run routine run every tick, each named by a routine number.
#pragma once

#include "base/Types.h"

#include <array>
#include <cstddef>

namespace corvath {

inline constexpr s32 kWorldMapTaskSlots = 64;

/// What the runner does with a slot this tick. A routine's answer is the slot's next state.
enum class TaskState : u16 {
    Start = 0,       ///< the start routine runs
    Run = 1,         ///< the run routine runs
    Countdown = 2,   ///< counts `countdown` down, then runs again
    Sleep = 3,       ///< waits for a signal or a restart
    FreeRequest = 4, ///< the game's request to free the sprite, which the world map refuses
};

constexpr u16 taskState(TaskState state)
{
    return static_cast<u16>(state);
}

/// Laid out as the game keeps it: the kept state after a battle copies the slots whole.
struct WorldMapTask {
    u16 state = 0;
    s16 countdown = 0;
    u16 signal = 0;    ///< posted by another task; 0 when nothing is posted
    s16 namedSlot = 0; ///< a slot that a signalling task names as this one's destination; spawning leaves it
    u8 startRoutine = 0;
    u8 runRoutine = 0; ///< 0: the slot is free
    u16 step = 0;      ///< the routine's own phase
    u16 tickCounter = 0;
    u16 hidden = 0;                ///< nonzero: the sprite is not drawn
    std::array<s32, 4> position{}; ///< x, y, z in 20.12 (y downwards) and a fourth word, copied as one vector
    std::array<s32, 4> work{};
    s16 facing = 0;
    s16 workShort = 0;
    s32 spriteIndex = -1; ///< into the world map's sprite table, -1 none
    std::array<s32, 12> moreWork{};

    bool isFree() const { return runRoutine == 0; }
    s32 x() const { return position[0]; }
    s32 y() const { return position[1]; }
    s32 z() const { return position[2]; }
};

static_assert(sizeof(WorldMapTask) == 104);
static_assert(offsetof(WorldMapTask, startRoutine) == 8);
static_assert(offsetof(WorldMapTask, position) == 16);
static_assert(offsetof(WorldMapTask, facing) == 48);
static_assert(offsetof(WorldMapTask, spriteIndex) == 52);
static_assert(offsetof(WorldMapTask, moreWork) == 56);

using WorldMapTaskSlots = std::array<WorldMapTask, kWorldMapTaskSlots>;

/// Every slot free: zeroed, with no sprite.
inline void clearTaskSlots(WorldMapTaskSlots& slots)
{
    slots.fill(WorldMapTask{});
}

} // namespace corvath
