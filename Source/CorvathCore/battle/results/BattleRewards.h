// What a won battle gave, as the rewards leave it in the kernel for the results to show.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct BattleRewards {
    u32 experienceTotal;
    u16 countedEnemies; ///< Bit k: enemy slot 3 + k.
    u32 moneyGained;
    std::array<u32, 3> experienceGained; ///< Still to be counted by the tally.
    std::array<u32, 3> etherGained;
    std::array<u8, 8> dropKinds;
    std::array<u8, 8> dropItems; ///< 0: none.
    std::array<u8, 3> learnedDaravuvad;
    std::array<u8, 3> learnedEtherPlusOne;
    std::array<std::array<u8, 2>, 3> startLevels;
    std::array<std::array<u8, 2>, 3> levelsGained; ///< Levels, then ether levels.
    std::array<std::array<u8, 7>, 3> statsAfter;
};

} // namespace corvath
