// The numbers that pop up over the battle slots (damage, healing and the like), their echoes, and the running
// total with its label: small sprite-engine tasks that the objects world owns and the slots' scripts start.
#pragma once

#include "base/Types.h"

namespace corvath {

class SpriteEngine;
struct BattleHudSheet;

class BattleNumbers {
public:
    SpriteEngine* engine = nullptr;
    u32* randomSeed = nullptr;
    const BattleHudSheet* hudSheet = nullptr;
    bool enabled = false;
    u8* clearedByte = nullptr; ///< A byte of the kernel, cleared whenever a number is shown.
    s32 totalValue = 0;
    s32 lastTotalShown = 0;

    /// Room for 16 cells in every popup, echo and the total.
    void reserveCells();
    void stopTotal();
    /// The engine's pending tasks other than the running total.
    s32 ownPending() const;
};

} // namespace corvath
