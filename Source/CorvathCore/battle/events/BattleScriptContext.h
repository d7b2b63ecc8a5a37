// One of the sixteen threads of the battle-event scripts, with its eight priority levels.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

inline constexpr u32 kScriptContextCount = 16;
inline constexpr u32 kScriptLevelCount = 8;
inline constexpr u16 kFreeLevel = 0xFFFF;

struct BattleScriptContext {
    /// The presentation's answer to a context that waits on it.
    enum Signal : u8 { Idle = 0, Signalled = 1, Waiting = 2 };

    std::array<u16, kScriptLevelCount> levelPc; ///< kFreeLevel when the level is free.
    std::array<u8, kScriptLevelCount> levelState;
    std::array<u8, kScriptLevelCount> levelEntry;
    u8 currentLevel;
    u8 currentEntry;
    u8 runMark;
    u8 awaitedEntry;
    u8 awaitedContext;
    u8 speaker;
    s16 waitTimer;
    u8 waitTimerRunning;
    u8 signal;
    u8 shown;
    u8 reserved;
};

} // namespace corvath
