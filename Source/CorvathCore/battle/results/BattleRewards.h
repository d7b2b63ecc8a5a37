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

class BattleKernel;

/// What a won battle leaves for good: the defeated enemies' experience and money, shared among the party and the
/// characters who did not fight, the levels and stats that follow, what the fighters learn, their battle state
/// written back and the enemies' drops. Stores them in the game state and their figures in the kernel's
/// `BattleRewards`; whether the results are to be shown.
bool computeBattleRewards(BattleKernel& kernel, ByteSpan growthTable);

} // namespace corvath
