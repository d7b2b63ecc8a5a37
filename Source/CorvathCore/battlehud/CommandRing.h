// The command ring of the member whose turn it is, the four direction arrows around the screen's centre, and the
// per-slot records of which sheet frames are drawn in place of others.
#pragma once

#include "battlehud/HudPrimPair.h"

namespace corvath {

/// Per party slot: the sheet frame drawn in place of each substituted frame.
struct FrameSubstitution {
    std::array<u8, 28> bytes{};
};
static_assert(sizeof(FrameSubstitution) == 28);

struct CommandRing {
    static constexpr s32 kRoom = 100;
    /// The second run starts here.
    static constexpr s32 kSecondRun = 50;

    std::array<HudPrimPair, kRoom> pairs{};
    s32 firstCount = 0;
    s32 secondCount = 0;
    u8 parity = 0;
};

/// Right, down, left and up.
struct DirectionArrows {
    std::array<HudPrimPair, 4> pairs{};
    s32 level = 0;
    u8 falling = 0;
    u8 parity = 0;
    std::array<u8, 4> flags{};
    u8 arrowsShown = 0;
};

} // namespace corvath
