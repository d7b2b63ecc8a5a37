// One of an actor's eight script threads. The game packs the last five members into a state word.
#pragma once

#include "base/Types.h"

namespace corvath {

/// The scripts of an actor that the field itself starts.
inline constexpr u8 kInitEntry = 0;
inline constexpr u8 kLoopEntry = 1;
inline constexpr u8 kTalkEntry = 2;
inline constexpr u8 kTouchEntry = 3;
inline constexpr u8 kNoEntry = 255;

/// The lowest number runs first.
inline constexpr u8 kTalkPriority = 3;
inline constexpr u8 kTouchPriority = 4;
inline constexpr u8 kLoopPriority = 7;
inline constexpr u8 kIdlePriority = 15;

inline constexpr u16 kNoWaitValue = 0xFFFF;

/// How far a thread is in waiting for one that it started on another actor.
enum class WaitPhase : u8 { None, Started, AwaitingEnd };

/// What a walk or glide heads for. ToPoint also stands for "nothing latched".
enum class MoveKind : u8 { ToPoint, ByOffset, TowardActor, AlongDirection };

struct ThreadSlot {
    u16 savedPc = 0xFFFF;
    u8 counter = 0; ///< Ticks left of a Wait.
    u8 entry = kNoEntry;
    u16 waitValue = kNoWaitValue;          ///< Bits 0-15: frames left of a timed move.
    WaitPhase waitPhase = WaitPhase::None; ///< Bits 16-17.
    u8 priority = kIdlePriority;           ///< Bits 18-21.
    bool blocked = false;                  ///< Bit 22: another thread waits on this one.
    MoveKind moveKind = MoveKind::ToPoint; ///< Bits 23-24.

    bool isIdle() const { return priority == kIdlePriority; }
    bool isFree() const { return isIdle() && !blocked; }

    void end()
    {
        priority = kIdlePriority;
        entry = kNoEntry;
    }

    void finishMove()
    {
        moveKind = MoveKind::ToPoint;
        waitValue = kNoWaitValue;
    }

    bool operator==(const ThreadSlot&) const = default;
};

} // namespace corvath
