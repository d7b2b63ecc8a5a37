// What the battle's script players share: a kernel of two fighters a side that stand with hit points to spare.
#pragma once

#include "base/NoticeSet.h"
#include "battle/session/BattleKernel.h"
#include "kernel/state/GameState.h"

#include <memory>

namespace corvath::fuzz {

struct FuzzBattle {
    FuzzBattle()
    {
        kernel->links.randomSeed = &seed;
        kernel->links.game = &game;
        kernel->links.warnings = &warnings;
        kernel->clearShownAmounts();
        for (u32 slot : {0u, 1u, 3u, 4u}) {
            kernel->present[slot] = 1;
            kernel->combatants[slot].hp = 200;
            kernel->combatants[slot].maxHp = 999;
        }
    }

    u32 seed = 1;
    GameState game;
    NoticeSet warnings;
    std::unique_ptr<BattleKernel> kernel = std::make_unique<BattleKernel>();
};

} // namespace corvath::fuzz
