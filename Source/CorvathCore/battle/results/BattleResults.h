// The results of a battle: the battle's items back into the inventory, the rewards, and the display that
// counts the experience up, announces new levels, daravuvads and ethers, and hands out the drops.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;

/// One frame of the results; true while they still run. `headerByte` is how the closing events ended the
/// battle (3: lost while an event goes on).
bool runResultSteps(BattleKernel& kernel, ByteSpan growthTable, u8 headerByte);

} // namespace corvath
