// The registers of the results display: its numbered step, the flags the HUD reads and the merged drops.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct MergedDrop {
    u8 kind;
    u8 item; ///< 0: empty.
    u8 count;
};

struct ResultSteps {
    u8 running;
    u8 state; ///< 1 to 34; 0 ends the run.
    u8 lineCounter;
    u8 slotIndex;
    u8 bitIndex;
    u8 wordIndex;
    u8 showResults; ///< The rewards' answer.
    // What the HUD reads.
    u8 resultsOpen, totalsPanel, levelUpNotice, learnedNotice, dropsWindow;
    std::array<u8, 3> panels;
    u8 tallyRunning;
    /// Slot 0, 1 and 2's experience, then their ether experience.
    std::array<u8, 6> tallyDone;
    u8 etherTrack; ///< The ether experience is counted and waited for.
    u8 fanfare;
    u8 savedEndCode;
    std::array<MergedDrop, 8> drops;
};

} // namespace corvath
