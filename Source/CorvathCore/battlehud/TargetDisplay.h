// A gear turn's overlay: the target's marks and figures in 19 groups of pairs, and the drifting reticle.
#pragma once

#include "battlehud/HudPrimPair.h"
#include "battleview/show/HudReticle.h"

namespace corvath {

/// Where a group's pairs lie in the display's array, and how many are in use.
struct TargetGroup {
    s32 first = 0;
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
    u8 blinkCounter = 0;
};

} // namespace corvath
