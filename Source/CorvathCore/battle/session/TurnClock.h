// Who acts next: the fighters' turn counters and the random order in which ties are broken.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct TurnClock {
    std::array<u16, 11> counters;
    std::array<u16, 11> armedCounters;
    std::array<u8, 4> working;
    std::array<u8, 12> randomOrder; ///< The eleven fighters, then 0.
    u16 enemyRequestWord;           ///< A turn never starts while it is set.
    u8 turnFinished;
    u8 partySlot;
    std::array<u8, 11> ready;           ///< 1 once the counter has run out; 255: the fighter no longer acts.
    std::array<u16, 11> alternateTicks; ///< Bit 0 flips on every tick while a slow status holds.
    u8 startIndex;                      ///< Where the walk of the random order begins.
    u8 forcedNextActor;
    u8 currentActor;
    u8 savedActor;
};

/// The fighters a member may aim at: up to eleven slots, 255 after the last, and their count.
struct TargetList {
    std::array<u8, 11> slots;
    u8 count;
};

/// The target choice of a command: whom the list offers, whom the cursor is on, and how it ended.
struct TargetSelection {
    enum Result : u8 { Running = 0, Cancelled = 1, Confirmed = 2 };

    u16 flags; ///< 0x8000 the fallen, 0x4000 oneself, 0x2000 both sides, 0x1000 the enemies; low four bits: the group.
    u8 actingSlot;
    u8 listMode; ///< 1: the enemies the actor can aim at.
    u8 current;
    u16 mask;
    u16 highlighted;
    Result result;
    u8 lastInput;
    u8 chosen; ///< What the command tasks read: 1 confirmed, 0 cancelled.
};

} // namespace corvath
