// A gear turn's overlay: the target's marks and figures in 19 groups of pairs, and the drifting reticle.
#pragma once

#include "battlehud/HudPrimPair.h"
#include "battleview/show/HudReticle.h"

namespace corvath {

/// How many of a group's pairs are in use, and the parity they were last laid out with.
struct TargetGroup {
    s32 count = 0;
    u8 parity = 0;
};

struct TargetDisplay {
    static constexpr s32 kRoom = 273;
    static constexpr size_t kGroupCount = 19;

    std::array<HudPrimPair, kRoom> targetDisplayPairs{};
    std::array<TargetGroup, kGroupCount> groups{};
    HudReticle reticle{.x = 160, .y = 100};
    /// Two bytes side by side, which command 34 sets together.
    u8 targetShown = 0;
    u8 targetDetailShown = 0;
    u16 blinkCounter = 0;
};

/// Where each group's pairs start; a group ends where the next one starts, the last at the end of the pool.
inline constexpr std::array<s32, TargetDisplay::kGroupCount> targetDisplayGroupStarts{
    0, 12, 42, 50, 74, 119, 162, 188, 199, 200, 217, 226, 246, 251, 255, 258, 262, 264, 268};

} // namespace corvath
