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

} // namespace corvath
